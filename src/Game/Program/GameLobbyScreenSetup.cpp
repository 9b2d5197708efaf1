#include "Game/Program/GameLobbyScreenSetup.h"

#include "Game/Program/GameSetup.h"

namespace Kvar
{
    PlayerSetup& GameLobbyScreenSetup::GetPlayerSetup() { return m_Setup.GetPlayerSetup(); }

    GalaxySetup& GameLobbyScreenSetup::GetGalaxySetup() { return m_Setup.GetGalaxySetup(); }

    void GameLobbyScreenSetup::StartGame() { m_Setup.StartGame(); }

    void GameLobbyScreenSetup::OpenSinglePlayerGameLobby(const GalaxySetup& galaxy, const PlayerSetup& players)
    {
        m_Setup.OpenSinglePlayerGameLobby(galaxy, players);
    }

    void GameLobbyScreenSetup::SetupAndStartGame(const GalaxySetup& galaxy, const PlayerSetup& players)
    {
        m_Setup.SetupAndStartGame(galaxy, players);
    }
}
