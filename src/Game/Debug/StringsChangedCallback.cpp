#include "Game/Debug/StringsChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Engine/String/StringSystem.h"
#include "Game/Debug/HotReloadContext.h"

namespace Kvar
{
    void StringsChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        g_StringSystem.Unload();
        g_StringSystem.Load();
        // Neutral until S1: no info card keeps a string cache to empty.
        m_Context.PostReloadLine(u"Strings", info.GetFileName(), true);
    }
}
