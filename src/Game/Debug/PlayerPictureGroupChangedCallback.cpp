/*
 * Lets the picture system reload the group that matches the changed path. The posted flag is false
 * when there is no picture system or it does not know the file.
 */
#include "Game/Debug/PlayerPictureGroupChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Player/PlayerPictureSystem.h"

namespace Kvar
{
    void PlayerPictureGroupChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        const bool isKnown =
            m_Context.playerPictures != nullptr && m_Context.playerPictures->OnFileChanged(info.GetFileName());
        m_Context.PostReloadLine(u"Player Pictures", info.GetFileName(), isKnown);
    }
}
