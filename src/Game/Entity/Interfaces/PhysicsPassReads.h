#pragma once
// What one pass of physics steps over the galaxy's units reads alike for
// many units, kept for that pass: each player's mass factor
// (PlayerMassFactors) and the gameplay constants' multipliers of a unit's
// linear limits (the game speed's and a safe zone's, GameplayConstants::
// ShipScalar). A step reads three limits, each scaled by two of those
// multipliers, and without the table each one asks the galaxy's options for
// the constants and the constants for the scalar (two calls and the game
// speed), then divides for the multiplier. Nothing a physics step does
// changes the options, the constants or the game speed, so within the pass
// what is looked up once is what the lookup would give again; the pass that
// owns the table makes it afresh. The constants are looked up at a galaxy's
// first unit, a multiplier at its first use (x gives 1 + x, or 1 / (1 - x)
// below 0); a unit of another galaxy starts them afresh.

#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Interfaces/PlayerMassFactors.h"
#include "Game/Galaxy/Galaxy.h"

#include <cstdint>

namespace Kvar
{
    class PhysicsPassReads
    {
    public:
        using ShipScalar = GameplayConstants::ShipScalar;

        PlayerMassFactors& GetMassFactors() { return m_MassFactors; }

        // The galaxy's constants (GalaxyGameOptions::GetGameplayConstants),
        // which may be NULL.
        const GameplayConstants* ConstantsOf(const Galaxy& galaxy)
        {
            if (&galaxy != m_pGalaxy)
            {
                m_pGalaxy = &galaxy;
                m_pConstants = galaxy.GetGameOptions().GetGameplayConstants();
                m_Known = 0;
            }
            return m_pConstants;
        }

        // The multiplier of a valid scalar (below ShipScalar::Count) of the
        // constants ConstantsOf last gave, for its galaxy; they exist.
        float ShipScalarMultiplier(ShipScalar::Enum scalar)
        {
            const uint32_t bit = 1u << scalar;
            if ((m_Known & bit) == 0)
            {
                m_Multipliers[scalar] = MultiplierOf(m_pConstants->GetShipScalar(*m_pGalaxy, scalar));
                m_Known |= bit;
            }
            return m_Multipliers[scalar];
        }

        // The multiplier a modifier x gives a limit.
        static float MultiplierOf(float modifier)
        {
            return modifier >= 0.0f ? 1.0f + modifier : 1.0f / (1.0f - modifier);
        }

    private:
        PlayerMassFactors m_MassFactors;
        const Galaxy* m_pGalaxy = nullptr;
        const GameplayConstants* m_pConstants = nullptr;
        uint32_t m_Known = 0;
        float m_Multipliers[ShipScalar::Count] = {};
    };
}
