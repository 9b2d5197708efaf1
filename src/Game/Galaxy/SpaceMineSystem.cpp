/*
 * Walks the galaxy's mines once per call, passing the time step to the activation delay and then
 * running the scuttle step.
 */
#include "Game/Galaxy/SpaceMineSystem.h"

#include "Engine/DataStructures/PrefetchAheadRange.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    void SpaceMineSystem::Update(float timeStep)
    {
        const EntityList* mines = m_Galaxy.GetEntityListOfType(EntityType::SpaceMine);
        if (mines == nullptr)
        {
            return;
        }
        for (Entity* entity : PrefetchAheadRange<EntityList, 8>(*mines))
        {
            // The two parts are looked up separately, so an entity lacking one still gets the
            // other's step.
            if (ISpaceMine* mine = entity->GetISpaceMinePtr())
            {
                mine->UpdateActivationDelay(timeStep);
            }
            if (IScuttle* scuttle = entity->GetIScuttlePtr())
            {
                scuttle->UpdateScuttle();
            }
        }
    }
}
