#pragma once
// The game object's answers to its galaxy's option questions: the galaxy
// neutral ones, and the load screen (g_GameLoadingSystem, when it is up)
// taken down at the first tick after the start-game command. Installed by
// the game object on its galaxy (Galaxy::SetGameOptions).

#include "Game/Core/GalaxyGameOptions.h"

namespace Kvar
{
    class GameGalaxyOptions final : public GalaxyGameOptions
    {
    public:
        void StopLoadScreen() override;
        bool IsLoadScreenShown() const override;
    };
}
