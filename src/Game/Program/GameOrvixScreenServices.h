#pragma once
// The game as the login and lobby screens see it (OrvixScreenServices).

#include "Game/Window/Screens/OrvixScreenServices.h"

namespace Kvar
{
    class Game;

    class GameOrvixScreenServices final : public OrvixScreenServices
    {
    public:
        explicit GameOrvixScreenServices(Game& game) : m_Game(game) {}

        OrvixClient* GetLobbyClient() const override;
        IgnoreSystem& GetIgnoreSystem() const override;
        void MarkUserDisconnect() override;
        void StopGameServerAndClient() override;

    private:
        Game& m_Game;
    };
}
