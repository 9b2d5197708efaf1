#pragma once
// The gameplay constants of the planets' own rules (health, allegiance,
// culture takeover): the "PlanetData" values that the planet interface
// reads. Every value is 0 until the game core's constants give them, so a
// planet in a galaxy without constants neither regenerates nor drifts.

namespace Kvar
{
    struct PlanetRuleConstants
    {
        static constexpr int ALLEGIANCE_DISTANCE_COUNT = 11;

        float allegiancePassiveGainRate = 0.0f;
        // The two loss rates lower the allegiance only as negative values.
        float allegiancePassiveLossRate = 0.0f;
        float allegianceFriendlyMaxGainRate = 0.0f;
        float allegianceEnemyMaxLossRate = 0.0f;
        float allegianceGainFromCultureMax = 0.0f;
        float healthOnColonize = 0.0f;
        float healthRegenRatePercWhenBombed = 0.0f;
        float considerBeingBombedTimeForHealthRegen = 0.0f;
        // By jumps to the owner's home planet; the last also serves no
        // route and every longer one.
        float planetBaseAllegianceAtDistance[ALLEGIANCE_DISTANCE_COUNT] = {};
        float planetCultureTakeOverPercWarning = 0.0f;
    };
}
