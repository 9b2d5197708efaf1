#pragma once
// The card of an ability: what it may be used on (its target filter as a
// sentence), its statistics (cost, cooldown, range, targets, duration,
// repetitions) at the current level and, when asked, at the next, and the
// lines of every buff its action applies, directly or through other buffs.
//
// Every statistic comes from definitions: the ability's and those of the
// buffs' reference entities for the active player. Buff walks keep a visited
// list per search, so cycles and buffs applied twice end there. Colours go
// to the card at full alpha: the card multiplies its own in as it draws.

#include "Game/Entity/Support/BuffLevelFloatTable.h"

namespace Kvar
{
    class Color;
    class Entity;
    class InfoCard;

    class AbilityInfoCard
    {
    public:
        // The values of one per-level table at the levels shown.
        struct LevelValues
        {
            bool hasCurrent = false;
            float current = 0.0f;
            bool hasNext = false;
            float next = 0.0f;
        };

        // An entity without IAbility is reported; its card then adds nothing.
        AbilityInfoCard(InfoCard& card, Entity& ability, bool showNextLevel);
        virtual ~AbilityInfoCard() = default;

        void Fill();
        // -1 unless the next level is asked for and the ability is below its last level.
        int GetNextLevel() const;
        LevelValues GetLevelValues(const BuffLevelFloatTable& table) const;

        // The value of a table at a level: a level past the table reads its
        // last level, a negative one 0.
        static float GetTableValue(const BuffLevelFloatTable& table, int level);

    private:
        int GetCurrentLevel() const;
        void AddTargetFilterSentence();

        InfoCard* m_pCard;
        Entity* m_pAbility;
        bool m_ShowNextLevel;
    };

    // One statistic: the label in "normal", the current value, the next-level
    // arrow and the next value in the value colour; nothing unless a shown
    // value is not 0. Sets shown when it adds the line.
    void AddLevelValuesLine(InfoCard& card, bool& shown, const char16_t* labelID, const Color& valueColour,
                            int displayKind, const AbilityInfoCard::LevelValues& values);
}
