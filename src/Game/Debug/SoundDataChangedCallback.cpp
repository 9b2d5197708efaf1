/*
 * Reloads the sound system as a whole and then posts the reload line; the changed file's name
 * serves only that message.
 */
#include "Game/Debug/SoundDataChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Engine/Sound/SoundSystem.h"
#include "Game/Debug/HotReloadContext.h"

namespace Kvar
{
    void SoundDataChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        g_SoundSystem.Reload();
        m_Context.PostReloadLine(u"Sound Data", info.GetFileName(), true);
    }
}
