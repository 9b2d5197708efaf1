#pragma once
// Gameplay constants with values the tests set.

#include "Game/Core/GameplayConstants.h"

namespace Kvar::Test
{
    class TestConstants final : public GameplayConstants
    {
    public:
        float GetNeutralOrbitBodyCultureRepelRateMultiplier() const override { return neutralCultureRepel; }
        float GetEnemyOrbitBodyCultureRepelRateMultiplier() const override { return enemyCultureRepel; }

        float GetShipScalar(ShipScalar::Enum scalar) const override { return shipScalars[scalar]; }

        float neutralCultureRepel = 1.0f;
        float enemyCultureRepel = 1.0f;
        float shipScalars[ShipScalar::Count] = {};
    };
}
