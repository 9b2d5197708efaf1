/*
 * Reloads the starscape in the same object and posts whether the load succeeded; without
 * background layers it returns early and posts no line.
 */
#include "Game/Debug/StarscapeChangedCallback.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Render/BackgroundLayers.h"

namespace Kvar
{
    void StarscapeChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        if (m_Context.backgroundLayers == nullptr)
        {
            return;
        }
        Starscape& starscape = m_Context.backgroundLayers->starscape;
        // The old contents must go first, because Load fills this same object.
        starscape.Release();
        const bool isReloaded = starscape.Load(g_Core.GetRandomStream());
        m_Context.PostReloadLine(u"Starscape", info.GetFileName(), isReloaded);
    }
}
