#include "Game/Galaxy/SpaceMineSystem.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityListLookAhead.h"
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
        EntityListLookAhead<EntityList> next(*mines, 8);
        for (Entity* entity : *mines)
        {
            next.Next();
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
