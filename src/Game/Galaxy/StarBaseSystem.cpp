/*
 * Updates the galaxy's star bases on every m_UpdateInterval-th game tick.
 */
#include "Game/Galaxy/StarBaseSystem.h"

#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    void StarBaseSystem::Update()
    {
        const EntityList* starBases = m_Galaxy.GetEntityListOfType(EntityType::StarBase);
        if (starBases == nullptr || g_TimeSystem.GetGameTimeTick() % m_UpdateInterval != 0)
        {
            return;
        }
        for (Entity* starBase : *starBases)
        {
            if (IStarBase* part = starBase->GetIStarBasePtr())
            {
                // The step passed is the system's own m_TimeStep, so it has to match the interval
                // between two updates, not a single tick.
                part->Update(m_TimeStep);
            }
        }
    }
}
