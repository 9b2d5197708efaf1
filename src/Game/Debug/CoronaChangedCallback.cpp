/*
 * Reloads the corona data by releasing what is held before loading, then posts the outcome.
 */
#include "Game/Debug/CoronaChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Render/CoronaSystem.h"

namespace Kvar
{
    void CoronaChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        if (m_Context.coronas == nullptr)
        {
            return;
        }
        m_Context.coronas->Release();
        // An empty result from Load counts as a failed read.
        const bool isRead = !m_Context.coronas->Load().IsEmpty();
        m_Context.PostReloadLine(u"Corona", info.GetFileName(), isRead);
    }
}
