/*
 * Rebuilds the far star points inside the existing background layers and posts the result.
 */
#include "Game/Debug/FarStarChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Render/BackgroundLayers.h"
#include "Game/Render/CameraSystem.h"

namespace Kvar
{
    void FarStarChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        if (m_Context.backgroundLayers == nullptr)
        {
            return;
        }
        FarStarSystem& farStars = m_Context.backgroundLayers->farStars;
        farStars.ClearPoints();
        const bool isReloaded = farStars.Load();
        // The camera is given the stars after Load, once the new points are in place, and also
        // when the load failed.
        g_CameraSystem.SetFarStars(&farStars);
        m_Context.PostReloadLine(u"FarStar", info.GetFileName(), isReloaded);
    }
}
