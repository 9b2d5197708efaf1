#include "Game/Core/GalaxyGameOptions.h"

#include "Game/Core/GameLoadingSystem.h"

namespace Kvar
{
    void GalaxyGameOptions::StopLoadScreen()
    {
        // A networked game's start-game command has stopped it already.
        if (g_GameLoadingSystem.IsStarted())
        {
            g_GameLoadingSystem.Stop();
        }
    }
}
