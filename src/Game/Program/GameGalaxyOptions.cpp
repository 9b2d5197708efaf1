#include "Game/Program/GameGalaxyOptions.h"

#include "Game/Program/GameLoadingSystem.h"

namespace Kvar
{
    void GameGalaxyOptions::StopLoadScreen()
    {
        // A networked game's start-game command has stopped it already.
        if (g_GameLoadingSystem.IsStarted())
        {
            g_GameLoadingSystem.Stop();
        }
    }

    bool GameGalaxyOptions::IsLoadScreenShown() const
    {
        return g_GameLoadingSystem.IsStarted();
    }
}
