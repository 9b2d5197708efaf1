/*
 * Loads the post-process values again and takes a non-empty load result as success for the posted
 * line. Without a post-process object it returns before any line is posted.
 */
#include "Game/Debug/PostProcessDefChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Render/PostProcess.h"

namespace Kvar
{
    void PostProcessDefChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        if (m_Context.postProcess == nullptr)
        {
            return;
        }
        const bool isRead = !m_Context.postProcess->Load().IsEmpty();
        m_Context.PostReloadLine(u"PostProcessDef", info.GetFileName(), isRead);
    }
}
