/*
 * Walks the galaxy's capital ship list once per call and steps up to three parts of each ship; a
 * part the ship lacks is passed over.
 */
#include "Game/Galaxy/CapitalShipSystem.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IChangeMesh.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    void CapitalShipSystem::Update()
    {
        // Asked for anew on each step, so no list of ships has to be kept in step here as they
        // come and go.
        const EntityList* ships = m_Galaxy.GetEntityListOfType(EntityType::CapitalShip);
        if (ships == nullptr)
        {
            return;
        }
        for (Entity* entity : *ships)
        {
            if (IScuttle* scuttle = entity->GetIScuttlePtr())
            {
                scuttle->UpdateScuttle();
            }
            if (IChangeMesh<10>* mesh = entity->GetIChangeMeshCapitalShipPtr())
            {
                mesh->UpdateMesh(*entity);
            }
            // A level bought and paid in full (progress 1.0 or more) is delivered.
            if (ICapitalShip* ship = entity->GetICapitalShipPtr())
            {
                ship->UpdateLevelPurchase();
            }
        }
    }
}
