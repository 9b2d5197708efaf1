#pragma once
// The game object's answers to its network system (NetworkGameServices).

#include "Game/Network/NetworkGameServices.h"

namespace Kvar
{
    class Game;

    class GameNetworkServices final : public NetworkGameServices
    {
    public:
        explicit GameNetworkServices(Game& game) : m_Game(game) {}

        CommandSystem& GetCommandSystem() override;
        bool IsSimulationRunning() const override;
        Galaxy* GetRunningGalaxy() override;
        // The HUD's escape menu on its network page.
        void ShowNetworkPage() override;
        const IgnoreSystem& GetIgnoreSystem() const override;
        int GetServerTicksQueued() const override;

    private:
        Game& m_Game;
    };
}
