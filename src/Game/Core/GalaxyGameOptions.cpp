#include "Game/Core/GalaxyGameOptions.h"

#include "Game/Core/GameLoadingSystem.h"
#include "Game/Core/GameplayConstantsSystem.h"

namespace Kvar
{
    const GameplayConstants* GalaxyGameOptions::GetGameplayConstants() const
    {
        return g_GameplayConstantsSystem.IsStartedUp() ? &g_GameplayConstantsSystem : nullptr;
    }

    void GalaxyGameOptions::StopLoadScreen()
    {
        // A networked game's start-game command has stopped it already.
        if (g_GameLoadingSystem.IsStarted())
        {
            g_GameLoadingSystem.Stop();
        }
    }
}
