#pragma once
// What the game object asks of the galaxy view's camera system: start-up
// with the galaxy (registering "MainViewOverlays"), the main camera
// controller's settings ("plenthar.camera.setting"), the frame's update over
// a galaxy and its end, the viewport after a device reset, and that the
// main camera stop following an entity the galaxy releases.

#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Entity;
    class Galaxy;

    // Neutral until V2: no camera, nothing followed.
    class GameCameraSystem
    {
    public:
        virtual ~GameCameraSystem() = default;

        virtual void StartUp(Galaxy& /*galaxy*/) {}
        virtual void ShutDown() {}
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
        // Neutral until V2: no shot is taken.
        virtual bool TakeHighResScreenShot(FixedString<260>& /*fileName*/) { return false; }
    };
}
