#pragma once
// Per-camera visibility of a mesh by distance, with a hysteresis of 10 units
// so that a mesh at the threshold does not flicker: it turns visible below
// threshold - 10, hidden above threshold + 10, and keeps its state between.
// The ratio distance / threshold is kept too (visibility alphas fade with it).

#include "Engine/DataStructures/FixedArray.h"
#include "Game/Render/CameraID.h"

namespace Kvar
{
    class MeshVisibilityHelper
    {
    public:
        struct CachedInfo
        {
            float ratio = 0.0f;
            bool isVisible = false;
        };
        using Cache = FixedArray<CachedInfo, CameraID::Count>;

        // A threshold of 0 or below changes nothing. Returns the flag.
        static bool UpdateCachedInfo(Cache& cache, CameraID::Enum cameraID, float distance, float threshold);
        static bool UpdateCachedInfo(CachedInfo& info, float distance, float threshold);
    };
}
