/*
 * Passes the lobby screens' requests on to the game setup, and the reading of save headers to the
 * save system. It keeps no setup of its own: the player and galaxy setups are handed out as
 * references obtained from the game setup, so a screen that changes them works on those objects
 * and not on a copy.
 */
#include "Game/Program/GameLobbyScreenSetup.h"

#include "Game/Program/GameSaveSystem.h"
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

    bool GameLobbyScreenSetup::CanSetupOrvixCustomGame() const { return m_Setup.CanSetupOrvixCustomGame(); }

    void GameLobbyScreenSetup::SetupOrvixCustomGame(const OrvixCustomGameInfo& info, int kind)
    {
        m_Setup.SetupOrvixCustomGame(info, kind);
    }

    bool GameLobbyScreenSetup::GetHostGameOnProxyServer() const { return m_Setup.GetHostGameOnProxyServer(); }

    void GameLobbyScreenSetup::HostOrvixGame(const GalaxySetup& galaxy, const PlayerSetup& players,
                                             const char16_t* password, const char16_t* gameName, int kind,
                                             bool viaLobbyServer)
    {
        // Any kind other than SavedGame is hosted as a new game.
        const GameConnectionType type =
            kind == SavedGame ? GameConnectionType::OrvixHostSavedGame : GameConnectionType::OrvixHostNewGame;
        m_Setup.HostGame(galaxy, players, password, gameName, type, false, viaLobbyServer);
    }

    bool GameLobbyScreenSetup::ReadSavedGamePlayerSetup(int saveType, const char16_t* fileName, PlayerSetup& header)
    {
        // The type arrives as a plain integer, so its range is checked before the cast to the
        // enum; EnumSize itself is refused. When this test fails, header is left untouched.
        if (saveType < 0 || saveType >= GameSaveType::EnumSize || fileName == nullptr)
        {
            return false;
        }
        return m_Saves.ReadSaveHeader(GameSaveType::Enum(saveType), fileName, header);
    }

    void GameLobbyScreenSetup::LeaveGame() { m_Setup.LeaveGame(); }
}
