/*
 * Passes the changed definition's path to the theme system and posts its answer. A missing theme
 * system skips the call and counts as not known.
 */
#include "Game/Debug/PlayerThemeDefChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Player/PlayerThemeSystem.h"

namespace Kvar
{
    void PlayerThemeDefChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        const bool isKnown =
            m_Context.playerThemes != nullptr && m_Context.playerThemes->OnFileChanged(info.GetFileName());
        m_Context.PostReloadLine(u"Player Themes Def", info.GetFileName(), isKnown);
    }
}
