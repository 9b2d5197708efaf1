#pragma once
// The flair effects of one level mesh: at most N mesh points named
// "Flair-<effect>", each with the particle effect its name gives. It belongs
// to the mesh's MeshNameInfo<N>, is filled from the mesh by the first entity
// that sets it up and emptied when the last one clears it (the reference
// count); it is never read from or written to a file.

#include "Engine/DataStructures/FixedVector.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    template <int N>
    struct FlairEffectsDef
    {
        struct EffectDef
        {
            int meshPointIndex = -1;
            ParticleSimulationDefinitionRef definition;
        };

        int setupReferenceCount = 0;
        FixedVector<EffectDef, N> effectDefs;
    };
}
