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
// that used it has gone out (then wiped); it is never shown or logged.
//
// Quitting ends the game and may release it. A tutorial's last step asks
// for that from inside a tick, where the galaxy cannot go away under the
// tick's later steps, so RequestQuitGame only marks it and the game object
// runs it after the frame's simulation steps (RunRequestedQuit).
//
// Every operation runs on the main thread. A failed assertion is reported
// and the operation goes on.
//
// The game's one is g_Game.gameSetup. It reaches the client, server, lobby
// client, LAN responder and migration through GameSetupNetwork (the network
// system implements it) and hears the network system's events as its
// GameSetupEvents. The networked player setup talks over GameSetupTransport
// (messages in g_MessageWindow, leaving through the setup, the lobby status
// to the lobby client).
//
// Tests: tests/Game/Core/GameSetupTest.cpp (a real game server and client on
// 127.0.0.1 stand in for the network system's routings). The
// PlayerSetupNetworkTest scenarios run over both transports
// (tests/Support/CommandSetupNetwork wires a LoopbackSetupNetwork's machines
// through real command systems in the bit stream).

#include "Engine/Network/SocketError.h"
#include "Engine/String/FixedString.h"
#include "Game/Core/GameConnectionType.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/GamePackets.h"
#include "Game/Network/GameSetupEvents.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Network/LobbySetup.h"
#include "Game/Network/NetworkPlayerSetupTransport.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Program/GameSetupTransport.h"

#include <cstdint>

namespace Kvar
{
    class Game;
    struct OrvixCustomGameInfo;
    struct OrvixStatisticsBlock;

    class GameSetup final : public LobbySetup, public GameSetupEvents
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
        // The message window's style, unless said otherwise.
        static constexpr int MESSAGE_STYLE = 17;

        explicit GameSetup(Game& game);
        ~GameSetup() override;
        GameSetup(const GameSetup&) = delete;
        GameSetup& operator=(const GameSetup&) = delete;

        // Not owned; NULL puts the neutral one (no network) back.
        void SetNetwork(GameSetupNetwork* network);
        GameSetupNetwork& GetNetwork() const { return *m_pNetwork; }

        // The game's start-up step: the profile's theme, picture and colour
        // settings still -1 get a value each, saved at once.
        void StartUp();

        void OpenSinglePlayerGameLobby(const GalaxySetup& galaxy, const PlayerSetup& players);
        void HostGame(const GalaxySetup& galaxy, const PlayerSetup& players, const char16_t* password,
                      const char16_t* gameName, GameConnectionType type, bool startLanResponder,
                      bool viaLobbyServer);
        void ConnectToGameHost(const char16_t* text, bool viaLobbyServer, int publicPort, uint32_t publicAddress,
                               int privatePort, uint32_t privateAddress) override;
        void JoinGameServer(const char16_t* gameName, const char16_t* password, bool joinFlag);
        // The LAN join page's connection to a host by address and port.
        void ConnectToLanHost(uint32_t address, int port);
        void LeaveGame();

        bool CanSetupOrvixCustomGame() const;
        void SetupOrvixCustomGame(const OrvixCustomGameInfo& info, int id);
        bool GetHostGameOnProxyServer() const;
        // The next lobby disconnection is the user's own (a logout, a closed
        // screen, a refused login): it changes no screen and shows no
        // message. Its handling clears the mark.
        void MarkOrvixUserDisconnect() { m_IsOrvixUserDisconnect = true; }
        bool IsOrvixUserDisconnect() const { return m_IsOrvixUserDisconnect; }
        // Shuts a hosted game server down and disconnects the game client.
        void StopGameServerAndClient();

        void SetupAndStartGame(const GalaxySetup& galaxy, const PlayerSetup& players);
        void StartGame();
        void LeaveChatChannelForGame() override;
        void StopGame() override;
        void QuitGame();
        // Marks a quit for the end of the frame's simulation steps.
        void RequestQuitGame() { m_IsQuitRequested = true; }
        bool IsQuitRequested() const { return m_IsQuitRequested; }
        void RunRequestedQuit();
        // A start-game command whose game built no galaxy (a scenario, saved
        // game or record that did not read, reported by its reader): the game
        // is given up at the start of the next frame, before any tick, as the
        // command may still be on its way through the network:
        // RunFailedStart releases it (its server and client with it), goes
        // back to the setup screen the game came from and says so in a
        // message window. HasStartFailed answers for the last start-game
        // command (OnGameStarting clears it). A start fails here too when
        // another machine's load failed: GetFailedStartSlot names that
        // player's slot (-1 when the failure was this machine's own).
        void OnGameStarting()
        {
            m_IsStartFailurePending = m_HasStartFailed = false;
            m_FailedStartSlot = -1;
        }
        void OnGameStartFailed(int failedSlot = -1)
        {
            m_IsStartFailurePending = m_HasStartFailed = true;
            m_FailedStartSlot = failedSlot;
            m_FailedStartSince = -1.0f;
        }
        // A host whose own load failed keeps its connections until its
        // players have left on its word, at most FAILED_START_WAIT_SECONDS:
        // closing at once could cut the word off unread.
        void RunFailedStart();
        bool HasStartFailed() const { return m_HasStartFailed; }
        bool IsStartFailurePending() const { return m_IsStartFailurePending; }
        int GetFailedStartSlot() const { return m_FailedStartSlot; }
        void ReturnToFrontEnd(int screen);
        void BuildLocalPlayerStats(OrvixStatisticsBlock& out) const;

