#pragma once
// One collision bubble of an orbit body: a sphere opened ahead of a moving
// ship along its course, and the entities whose bounding spheres touch it
// (the ship that opened it first). The collision pass tests only entities
// that share a bubble. The bubbles of one pass come from one pool, and their
// member lists from the entity list pool, so a pass makes no heap allocation.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/PooledNodeLists.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    struct CollisionBubble
    {
        EntityList m_entities;
        GalaxyPosition m_centre;
        float m_radius = 0.0f;
    };

    using CollisionBubbleListType = CollisionBubbleList<CollisionBubble>;
}
