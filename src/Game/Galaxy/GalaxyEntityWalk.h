#pragma once

#include "Game/Entity/EntityList.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    class Entity;

    // Visits every entity of the galaxy's type lists: the checks made on a
    // galaxy just read from a save walk them all, and only through what any
    // caller may see.
    template <class Visit>
    void ForEachListedEntity(const Galaxy& galaxy, Visit&& visit)
    {
        for (int type = 0; type < EntityType::EnumSize; ++type)
        {
            if (const EntityList* entities = galaxy.GetEntityListOfType(EntityType::Enum(type)))
            {
                for (Entity* entity : *entities)
                {
                    if (entity != nullptr)
                    {
                        visit(*entity);
                    }
                }
            }
        }
    }
}
