/*
 * Hands the reset to the main camera's controller, then posts a chat line whether or not the
 * angles had changed.
 */
#include "Game/Debug/ResetCameraAnglesDebugMenuItem.h"

#include "Game/Debug/DebugMenuGame.h"
#include "Game/Render/CameraSystem.h"

namespace Kvar
{
    void ResetCameraAnglesDebugMenuItem::Execute(bool /*forward*/)
    {
        g_CameraSystem.GetCameraController(CameraID::Main).ResetAngles();
        DebugMenuGame::PostChatMessage(u"Camera Angles Reset.");
    }
}
