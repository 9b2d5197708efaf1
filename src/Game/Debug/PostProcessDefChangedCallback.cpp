#include "Game/Debug/PostProcessDefChangedCallback.h"

namespace Kvar
{
    void PostProcessDefChangedCallback::OnFileChanged(const WatchedFileInfo& /*info*/)
    {
        // Neutral until V3: no post-process pass to reload, so no line.
    }
}
