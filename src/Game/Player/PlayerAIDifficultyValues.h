#pragma once
// What the rest of the game takes from a computer player's difficulty: the
// income multipliers of the rates, the diplomacy, attack, quest and build
// factors of the computer player and the bonuses of its capital ships and
// star bases. One row per difficulty; a difficulty outside the table is
// reported and gets the neutral row (multipliers and factors 1, bonuses and
// flag 0, quest factor 0, build threshold 40).

namespace Kvar
{
    struct PlayerAIDifficultyValues
    {
        float planetIncomeMultiplier;
        float resourceAsteroidIncomeMultiplier;
        float diplomacyThresholdFactor;
        // The attack AI multiplies an integer count by it and truncates.
        float attackCountFactor;
        float questFactor;
        int capitalShipLevelBonus;
        int starBaseUpgradePointBonus;
        bool isExtendedAI;
        float buildThreshold;
        float relationshipFactor;
        float secondRelationshipFactor;

        static const PlayerAIDifficultyValues& Get(int difficulty);
    };
}
