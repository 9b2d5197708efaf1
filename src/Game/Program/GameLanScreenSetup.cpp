/*
 * Gives the LAN screens their answers and carries out their orders through the game setup and
 * whatever client and server its network holds at that moment. Client and Server fetch the
 * pointers anew on each call and may return null, in which case the queries answer false and the
 * disconnecting calls skip that side. Chat takes another path, as a command through the command
 * system.
 */
#include "Game/Program/GameLanScreenSetup.h"

#include "Game/Network/CommandSystem.h"
#include "Game/Network/GameClient.h"
#include "Game/Network/GameServer.h"
#include "Game/Network/LobbySetupCommands.h"
#include "Game/Program/GameSetup.h"

namespace Kvar
{
    GameClient* GameLanScreenSetup::Client() const { return m_Setup.GetNetwork().GetGameClient(); }

    GameServer* GameLanScreenSetup::Server() const { return m_Setup.GetNetwork().GetGameServer(); }

    // A client in any state but Disconnected counts, so one that is still connecting gives true
    // here while IsClientConnected gives false.
    bool GameLanScreenSetup::IsBusy() const
    {
        const GameClient* client = Client();
        const GameServer* server = Server();
        return (client != nullptr && client->GetConnectStatus() != ClientConnectStatus::Disconnected) ||
               (server != nullptr && server->IsSetup());
    }

    bool GameLanScreenSetup::IsClientConnected() const
    {
        const GameClient* client = Client();
        return client != nullptr && client->GetConnectStatus() == ClientConnectStatus::Connected;
    }

    void GameLanScreenSetup::HostGame(const GalaxySetup& galaxy, const PlayerSetup& players, const char16_t* password,
                                      const char16_t* gameName, bool savedGame)
    {
        // savedGame only selects the connection type. The last argument, which the lobby screens
        // fill with their lobby server choice, is always false for a LAN game.
        m_Setup.HostGame(galaxy, players, password, gameName,
                         savedGame ? GameConnectionType::LANHostSavedGame : GameConnectionType::LANHostNewGame, true,
                         false);
    }

    void GameLanScreenSetup::ConnectToHost(uint32_t address, int port)
    {
        m_Setup.ConnectToLanHost(address, port);
    }

    // Also false while no query answer is held, so false alone does not prove that the host needs
    // no password.
    bool GameLanScreenSetup::DoesHostAskPassword() const
    {
        const GameClient* client = Client();
        return client != nullptr && client->HasQueryGameInfo() && client->GetQueryGameInfo().hasPassword;
    }

    void GameLanScreenSetup::JoinGameServer(const char16_t* password) { m_Setup.JoinGameServer(u"", password, true); }

    void GameLanScreenSetup::DisconnectClient()
    {
        if (GameClient* client = Client())
        {
            client->Disconnect();
        }
    }

    void GameLanScreenSetup::EndConnections()
    {
        // The local client disconnects before the server is shut down, so a hosting machine does
        // not close the server under its own connected client.
        DisconnectClient();
        if (GameServer* server = Server())
        {
            server->Shutdown();
        }
    }

    void GameLanScreenSetup::LeaveGame() { m_Setup.LeaveGame(); }

    void GameLanScreenSetup::SendLobbyChatLine(const char16_t* text, int slotIndex)
    {
        LobbyChatMessageCommand command(text, slotIndex);
        // Before the game the command system knows no local player to stamp:
        // the line goes as its slot's. The host replaces a client's claim by
        // the slot its connection holds, and its own line would otherwise go
        // out as the system's, which no machine shows.
        m_Commands.SendCommand(command, slotIndex);
    }
}
