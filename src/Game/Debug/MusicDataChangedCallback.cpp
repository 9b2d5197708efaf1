/*
 * Has the music system load its data again, then posts the "Game Music" line with the changed
 * file's name.
 */
#include "Game/Debug/MusicDataChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Engine/Sound/MusicSystem.h"
#include "Game/Debug/HotReloadContext.h"

namespace Kvar
{
    void MusicDataChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        g_MusicSystem.Load();
        m_Context.PostReloadLine(u"Game Music", info.GetFileName(), true);
    }
}
