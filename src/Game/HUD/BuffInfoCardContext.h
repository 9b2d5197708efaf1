#pragma once
// What buffs do, as info card lines, in two modes. Definition mode describes
// one buff definition at an ability's level and next level (the ability
// card's buff tree); live mode, chosen whenever an entity is set, describes
// what the started buffs of that entity's IBuffContainer exert now.
//
// The lines come in groups, each closed by a category gap when it added
// something: two groups of bool modifiers, the numeric effects (over-time
// rates, instant action values, float modifiers and their favourable and
// unfavourable parts), then, live only, the planet production stolen per
// player and the proxy sensor line. Each kind of line is one table row.

namespace Kvar
{
    class Entity;
    class InfoCard;
    struct IBuffDef;

    struct BuffInfoCardContext
    {
        InfoCard* m_pCard = nullptr;
        // The card's alpha; the card multiplies it into what it draws.
        float m_Alpha = 1.0f;
        // Live mode: the entity whose buffs are read.
        Entity* m_pEntity = nullptr;
        // Definition mode: the buff described, at the two levels (-1 for none).
        const IBuffDef* m_pBuffDef = nullptr;
        int m_Level = -1;
        int m_NextLevel = -1;
    };

    void AddBuffInfoCardLines(const BuffInfoCardContext& context);
}
