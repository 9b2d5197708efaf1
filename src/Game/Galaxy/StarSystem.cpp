/*
 * Advances the listed stars' ship factories through the update in PlanetSystem and has a newly
 * registered star note the rally targets it already holds.
 */
#include "Game/Galaxy/StarSystem.h"

#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PlanetSystem.h"

namespace Kvar
{
    StarSystem::StarSystem(Galaxy& galaxy)
        : m_Galaxy(galaxy)
        , m_RallyHolders(galaxy, EntityType::Star)
    {
    }

    void StarSystem::Update()
    {
        const EntityList* stars = m_Galaxy.GetStarEntities();
        if (stars == nullptr || g_TimeSystem.GetGameTimeTick() % m_UpdateInterval != 0)
        {
            return;
        }
        for (Entity* star : *stars)
        {
            // The step matches the interval, not the tick: by default 0.5 for 50 ticks.
            PlanetSystem::UpdateShipFactory(*star, m_TimeStep);
        }
    }

    void StarSystem::AddEntity(Entity& entity)
    {
        if (entity.GetIStarPtr() != nullptr)
        {
            m_RallyHolders.NoteHeld(entity);
        }
    }
}
