#pragma once
// What the game object answers the debug menu's entries while it is started
// up: its galaxy once a game is created, whether the game is played over
// the network, its single steps and the load screen's developer step.

#include "Game/Debug/DebugMenuGame.h"

namespace Kvar
{
    class Game;

    class GameDebugMenuAnswers final : public DebugMenuGame
    {
    public:
        explicit GameDebugMenuAnswers(Game& game)
            : m_Game(game)
        {
        }

        Galaxy* GetRunningGalaxy() const override;
        bool IsNetworkGame() const override;
        void RequestSingleStep() override;
        void ForceShowLoadScreenStep() override;
        void RefreshInterfaceForNewRace() override;

    private:
        Game& m_Game;
    };
}
