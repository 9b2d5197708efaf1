#pragma once
// The factor each player's "MassReduction" research puts on its units'
// masses (IRigidBody::MassFactorOf), kept for one pass of physics steps over
// the galaxy's units: a step reads its unit's mass, and without the table
// each read walks from the unit to its player's research. Nothing a physics
// step does changes a player's research, so within the pass a factor looked
// up once is the one the rule would give again. The pass that owns the
// table makes it afresh (a research change between two passes is seen by
// the next one); a factor is looked up at its player's first unit.
//
// Only the players of the galaxy of the first unit asked are kept; a unit
// of another galaxy, or of a player index past the table, is given the
// plain rule's answer.

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRigidBody.h"

namespace Kvar
{
    class Galaxy;

    class PlayerMassFactors
    {
    public:
        // The factor for the entity's player; 1 for an entity of no player.
        float FactorOf(const Entity& entity)
        {
            const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
            const int index = owned != nullptr ? owned->GetPlayerIndex() : -1;
            if (index == -1)
            {
                return 1.0f;
            }
            const Galaxy* galaxy = GalaxyOf(&entity);
            if (!m_IsBound)
            {
                m_pGalaxy = galaxy;
                m_IsBound = true;
            }
            if (galaxy != m_pGalaxy || index < 0 || index >= KEPT_PLAYERS)
            {
                return IRigidBody::MassFactorOf(owned->GetPlayer());
            }
            float& kept = m_Factors[index];
            if (!(kept > 0.0f))
            {
                kept = IRigidBody::MassFactorOf(owned->GetPlayer());
            }
            return kept;
        }

    private:
        static constexpr int KEPT_PLAYERS = 16;

        const Galaxy* m_pGalaxy = nullptr;
        bool m_IsBound = false;
        // 0 until looked up: every factor lies in [0.01, 1].
        float m_Factors[KEPT_PLAYERS] = {};
    };
}
