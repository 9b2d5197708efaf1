#pragma once
// The camera shortcuts of the user actions: the user-interface hub's zoom
// presets and focus on the selection, and the main view camera's free look.

namespace Kvar
{
    // The user interface's camera control answers (CameraControl); without
    // it no camera moves.
    class UserActionCameras
    {
    public:
        virtual ~UserActionCameras() = default;

        // Zoom presets 0, 1 and 2.
        virtual void ZoomInstant(int /*level*/) {}
        virtual void ZoomInstantWithContext() {}
        // The sub-selected entity, else the first selected one, when it may
        // be focused.
        virtual void FocusOnSelection() {}
        // Camera 0 (the galaxy view's) takes the setting's new value.
        virtual void SetMainCameraFreeRotate(bool /*isEnabled*/) {}
    };
}
