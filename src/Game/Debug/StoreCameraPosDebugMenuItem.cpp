/*
 * Has the main camera's controller store its position, then confirms this with a chat message.
 */
#include "Game/Debug/StoreCameraPosDebugMenuItem.h"

#include "Game/Debug/DebugMenuGame.h"
#include "Game/Render/CameraSystem.h"

namespace Kvar
{
    void StoreCameraPosDebugMenuItem::Execute(bool /*forward*/)
    {
        g_CameraSystem.GetCameraController(CameraID::Main).StorePosition();
        DebugMenuGame::PostChatMessage(u"Camera Position Stored.");
    }
}
