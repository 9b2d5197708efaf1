/*
 * Answers position and forward row for an entity pointer that may be null or lack a spatial part.
 * Both read the live basis, not the cached bounding sphere.
 */
#include "Game/Entity/Interfaces/ISpatial.h"

#include "Game/Entity/Entity.h"

namespace Kvar
{
    GalaxyPosition ISpatial::PositionOf(const Entity* entity)
    {
        const ISpatial* spatial = entity != nullptr ? entity->GetISpatialPtr() : nullptr;
        return spatial != nullptr ? spatial->GetPosition() : GalaxyPosition();
    }

    Vector3 ISpatial::ForwardOf(const Entity* entity)
    {
        const ISpatial* spatial = entity != nullptr ? entity->GetISpatialPtr() : nullptr;
        return spatial != nullptr ? spatial->GetOrientation().GetForward() : Vector3(0.0f, 0.0f, 1.0f);
    }
}
