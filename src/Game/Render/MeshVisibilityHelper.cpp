/*
 * Keeps one camera's distance ratio and visibility flag current; the overload that takes a camera
 * checks its index and passes that camera's slot to the other.
 */
#include "Game/Render/MeshVisibilityHelper.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    bool MeshVisibilityHelper::UpdateCachedInfo(Cache& cache, CameraID::Enum cameraID, float distance, float threshold)
    {
        if (!Verify(cameraID >= 0 && cameraID < CameraID::Count))
        {
            return false;
        }
        return UpdateCachedInfo(cache[cameraID], distance, threshold);
    }

    bool MeshVisibilityHelper::UpdateCachedInfo(CachedInfo& info, float distance, float threshold)
    {
        constexpr float HYSTERESIS = 10.0f;
        // With a threshold of 100, 89 shows the mesh, 111 hides it and 95 keeps the flag.
        if (threshold > 0.0f)
        {
            info.ratio = distance / threshold;
            if (distance < threshold - HYSTERESIS)
            {
                info.isVisible = true;
            }
            else if (distance > threshold + HYSTERESIS)
            {
                info.isVisible = false;
            }
        }
        return info.isVisible;
    }
}
