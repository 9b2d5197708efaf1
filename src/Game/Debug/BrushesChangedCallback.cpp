/*
 * Reloads the brush set at the stored index and posts the result.
 */
#include "Game/Debug/BrushesChangedCallback.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/WatchedFileInfo.h"
#include "Engine/Window/BrushSystem.h"
#include "Game/Debug/HotReloadContext.h"

namespace Kvar
{
    void BrushesChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        BrushSystem* brushes = g_Core.GetBrushSystem();
        // The chain stops at the first failed test, so GetBrushSet only gets an index from 0 to
        // count - 1.
        const bool isRead = brushes != nullptr && m_Index >= 0 && m_Index < brushes->GetBrushSetCount() &&
                            brushes->ReloadBrushSet(brushes->GetBrushSet(m_Index));
        m_Context.PostReloadLine(u"Brushes", info.GetFileName(), isRead);
    }
}
