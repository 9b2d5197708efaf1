#pragma once
// The entity nearest to a point among those the user interface can focus,
// over a pass of calls: the caller sets the best distance before the pass
// (the largest float, say) and reads the best entity after it. Of equally
// near entities the first seen stays.

#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    class Entity;

    class FindClosestFocusableEntity
    {
    public:
        FindClosestFocusableEntity(const GalaxyPosition& position, float bestDistance)
            : position(position), bestDistance(bestDistance)
        {
        }

        void operator()(Entity* entity);

        GalaxyPosition position;
        float bestDistance;
        Entity* bestEntity = nullptr;
    };
}
