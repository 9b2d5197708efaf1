#pragma once
// The game being prepared on this machine, and the decisions that lead from
// the front end to a running game and back: hosting or joining a networked
// game (directly, on the local network, or carried by the lobby service), the
// join request to the game server, the start (a StartGameCommand), leaving a
// game before its start, stopping and quitting a running one, the reactions
// to the game client's, game server's and lobby client's events that the
// network system hands on, and the lobby service's result codes as message
// windows (g_MessageWindow, window style 17 unless said otherwise).
//
// While a game is hosted or joined the setup's slots travel on the lobby
// setup commands: the setup installs itself as the command system's
// LobbySetup and gives its player setup a NetworkPlayerSetupTransport; once
// the game is left or stopped the player setup takes the program's local
// transport again.
//
// The password of a game being hosted is kept only until the join request
// that used it has gone out; it is never shown or logged.
//
// Every operation runs on the main thread. A failed assertion is reported
// and the operation goes on.

#include "Engine/Network/SocketError.h"
#include "Engine/String/FixedString.h"
#include "Game/Core/GameConnectionType.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/GamePackets.h"
#include "Game/Network/LobbySetup.h"
#include "Game/Player/PlayerSetup.h"

#include <cstdint>

namespace Kvar
{
    class Game;
    class NetworkSystem;
    struct OrvixCustomGameInfo;
    struct OrvixStatisticsBlock;

    class GameSetup final : public LobbySetup
    {
    public:
        // Front-end screen indices the setup changes to.
        enum Screen
        {
            SinglePlayerSetup = 4,
            SinglePlayerGameLobby = 5,
            MultiPlayerSetup = 6,
            MultiPlayerGameLobby = 7,
            OrvixLogin = 9,
            OrvixLobby = 10,
            OrvixGameLobby = 11,
        };

        explicit GameSetup(Game& game);
        ~GameSetup() override;
        GameSetup(const GameSetup&) = delete;
        GameSetup& operator=(const GameSetup&) = delete;

        // Not owned; NULL: no network (every network step is skipped).
        void SetNetworkSystem(NetworkSystem* network) { m_pNetwork = network; }
        NetworkSystem* GetNetworkSystem() const { return m_pNetwork; }

        // The game's start-up step: the profile's theme, picture and colour
        // settings still -1 get a value each, saved at once.
        void StartUp();

        void OpenSinglePlayerGameLobby(const GalaxySetup& galaxy, const PlayerSetup& players);
        void HostGame(const GalaxySetup& galaxy, const PlayerSetup& players, const char16_t* password,
                      const char16_t* gameName, GameConnectionType type, bool startLanResponder,
                      bool viaLobbyServer);
        void ConnectToGameHost(const char16_t* text, bool viaLobbyServer, int publicPort, uint32_t publicAddress,
                               int privatePort, uint32_t privateAddress);
        void JoinGameServer(const char16_t* gameName, const char16_t* password, bool joinFlag);
        void LeaveGame();

        bool CanSetupOrvixCustomGame() const;
        void SetupOrvixCustomGame(const OrvixCustomGameInfo& info, int id);
        bool GetHostGameOnProxyServer() const;

        void SetupAndStartGame(const GalaxySetup& galaxy, const PlayerSetup& players);
        void StartGame();
        void LeaveChatChannelForGame();
        void StopGame();
        void QuitGame();
        void ReturnToFrontEnd(int screen);
        void BuildLocalPlayerStats(OrvixStatisticsBlock& out) const;
        void SetGalaxyCreationInfo(const GalaxySetup& galaxy, uint32_t scenarioFileChecksum);

        // The network system's events.
        void OnGameClientConnected(const char16_t* text);
        void OnGameClientDisconnected(SocketError error);
        void OnJoinGameResult(JoinGameResult result, const char16_t* gameName);
        void AcceptJoinRequest(const char16_t* name, bool joinFlag, bool* accept) const;
        void OnPlayerJoined(int playerId, const char16_t* name, bool joinFlag, int themeIndex, int pictureIndex,
                            int colorIndex);
        void GameServer_OnPlayerDisconnected(int playerId);

        // The lobby service's results.
        void OnOrvixLoginResponse(int result);
        void OnOrvixAddCharacterResponse(int result);
        void OnOrvixAddFriendResult(int result);
        void OnOrvixDisconnected();
        void OnOrvixCreateCustomGameResponse(int result, bool viaLobbyServer);
        void OnOrvixJoinCustomGameFailed(int result);

        const char16_t* GetLocalPlayerName() const;

        // LobbySetup: what the lobby setup commands change on this machine.
        PlayerSetup& GetPlayerSetup() override { return playerSetup; }
        GalaxySetup& GetGalaxySetup() override { return galaxySetup; }
        void DisconnectFromHost() override;
        void OnGalaxySetupChanged() override;
        void AddLobbyChatLine(const char16_t* line) override;

        GameConnectionType GetConnectionType() const { return m_ConnectionType; }
        void SetConnectionType(GameConnectionType type) { m_ConnectionType = type; }
        int GetPendingOrvixCustomGameId() const { return m_PendingOrvixCustomGameId; }
        const char16_t* GetLobbyChatChannel() const { return m_LobbyChatChannel.Get(); }
        // The network system keeps the lobby server's answers here.
        void SetOrvixVersionInvalid(bool invalid) { m_IsOrvixVersionInvalid = invalid; }
        void SetJoinFlag(bool joinFlag) { m_JoinFlag = joinFlag; }

        GalaxySetup galaxySetup;
        PlayerSetup playerSetup;

    private:
        Game& m_Game;
        NetworkSystem* m_pNetwork = nullptr;
        GameConnectionType m_ConnectionType = GameConnectionType::None;
        FixedString<256> m_Password;
        bool m_IsOrvixVersionInvalid = false;
        bool m_JoinFlag = false;
        int m_PendingOrvixCustomGameId = -1;
        FixedString<256> m_LobbyChatChannel;
    };
}
