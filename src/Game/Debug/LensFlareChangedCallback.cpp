#include "Game/Debug/LensFlareChangedCallback.h"

namespace Kvar
{
    void LensFlareChangedCallback::OnFileChanged(const WatchedFileInfo& /*info*/)
    {
        // Neutral until V4: no lens flare to reload, so no line.
    }
}
