/*
 * Tells whether a camera's latest visibility pass marked an entity, by comparing a stamp on the
 * entity's render record with the camera's pass stamp. HasMark does this for one camera and one
 * entity, and IsMarked repeats it over the active cameras for two entities. The pair functions ask
 * one camera and ignore the culling switch.
 */
#include "Game/Render/Effect/EffectCulling.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Render/GalaxyViewCamera.h"

namespace Kvar
{
    bool EffectCulling::HasActiveCamera()
    {
        CameraID::Enum ids[CameraID::Count];
        return GalaxyViewCamera::GetActiveCameraIDs(ids) > 0;
    }

    bool EffectCulling::HasMark(CameraID::Enum cameraID, Mark mark, const Entity* entity)
    {
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(cameraID);
        const IRender* render = entity != nullptr ? entity->GetIRenderPtr() : nullptr;
        if (camera == nullptr || render == nullptr)
        {
            return false;
        }
        const RenderVisibility& visibility = render->GetVisibility(cameraID);
        // A stamp of 41 against a pass stamp of 42 counts as unmarked, so old marks lapse without
        // being cleared.
        const int stamp = mark == Mark::Examined ? visibility.m_FrustumTestFrame : visibility.m_FrustumHitFrame;
        return stamp == camera->GetPassStamp();
    }

    bool EffectCulling::IsMarked(Mark mark, const Entity* a, const Entity* b)
    {
        CameraID::Enum ids[CameraID::Count];
        const int count = GalaxyViewCamera::GetActiveCameraIDs(ids);
        for (int i = 0; i < count; ++i)
        {
            // Tested inside the loop, so even with culling off an active camera is required.
            if (!g_IsEffectCullingEnabled || HasMark(ids[i], mark, a) || HasMark(ids[i], mark, b))
            {
                return true;
            }
        }
        return false;
    }

    bool IsEntityPairVisible(CameraID::Enum cameraID, const Entity* a, const Entity* b)
    {
        return EffectCulling::HasMark(cameraID, EffectCulling::Mark::Visible, a) ||
               EffectCulling::HasMark(cameraID, EffectCulling::Mark::Visible, b);
    }

    bool IsEntityPairVisibleInMainCamera(const Entity* a, const Entity* b)
    {
        return IsEntityPairVisible(CameraID::Main, a, b);
    }
}