        // GameSetupEvents: the network system's events.
        void OnGameClientConnected(const char16_t* text) override;
        void OnGameClientDisconnected(SocketError error) override;
        void OnJoinGameResult(JoinGameResult result, const char16_t* gameName) override;
        // The host's game information reaches the LAN join page.
        void OnQueryGameInfoReceived() override;
        void AcceptJoinRequest(const char16_t* name, bool joinFlag, bool* accept) override;
        void OnPlayerJoined(int playerId, const char16_t* name, bool joinFlag, int themeIndex, int pictureIndex,
                            int colorIndex) override;
        void GameServer_OnPlayerDisconnected(int playerId) override;

        // The lobby service's results.
        void OnOrvixLoginResponse(int result) override;
        void OnOrvixAddCharacterResponse(int result) override;
        void OnOrvixAddFriendResult(int result) override;
        void OnOrvixDisconnected() override;
        void OnOrvixCreateCustomGameResponse(int result, bool viaLobbyServer) override;
        void OnOrvixJoinCustomGameFailed(int result) override;
        // Its message is the network system's; the lost connection that
        // follows shows no other.
        void OnOrvixInvalidVersion() override { m_IsOrvixVersionInvalid = true; }
        // The lobby server's flag for the next join through the lobby.
        void SetJoinFlag(bool joinFlag) override { m_JoinFlag = joinFlag; }

        // The setup while a game is hosted or joined.
        PlayerSetup* GetLobbyPlayerSetup() override
        {
            return m_ConnectionType != GameConnectionType::None ? &playerSetup : nullptr;
        }
        int GetConnectionType() const override { return int(m_ConnectionType); }
        // A running game, and a program that ends, answer no LAN queries.
        void CloseLanResponder() override;
        void CloseBroadcastSockets() override { CloseLanResponder(); }

        const char16_t* GetLocalPlayerName() const;

        // LobbySetup: what the lobby setup commands change on this machine
        // (the galaxy creation info's checks are the command's own).
        PlayerSetup& GetPlayerSetup() override { return playerSetup; }
        GalaxySetup& GetGalaxySetup() override { return galaxySetup; }
        void DisconnectFromHost() override;
        void OnGalaxySetupChanged() override;
        void AddLobbyChatLine(const char16_t* line) override;

        GameConnectionType GetGameConnectionType() const { return m_ConnectionType; }
        void SetConnectionType(GameConnectionType type) { m_ConnectionType = type; }
        int GetPendingOrvixCustomGameId() const { return m_PendingOrvixCustomGameId; }
        const char16_t* GetLobbyChatChannel() const { return m_LobbyChatChannel.Get(); }

        GalaxySetup galaxySetup;
        PlayerSetup playerSetup;

    private:
        GameClient* Client() const { return m_pNetwork->GetGameClient(); }
        GameServer* Server() const { return m_pNetwork->GetGameServer(); }
        OrvixClient* Lobby() const { return m_pNetwork->GetOrvixClient(); }
        bool IsClientConnected() const;
        // The setup's slots travel on the lobby setup commands, or stay on
        // this machine.
        void UseNetworkTransport();
        void UseLocalTransport();
        void TakeSetups(const GalaxySetup& galaxy, const PlayerSetup& players);
        void ForgetPassword();
        void DisconnectClient();
        void ShutDownServer();
        void JoinLobbyChatChannel(const char16_t* channel);
        void ShowMessage(const char16_t* titleKey, const char16_t* textKey, int style = MESSAGE_STYLE) const;

        Game& m_Game;
        GameSetupNetwork* m_pNetwork;
        GameSetupTransport m_MachineTransport;
        NetworkPlayerSetupTransport m_NetworkTransport;
        bool m_IsQuitRequested = false;
        bool m_IsStartFailurePending = false;
        bool m_HasStartFailed = false;
        int m_FailedStartSlot = -1;
        float m_FailedStartSince = -1.0f;
        static constexpr float FAILED_START_WAIT_SECONDS = 10.0f;
        bool m_IsLeaving = false;
        GameConnectionType m_ConnectionType = GameConnectionType::None;
        FixedString<256> m_Password;
        bool m_IsOrvixVersionInvalid = false;
        bool m_IsOrvixUserDisconnect = false;
        bool m_JoinFlag = false;
        int m_PendingOrvixCustomGameId = -1;
        FixedString<256> m_LobbyChatChannel;
    };
}
