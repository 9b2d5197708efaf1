/*
 * Keeps the borrowed pointer to the installed camera control; Install hands back the previous one
 * so that a temporary installer can restore it.
 */
#include "Game/Render/GalaxyViewCameraControl.h"

namespace Kvar
{
    namespace
    {
        constinit GalaxyViewCameraControl* s_pInstalled = nullptr;
    }

    GalaxyViewCameraControl* GalaxyViewCameraControl::Get() { return s_pInstalled; }

    GalaxyViewCameraControl* GalaxyViewCameraControl::Install(GalaxyViewCameraControl* control)
    {
        GalaxyViewCameraControl* previous = s_pInstalled;
        s_pInstalled = control;
        return previous;
    }
}
