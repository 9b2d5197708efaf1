/*
 * Shakes the main camera with the sub-selected entity as the source, passing a default position
 * beside it and a fixed radius.
 */
#include "Game/Debug/ShakeCameraDebugMenuItem.h"

#include "Game/Interaction/Selection.h"
#include "Game/Render/CameraSystem.h"

namespace Kvar
{
    void ShakeCameraDebugMenuItem::Execute(bool /*forward*/)
    {
        if (Entity* entity = g_Selection.GetSubSelectedEntity())
        {
            g_CameraSystem.GetCameraController(CameraID::Main).Shake(entity, GalaxyPosition(), RADIUS, 1.0f, 0.0f);
        }
    }
}
