#pragma once
// What a hit's dealer brings to it: its player's research and its buffs'
// factors for damage of one kind (IDamage::GetDealerFigures). A salvo works
// them out once; they stay true until the dealer's buffs act.

namespace Kvar
{
    struct DamageDealerFigures
    {
        bool hasPlayer = false;
        bool hasBuffs = false;
        float damageResearchFactor = 1.0f;
        float ignoreShieldsResearch = 0.0f;
        float chanceToHitFactor = 1.0f;
        float typeDamageFactor = 1.0f;
        float damageFactor = 1.0f;
        float ignoreShieldsFactor = 1.0f;
        bool dealsNoDamage = false;
    };
}
