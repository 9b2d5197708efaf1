/*
 * Has the main camera's controller load its constants again and posts the result; the changed
 * file's name is used only for that line.
 */
#include "Game/Debug/CameraConstantsChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Render/CameraID.h"
#include "Game/Render/CameraSystem.h"

namespace Kvar
{
    void CameraConstantsChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        const bool isReloaded = g_CameraSystem.GetCameraController(CameraID::Main).LoadConstants();
        m_Context.PostReloadLine(u"Camera Constants", info.GetFileName(), isReloaded);
    }
}
