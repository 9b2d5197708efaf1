/*
 * Keeps a running minimum over the entities it is called with; one that is NULL, not focusable or
 * without a spatial part leaves the best pair untouched.
 */
#include "Game/Entity/FindClosestFocusableEntity.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityOrderQueries.h"
#include "Game/Entity/Interfaces/ISpatial.h"

namespace Kvar
{
    void FindClosestFocusableEntity::operator()(Entity* entity)
    {
        if (entity == nullptr || !EntityOrderQueries::Get().IsFocusableEntity(*entity))
        {
            return;
        }
        const ISpatial* spatial = entity->GetISpatialPtr();
        if (spatial == nullptr)
        {
            return;
        }
        const float distance = position.GetVectorTo(spatial->GetPosition()).GetLength();
        // The starting distance is an exclusive limit: from 500, an entity at exactly 500 is not
        // taken.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            bestEntity = entity;
        }
    }
}
