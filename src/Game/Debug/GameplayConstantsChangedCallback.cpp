/*
 * Reads the gameplay constants again through the global system and posts to the chat whether that
 * worked, naming the changed file.
 */
#include "Game/Debug/GameplayConstantsChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Core/GameplayConstantsSystem.h"
#include "Game/Debug/HotReloadContext.h"

namespace Kvar
{
    void GameplayConstantsChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        const bool isRead = g_GameplayConstantsSystem.Load();
        m_Context.PostReloadLine(u"Gameplay Constants", info.GetFileName(), isRead);
    }
}
