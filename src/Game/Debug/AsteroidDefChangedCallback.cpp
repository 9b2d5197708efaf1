#include "Game/Debug/AsteroidDefChangedCallback.h"

namespace Kvar
{
    void AsteroidDefChangedCallback::OnFileChanged(const WatchedFileInfo& /*info*/)
    {
        // Neutral until V4: no asteroid fields to reload (their templates, mesh and texture groups), so no line.
    }
}
