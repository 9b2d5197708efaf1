#pragma once
// What the user interface asks of the galaxy view's camera 0 beyond its
// projection (GalaxyViewCamera): the pick ray through a screen point, the
// entities drawn with meshes and the main-view icons of the frame, the
// entity it follows, and the moves of its controller (rotate, pan, strafe,
// zoom, focus, the opening view). The galaxy view installs it; without one nothing is drawn,
// nothing can be picked and the camera does not move.

#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Math/Vector3.h"
#include "Game/Space/GalaxyPosition.h"

#include <span>

namespace Kvar
{
    class Entity;

    class GalaxyViewCameraControl
    {
    public:
        // One main-view icon of the frame: its entity and its screen
        // rectangle in pixels, edges included.
        struct Icon
        {
            Entity* entity = nullptr;
            Rectangle rectangle;
        };

        // The ray from the camera's position (GalaxyViewCamera::GetPosition)
        // through the screen point: its direction, normalised.
        virtual Vector3 GetPickRayDirection(Point screenPoint) const = 0;
        // This frame's, in drawing order.
        virtual std::span<Entity* const> GetRenderedEntities() const = 0;
        virtual std::span<const Icon> GetMainViewIcons() const = 0;

        // NULL when it follows none.
        virtual Entity* GetFocusEntity() const = 0;
        // The point the controller turns around.
        virtual GalaxyPosition GetCenterPoint() const = 0;
        // The entity of the controller's zoom focus position built with the
        // factor; NULL when that position is not valid.
        virtual Entity* GetZoomFocusEntity(float factor) const = 0;
        // Moving on its own (a zoom or focus flight): its focus is left alone.
        virtual bool IsBusy() const = 0;
        virtual float GetDesiredZoomDistance() const = 0;

        // Also stops the zoom rate.
        virtual void SetDesiredZoomDistance(float distance) = 0;
        // Follows the entity: the zoom target, re-centred.
        virtual void ZoomToEntity(Entity& entity) = 0;
        virtual void ZoomStep(bool zoomIn) = 0;
        virtual void RotateHorizontal(float angle) = 0;
        virtual void RotateVertical(float angle) = 0;
        virtual void RotateThirdAxis(float angle) = 0;
        virtual void PanHorizontal(float delta) = 0;
        virtual void PanVertical(float delta) = 0;
        // -1 or +1.
        virtual void StrafeHorizontal(int direction) = 0;
        virtual void StrafeVertical(int direction) = 0;
        // The opening view of a game over the local player's planet (NULL:
        // the opening angles over no entity).
        virtual void SetStartView(Entity* planet) = 0;
        // The user toggled "IsCameraFreeRotateEnabled": the strafing follows
        // the camera's up row while on. A control that strafes nothing ignores it.
        virtual void SetFreeRotate(bool /*isOn*/) {}

        // Camera 0's; NULL while none is installed.
        static GalaxyViewCameraControl* Get();
        // The previous one is returned.
        static GalaxyViewCameraControl* Install(GalaxyViewCameraControl* control);

    protected:
        ~GalaxyViewCameraControl() = default;
    };
}
