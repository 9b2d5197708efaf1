/*
 * Uses the same theme system entry point as the definition's callback, with the path telling the
 * files apart; only the posted label differs.
 */
#include "Game/Debug/PlayerThemeGroupChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Player/PlayerThemeSystem.h"

namespace Kvar
{
    void PlayerThemeGroupChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        const bool isKnown =
            m_Context.playerThemes != nullptr && m_Context.playerThemes->OnFileChanged(info.GetFileName());
        m_Context.PostReloadLine(u"Player Themes", info.GetFileName(), isKnown);
    }
}
