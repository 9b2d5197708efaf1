#pragma once
// The exhaust points of one ship definition's mesh, shared by its ships:
// the indices of the mesh points named exactly "Exhaust", in point order (at
// most 10), found by the first ship set up and dropped when the last one is
// torn down.

#include "Engine/DataStructures/FixedVector.h"

namespace Kvar
{
    struct ExhaustParticleEffectMeshDefData
    {
        static constexpr int MAX_POINTS = 10;

        FixedVector<int, MAX_POINTS> meshPointIndices;
        int setupReferenceCount = 0;
    };
}
