/*
 * Has the window definitions read the file at the stored index again; a line is posted even when
 * there are none, with false as its result.
 */
#include "Game/Debug/WindowDefChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    void WindowDefChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        if (m_Context.windowDefs != nullptr)
        {
            m_Context.windowDefs->ReloadFile(m_Index);
        }
        m_Context.PostReloadLine(u"Window", info.GetFileName(), m_Context.windowDefs != nullptr);
    }
}
