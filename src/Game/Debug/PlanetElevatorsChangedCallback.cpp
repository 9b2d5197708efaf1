#include "Game/Debug/PlanetElevatorsChangedCallback.h"

namespace Kvar
{
    void PlanetElevatorsChangedCallback::OnFileChanged(const WatchedFileInfo& /*info*/)
    {
        // Neutral until V4: no planet elevators to reload, so no line.
    }
}
