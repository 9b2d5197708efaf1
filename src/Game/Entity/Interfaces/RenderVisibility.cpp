/*
 * Guards one camera's cached view data: frame stamps are checked against the camera named by
 * m_CameraID, and each getter verifies its part before returning the stored value.
 */
#include "Game/Entity/Interfaces/RenderVisibility.h"

#include "Game/Render/GalaxyViewCamera.h"

namespace Kvar
{
    bool RenderVisibility::IsCurrentFrame(int frame) const
    {
        return GalaxyViewCamera::IsCurrentFrame(m_CameraID, frame);
    }

    bool RenderVisibility::IsScreenSpaceInfoValid() const
    {
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(m_CameraID);
        // A current stamp is not enough, as the entity may have been found off screen or its
        // camera may be missing or inactive.
        return IsScreenSpaceFrameValid() && m_IsOnScreen && camera != nullptr && camera->IsActive();
    }

    const GalaxyBasis& RenderVisibility::GetRenderBasis() const
    {
        VerifyText(IsRenderBasisValid(), u"IsRenderBasisValid()");
        return m_RenderBasis;
    }

    Point RenderVisibility::GetScreenPosition() const
    {
        VerifyText(IsScreenSpaceInfoValid(), u"IsScreenSpaceInfoValid()");
        return m_ScreenPoint;
    }

    Rectangle RenderVisibility::GetScreenRect() const
    {
        VerifyText(IsScreenSpaceInfoValid(), u"IsScreenSpaceInfoValid()");
        return m_ScreenRectangle;
    }
}
