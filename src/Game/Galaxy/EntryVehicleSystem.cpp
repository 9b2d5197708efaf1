/*
 * Gives each entry vehicle its own update; an entity in the list without that interface is passed
 * over.
 */
#include "Game/Galaxy/EntryVehicleSystem.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IEntryVehicle.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    void EntryVehicleSystem::Update()
    {
        const EntityList* vehicles = m_Galaxy.GetEntityListOfType(EntityType::EntryVehicle);
        if (vehicles == nullptr)
        {
            return;
        }
        // A vehicle released during its step stays in this list until the galaxy processes
        // releases.
        for (Entity* entity : *vehicles)
        {
            if (IEntryVehicle* vehicle = entity->GetIEntryVehiclePtr())
            {
                vehicle->Update();
            }
        }
    }
}
