#include "Game/Debug/StringsChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Engine/String/StringSystem.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/HUD/InfoCardStringInfo.h"

namespace Kvar
{
    void StringsChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        // The cached card lines were parsed from the old texts.
        InfoCardStringInfo::ClearCache();
        g_StringSystem.Unload();
        g_StringSystem.Load();
        m_Context.PostReloadLine(u"Strings", info.GetFileName(), true);
    }
}
