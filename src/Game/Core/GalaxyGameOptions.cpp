/*
 * Hands out the global constants object itself, not a copy, or null while unstarted.
 */
#include "Game/Core/GalaxyGameOptions.h"

#include "Game/Core/GameplayConstantsSystem.h"

namespace Kvar
{
    const GameplayConstants* GalaxyGameOptions::GetGameplayConstants() const
    {
        return g_GameplayConstantsSystem.IsStartedUp() ? &g_GameplayConstantsSystem : nullptr;
    }
}
