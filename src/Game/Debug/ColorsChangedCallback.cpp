/*
 * Reads the shared HUD colours again, then posts a line naming the file, with its flag fixed at
 * true.
 */
#include "Game/Debug/ColorsChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    void ColorsChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        g_HUDColor.LoadColors();
        m_Context.PostReloadLine(u"Colors", info.GetFileName(), true);
    }
}
