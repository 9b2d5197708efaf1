#pragma once
// What the game object asks of the galaxy view's camera system: start-up
// with the galaxy (registering "MainViewOverlays"), the main camera
// controller's settings ("plenthar.camera.setting"), the frame's update over
// a galaxy and its end, the viewport after a device reset, and that the
// main camera stop following an entity the galaxy releases; the star
// field, the lens flare and the far-star clouds of the background layers.

#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Archivable;
    class Entity;
    class FarStarSystem;
    class Galaxy;
    class EntityMeshRenderer;
    class LensFlare;
    class Starscape;
    class WindowDefs;

    // The base answers nothing: no camera, nothing followed (the game object
    // points at the galaxy view's CameraSystem).
    class GameCameraSystem
    {
    public:
        virtual ~GameCameraSystem() = default;

        virtual void StartUp(Galaxy& /*galaxy*/, WindowDefs& /*windowDefs*/) {}
        virtual void ShutDown(WindowDefs& /*windowDefs*/) {}
        virtual void LoadControllerSettings() {}
        // NULL: no galaxy to look at.
        virtual void Update(Galaxy* /*galaxy*/) {}
        virtual void EndFrame() {}
        // (0, 0, width, height), depth 0 to 1.
        virtual void SetViewport(int /*width*/, int /*height*/) {}
        virtual void OnEntityReleased(Entity& /*entity*/) {}
        // Camera 0's high-resolution shot ("HighRes%05d.bmp", the first free
        // number, in the "ScreenShot" user folder); false when none was
        // written, else fileName names it.
        virtual bool TakeHighResScreenShot(FixedString<260>& /*fileName*/) { return false; }
        // The passes of camera 0 with a device, in the scene pass's and
        // the overlay pass's order; each draws nothing without one.
        virtual void ApplyViewport() {}
        // The icons drawn before the meshes (false) and after them (true).
        virtual void RenderIcons(bool /*overMeshes*/) {}
        virtual void RenderMeshes(bool /*meshOnly*/) {}
        // The camera's mesh renderer; NULL for none.
        virtual EntityMeshRenderer* GetMeshRenderer(int /*cameraID*/) { return nullptr; }
        virtual void RenderNearPlanets() {}
        virtual void RenderExhaustTrails() {}
        virtual void RenderMainViewOverlays() {}
        // The star field behind camera 0's scene, and the lens flare of the
        // galaxy's star nearest to it after the effects.
        virtual void RenderStarField(const Starscape& /*starscape*/) {}
        virtual void RenderLensFlare(LensFlare& /*flare*/, Galaxy& /*galaxy*/) {}
        // The far stars' points become camera 0's far-star clouds (NULL: none).
        virtual void SetFarStars(const FarStarSystem* /*farStars*/) {}
        // The saved game's "cameraSystem" part; NULL: an empty one.
        virtual Archivable* GetSavedPart() { return nullptr; }

        // The front end's camera 0: on entering, gradual travel is allowed,
        // the pitch is the configured front-end pitch and the yaw 0; on
        // leaving, gradual travel is disallowed and a travel in progress stops.
        virtual void EnterFrontEnd() {}
        virtual void LeaveFrontEnd() {}
        // The camera's controller looks at this galaxy from now on, its state
        // reset; NULL gives it back the galaxy of the start-up.
        virtual void ShowGalaxy(Galaxy* /*galaxy*/) {}
        // The camera flies (transition) or jumps to the entity, at the given
        // distance when useDistance is set.
        virtual void ZoomToEntity(int /*cameraID*/, Entity& /*entity*/, bool /*transition*/, bool /*useDistance*/,
                                  float /*distance*/)
        {
        }
    };
}
