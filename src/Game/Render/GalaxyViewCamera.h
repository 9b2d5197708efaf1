#pragma once
// The galaxy view's camera as the entities' render interfaces see it: where
// it stands in the galaxy, its frame counter, how it projects a vector from
// itself to the screen, and the star drawing settings of the view. The
// galaxy view installs its camera for each CameraID; without one nothing is
// from "this frame", so every per-camera cache reads as stale and entities
// fall back to their simulation basis.
//
// A camera frame is raised by one at the start of each of the camera's
// render passes; a stored frame equal to it marks a value as this frame's.

#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/ViewCamera.h"
#include "Game/Render/CameraID.h"
#include "Game/Space/GalaxyPosition.h"

#include <cstdint>
#include <span>

namespace Kvar
{
    class ExhaustTrailRenderList;
    class GalaxyBasis;

    class GalaxyViewCamera : public ViewCamera
    {
    public:
        static constexpr int FAR_STAR_CLOUD_COUNT = 3;

        // A vector from the camera as the screen sees it.
        struct Projection
        {
            bool isOnScreen = false;
            Point screenPoint;
            float depth = -1.0f;
        };

        // One far star of a cloud: a direction from the star's anchor
        // (turned with the star) and its size.
        struct FarStar
        {
            Vector3 direction;
            float size = 0.0f;
        };

        // How stars are drawn. The icon alpha runs from 0 at the near ratio
        // to 1 at the far ratio (of the distance over ten system radii).
        struct StarRenderSettings
        {
            float iconAlphaNearRatio = 0.0f;
            float iconAlphaFarRatio = 1.0f;
            float planetIconOffsetScale = 0.0f;
            float starDistanceScale = 0.0f;
            float starIconSize = 0.0f;
            std::span<const FarStar> farStarClouds[FAR_STAR_CLOUD_COUNT];
        };

        virtual int GetFrame() const = 0;
        virtual bool IsEnabled() const = 0;
        // Taking icons: the camera is rendering.
        virtual bool IsActive() const = 0;
        virtual const GalaxyPosition& GetPosition() const = 0;
        // Rows right, up, forward.
        virtual const Matrix33& GetAxes() const = 0;
        virtual Projection Project(const Vector3& fromCamera) const = 0;
        // The diameter in pixels of a sphere of the radius at the place.
        virtual int GetSphereScreenSize(const Vector3& fromCamera, float radius) const = 0;
        // Where a world vector moves a screen point.
        virtual Point GetScreenOffset(const Vector3& vector) const = 0;
        virtual const StarRenderSettings& GetStarRenderSettings() const = 0;
        // Changes whenever Project or GetSphereScreenSize could answer
        // differently for the same place; 0 for a camera that cannot tell,
        // whose projections are never kept (KeptProjection).
        virtual uint64_t GetProjectionStamp() const { return 0; }

        // What the effects ask of a camera; the camera system answers them
        // (these bodies are the answers of a camera that has none).
        // A shake at a place in the galaxy: its largest size, its strength
        // and how long it lasts in seconds.
        virtual void Shake(const GalaxyPosition& at, float maxSize, float strength, float duration) const
        {
            (void)at;
            (void)maxSize;
            (void)strength;
            (void)duration;
        }
        // The camera's list of the exhaust trails to draw this frame, or NULL.
        virtual ExhaustTrailRenderList* GetTrailRenderList() const { return nullptr; }
        // The camera's view and projection, for effects that draw with their
        // own world-view-projection.
        virtual Matrix44 GetViewProjection() const { return Matrix44(); }
        // The direction the camera looks along (its forward row).
        Vector3 GetViewDirection() const { return GetAxes().GetRow(2); }

        // Rendering is camera-relative: the camera sits at the origin of
        // render space, so galaxy coordinates never reach the device in
        // single precision. This is the basis's orientation, translated by
        // the precise vector from the camera to the basis's position.
        Matrix44 ComputeCameraRelativeTransform(const GalaxyBasis& basis) const;

        // NULL for an ID no installed camera has.
        static const GalaxyViewCamera* Get(CameraID::Enum cameraID);
        // Also camera 0 of the batchers. The previous camera is returned.
        static const GalaxyViewCamera* Install(const GalaxyViewCamera* camera);
        // Whether the frame is the camera's current one (false without a camera).
        static bool IsCurrentFrame(CameraID::Enum cameraID, int frame);
        // The IDs of the cameras that are rendering (installed and active),
        // in order; the count written to ids.
        static int GetActiveCameraIDs(CameraID::Enum (&ids)[CameraID::Count]);

        // The stamp a visibility pass of the camera leaves on the entities'
        // records (RenderVisibility's examined and visible marks): the frame
        // the pass ran in. A mark counts while it equals this.
        int GetPassStamp() const { return GetFrame(); }

    protected:
        ~GalaxyViewCamera() = default;
    };
}
