/*
 * Reloads the lens flare in place, releasing what it holds before loading, and posts the outcome
 * to the chat; without background layers it returns early and posts no line.
 */
#include "Game/Debug/LensFlareChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Render/BackgroundLayers.h"

namespace Kvar
{
    void LensFlareChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        if (m_Context.backgroundLayers == nullptr)
        {
            return;
        }
        LensFlare& flare = m_Context.backgroundLayers->lensFlare;
        flare.Release();
        const bool isReloaded = flare.Load();
        m_Context.PostReloadLine(u"Lens Flare", info.GetFileName(), isReloaded);
    }
}
