/*
 * Walks the frigates once, giving each its scuttle step before its mesh step; either interface may
 * be absent without skipping the other.
 */
#include "Game/Galaxy/FrigateSystem.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChangeMesh.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    void FrigateSystem::Update()
    {
        const EntityList* frigates = m_Galaxy.GetEntityListOfType(EntityType::Frigate);
        // The galaxy gives no list until its contents have been made.
        if (frigates == nullptr)
        {
            return;
        }
        for (Entity* entity : *frigates)
        {
            if (IScuttle* scuttle = entity->GetIScuttlePtr())
            {
                scuttle->UpdateScuttle();
            }
            if (IChangeMesh<10>* mesh = entity->GetIChangeMeshFrigatePtr())
            {
                mesh->UpdateMesh(*entity);
            }
        }
    }
}
