#include "Game/Debug/FarStarChangedCallback.h"

namespace Kvar
{
    void FarStarChangedCallback::OnFileChanged(const WatchedFileInfo& /*info*/)
    {
        // Neutral until V4: no far stars to reload, so no line.
    }
}
