/*
 * Answers a font file change by unloading all fonts before loading them, then posts a line naming
 * the changed file.
 */
#include "Game/Debug/FontsChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Game/Debug/HotReloadContext.h"

namespace Kvar
{
    void FontsChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        g_FontSystem.UnloadFonts();
        g_FontSystem.LoadFonts();
        m_Context.PostReloadLine(u"Font", info.GetFileName(), true);
    }
}
