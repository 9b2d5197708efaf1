#pragma once
// What the galaxy view knows of one entity for one camera, stamped with the
// camera frame each part was found in: a part is this frame's when its stamp
// equals the camera's current frame (GalaxyViewCamera::IsCurrentFrame). The
// visibility pass writes it each frame; IRender interpolates the render
// basis into it and fills the screen-space part. Nothing here is saved.

#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Game/Entity/Interfaces/KeptProjection.h"
#include "Game/Render/CameraID.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    class IRender;

    class RenderVisibility
    {
    public:
        bool IsFrustumTestValid() const { return IsCurrentFrame(m_FrustumTestFrame); }
        bool IsDistanceToCameraValid() const { return IsCurrentFrame(m_DistanceFrame); }
        bool IsRenderBasisValid() const { return IsCurrentFrame(m_RenderBasisFrame); }
        // The stamp alone; IRender::IsScreenSpaceInfoValid also asks for
        // the entity on screen and the camera enabled.
        bool IsScreenSpaceFrameValid() const { return IsCurrentFrame(m_ScreenSpaceFrame); }
        // This frame's, on screen, and the camera rendering.
        bool IsScreenSpaceInfoValid() const;

        // The cached values; asked outside their frame they report and are
        // given as they stand.
        const GalaxyBasis& GetRenderBasis() const;
        Point GetScreenPosition() const;
        Rectangle GetScreenRect() const;

        IRender* m_pIRender = nullptr;
        CameraID::Enum m_CameraID = CameraID::Invalid;
        // The examined mark: the pass stamp of the camera's latest
        // visibility pass that examined the entity.
        int m_FrustumTestFrame = -1;
        // The visible mark: the same, for a pass whose view test it passed.
        int m_FrustumHitFrame = -1;
        int m_DistanceFrame = -1;
        float m_DistanceToCamera = -1.0f;
        int m_RenderBasisFrame = -1;
        GalaxyBasis m_RenderBasis;
        int m_ScreenSpaceFrame = -1;
        bool m_IsOnScreen = false;
        Point m_ScreenPoint;
        Rectangle m_ScreenRectangle;
        int m_ScreenSize = 0;
        int m_LastScreenSizeChange = 0;
        float m_ScreenDepth = -1.0f;
        // The screen-space update's last projection, for a still camera.
        KeptProjection m_KeptProjection;

    private:
        bool IsCurrentFrame(int frame) const;
    };
}
