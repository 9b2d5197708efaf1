#include "Game/Debug/SkyboxChangedCallback.h"

namespace Kvar
{
    void SkyboxChangedCallback::OnFileChanged(const WatchedFileInfo& /*info*/)
    {
        // Neutral until V3: no skybox renderer to reload, so no line.
    }
}
