#pragma once
// The mesh points where buff effects attach, shared by every container of
// one entity definition: per attach point (Above, Aura, Center, the five
// ability points) the indexes of the mesh points of that name, at most 25
// each. The first container set up fills the table; it is emptied when the
// last one lets go.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/Support/BuffEffectAttachInfo.h"

namespace Kvar
{
    struct IBuffContainerDef
    {
        static constexpr int MAX_POINTS_PER_ATTACH_POINT = 25;
        using MeshPointsVector = FixedVector<int, MAX_POINTS_PER_ATTACH_POINT>;

        FixedArray<MeshPointsVector, BuffEffectAttachPointCount> meshPoints;
        int setupReferenceCount = 0;
    };
}
