#pragma once
// The game setup as the lobby screens see it (LobbyScreenSetup).

#include "Game/Program/GameSetupPanelServices.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"

namespace Kvar
{
    class GameSetup;

    class GameLobbyScreenSetup final : public LobbyScreenSetup
    {
    public:
        explicit GameLobbyScreenSetup(GameSetup& setup) : m_Setup(setup), m_PanelServices(setup) {}

        PlayerSetup& GetPlayerSetup() override;
        GalaxySetup& GetGalaxySetup() override;
        const SetupPanelServices& GetPanelServices() const override { return m_PanelServices; }
        void StartGame() override;
        void OpenSinglePlayerGameLobby(const GalaxySetup& galaxy, const PlayerSetup& players) override;
        void SetupAndStartGame(const GalaxySetup& galaxy, const PlayerSetup& players) override;

    private:
        GameSetup& m_Setup;
        GameSetupPanelServices m_PanelServices;
    };
}
