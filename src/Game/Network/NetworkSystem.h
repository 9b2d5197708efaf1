#pragma once
// NetworkSystem: the game's one owner of its three network endpoints (the
// game client, the game server and the lobby service's client) and of the
// host migration. It implements the endpoints' callback interfaces and routes
// each event to the command system, the game setup (GameSetupEvents), the
// migration or the lobby screens; and it answers the game object
// (GameNetwork) and the command system (CommandNetwork).
//
// Everything runs on the main thread: Update pumps the socket system first,
// then polls the endpoints in a fixed order (game client, game server, lobby
// client), so every callback runs inside Update or inside a game-setup call
// that drives an endpoint directly.
//
// The game object owns one (Game::network) over its own services; tests
// build one per machine over theirs.
//
// g_Game.networkSystem and the command system point at the game's one unless
// a test installs its own. It reaches its game through NetworkGameServices
// (the game's is GameNetworkServices; tests give one per machine, so several
// machines run in one process) and hands the endpoints' events to the game
// setup through GameSetupEvents; the setup feeds the migration as its rules
// say.
//
// Host migration. The host's migration plan
// (UpdateGameServerMigrationCommand, id 5) names the successor and carries
// each player's join-secret digest; a successor serves on its announced port
// with the password its client joined with (memory only) and admits a rejoin
// only with the secret of the planned digest for an ID not connected. A
// migration the user cancels ends everything it opened: the successor shuts
// its server down and any reconnection under way is dropped, so each machine
// plays on alone with the other humans handed to the computer there, as when
// migration is off. After a cancel or a refused rejoin the lost host's
// player, already off the network and waiting for a disconnect command that
// now never comes, goes to the computer with the others.
// tests/Game/Network/NetworkSystemTest.cpp runs host, successor and client in
// process over 127.0.0.1.
//
// A game hosted through the lobby's relay has no game server: its host is the
// machine whose game client rides the lobby connection while it hosts (lobby
// connection types 3 and 4), and IsServerSetUp answers true there. The
// command system delivers that host's own messages at once and sends what
// goes to every machine through the relay (SendToProxy, the lobby's
// ProxyData), which never brings them back. The relay names no sender, so the
// host hears its players' data as CommandOrigin::RelayedClient and believes
// the header's sender only for a human slot held by another network player
// (CommandNetwork::GetRelayedPlayerOfSlot); anyone else's claim is dropped.
// Which relayed player sent a message is not known, so one relayed player's
// claim of another's slot cannot be told apart. Such a host plans no
// successor, so losing it hands the other humans to the computer on each
// machine, as when migration is off. Its own messages reach it at once while
// its players hear them through the relay, so it may run well ahead of them;
// and the relay ends the game for everyone once the host leaves. It learns
// that a player left only from the relay (ProxyPlayerDisconnected, handled as
// a game server's lost client): the headless host stays while any relayed
// human slot is held, as a direct host stays while its server has clients,
// and no headless player leaves with a scripted pause not yet resumed. A
// pause is a toggle, so two players' pauses that cross on the way to a host
// far ahead undo each other: the relayed game's test has its players pause
// far apart. tests/HeadlessPlayer (HeadlessRelayTest, HeadlessMigrationTest,
// helpers in HeadlessGameRun) plays such a game, a direct game that loses a
// client (HeadlessLeaveTest: killed, quitting through the script's "leave",
// killed while paused or on the setup screen), and a direct game whose host
// is killed, across processes: migrated, with migration off in the players'
// settings, and cancelled by a script step; a headless player whose running
// game lost its network says so ("alone T") and plays on to the end.

#include "Game/Network/CommandNetwork.h"
#include "Game/Network/GameBroadcastServer.h"
#include "Game/Network/GameClient.h"
#include "Game/Network/GameClientImpl.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Network/GameServer.h"
#include "Game/Network/GameServerImpl.h"
#include "Game/Network/GameServerMigration.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Network/OrvixClientImpl.h"

#include <cstdint>

namespace Kvar
{
    class GameSetupEvents;
    class HudChatLines;
    class NetworkGameServices;
    class OrvixLobbyScreens;

    class NetworkSystem final : public GameNetwork, public CommandNetwork
    {
    public:
        // A live host sends every player news of the others every few
        // seconds, paused or not; a client whose host sent nothing for this
        // long (its machine frozen, its connection stuck) loses it as it
        // loses a host whose connection closed.
        static constexpr float SILENT_HOST_SECONDS = 30.0f;

        explicit NetworkSystem(NetworkGameServices& game);
        ~NetworkSystem() override;
        NetworkSystem(const NetworkSystem&) = delete;
        NetworkSystem& operator=(const NetworkSystem&) = delete;

        // The game setup that hears the endpoints' events; NULL gives back
        // the neutral one.
        void SetGameSetup(GameSetupEvents* setup);
        GameSetupEvents& GetGameSetup() const { return *m_pGameSetup; }
        NetworkGameServices& GetGame() const { return m_Game; }
        // The lobby screens and the in-game chat that lobby chat reaches
        // (the lobby client's too); NULL gives back the neutral ones.
        void SetLobbyScreens(OrvixLobbyScreens* screens);
        void SetHudChat(HudChatLines* chat);
        HudChatLines& GetHudChat() const { return *m_pHudChat; }

        GameClient& GetGameClient() { return m_GameClient; }
        const GameClient& GetGameClient() const { return m_GameClient; }
        GameServer& GetGameServer() { return m_GameServer; }
        const GameServer& GetGameServer() const { return m_GameServer; }
        OrvixClient& GetOrvixClient() { return m_OrvixClient; }
        const OrvixClient& GetOrvixClient() const { return m_OrvixClient; }
        // The LAN discovery responder while this machine hosts on the LAN.
        GameBroadcastServer& GetBroadcastServer() { return m_BroadcastServer; }
        // What the game setup drives, as it asks for it.
        GameSetupNetwork& GetSetupNetwork() { return m_SetupNetwork; }
        GameServerMigration& GetMigration() { return m_Migration; }
        const GameServerMigration& GetMigration() const { return m_Migration; }

        // What the game setup drives. Hosting sets up the game server on the
        // port (its result only tells whether it listens) and connects this
        // machine's game client to it; the join request follows the client's
        // connection. Joining connects the game client to the host.
        bool HostGame(int port, const char16_t* gameName, const char16_t* password);
        void ConnectToHost(int port, uint32_t address);
        // The game client joins the host it is connected to.
        void JoinGame(const char16_t* gameName, const char16_t* password, const char16_t* playerName, int hostPort,
                      bool joinFlag, int themeIndex, int pictureIndex, int colorIndex);
        // The game client leaves its host; a hosting machine keeps serving.
        void LeaveGame();
        // Client and server both end; the migration starts over.
        void StopNetworkGame();

        // GameNetwork.
        void Update() override;
        void ShutDown() override;
        bool IsGameClientConnected() const override;
        bool IsGameClientDisconnected() const override;
        void CloseBroadcastSockets() override;
        void CloseLanResponder() override;
        void LeaveChatChannelForGame() override;
        void StopGame() override;
        void UpdateMigrationChecks() override;
        float GetPlayerLatency(int playerIndex) const override;
        bool IsPlayerMigrating(int playerIndex) const override;
        void DropStalledPlayer(int playerIndex) override;

        // CommandNetwork.
        bool IsProxyConnected() const override;
        bool IsClientConnected() const override;
        bool IsServerSetUp() const override;
        void SendToProxy(const uint8_t* bytes, int size) override;
        void SendToHost(const uint8_t* bytes, int size) override;
        void SendToAllClients(const uint8_t* bytes, int size) override;
        bool IsMigrating() const override;
        int GetLocalNetworkPlayerID() const override;
        int GetSlotOfNetworkPlayer(int networkPlayerID) const override;
        int GetRelayedPlayerOfSlot(int slotIndex) const override;
        GameServerMigration* GetHostMigration() override { return &m_Migration; }
        // The host's own server closes the connection; a relay's host asks
        // the relay to drop the player.
        void DisconnectClient(int networkPlayerID) override;

        // This machine hosts a game that the lobby's relay carries: no game
        // server, its game client on the lobby connection.
        bool IsRelayHost() const;

    private:
        // Every running step of a client: a host silent past
        // SILENT_HOST_SECONDS is dropped.
        void WatchHost();
        void NoteHostHeard();

        class CustomGameClientImpl final : public GameClientImpl
        {
        public:
            explicit CustomGameClientImpl(NetworkSystem& owner) : m_Owner(owner) {}
            void OnConnected() override;
            void OnDisconnected(SocketError error) override;
            void OnQueryGameInfoReceived() override;
            void OnJoinGameResult(JoinGameResult result) override;
            void OnReceiveCommandData(const void* data, int size) override;

        private:
            NetworkSystem& m_Owner;
        };

        class CustomGameServerImpl final : public GameServerImpl
        {
        public:
            explicit CustomGameServerImpl(NetworkSystem& owner) : m_Owner(owner) {}
            void OnShutdown() override;
            void OnJoinRequest(Socket* socket, const char16_t* playerName, bool joinFlag, bool* accept) override;
            void CanPlayerRejoin(Socket* socket, int playerId, const JoinSecret& secret, bool* accept) override;
            void OnReceiveCommandData(int playerId, const void* data, int size) override;
            void OnPlayerJoined(int playerId, const char16_t* playerName, bool joinFlag, int themeIndex,
                                int pictureIndex, int colorIndex) override;
            void OnPlayerDisconnected(int playerId) override;

        private:
            NetworkSystem& m_Owner;
        };

        class CustomOrvixClientImpl final : public OrvixClientImpl
        {
        public:
            explicit CustomOrvixClientImpl(NetworkSystem& owner) : m_Owner(owner) {}
            void OnConnecting(int port, uint32_t address) override;
            void OnConnected() override;
            void OnDisconnected(SocketError error, const char16_t* text) override;
            void OnInvalidVersion() override;
            void OnLoginSent(const char16_t* accountName) override;
            void OnLoginResponse(int result) override;
            void OnCharacterListChanged() override;
            void OnAddCharacterResponse(int result) override;
            void OnSelectedCharacterChanged() override;
            void OnFriendListChanged() override;
            void OnAddFriendResponse(int result) override;
            void OnSetupMatchedGameServer(int value) override;
            void OnWaitForMatchedGameServer(int value) override;
            void OnMatchedGameResult(int value) override;
            void OnFindMatchedGameCancelled() override;
            void OnChatChannelJoined(const char16_t* channel) override;
            void OnChatChannelLeft(const char16_t* channel) override;
            void OnChatChannelPlayerListChanged(const char16_t* playerName, bool added) override;
            void OnChatMessage(const char16_t* sender, const char16_t* text, int kind) override;
            void OnCustomGameCancelled() override;
            void OnCustomGameListChanged() override;
            void OnCustomGameInfoChanged(int index) override;
            void OnCreateCustomGameResponse(int result, bool flag) override;
            void OnJoinCustomGameResponse(int result, bool flag) override;
            void OnConnectToGameHost(const char16_t* text, bool viaLobbyServer, int publicPort, uint32_t publicAddress,
                                     int privatePort, uint32_t privateAddress) override;
            int GetGameHostTestPort() override;
            void OnPlayerInfo(const OrvixPlayerInfo& info) override;
            void OnPlayerStatus(const OrvixPlayerInfo& previous, const OrvixPlayerInfo& current, bool flag) override;
            void OnHostGameRequest(bool* accept, int requestId, const char16_t* text, bool flag, int value1,
                                   int value2, int value3) override;
            void OnHostGameResult(int value1, const char16_t* text, int value2) override;
            void OnProxyData(const void* data, int size) override;
            void OnProxyDisconnected() override;
            void OnProxyPlayerDisconnected(int playerId) override;

        private:
            NetworkSystem& m_Owner;
        };

        class SetupNetworkImpl final : public GameSetupNetwork
        {
        public:
            explicit SetupNetworkImpl(NetworkSystem& owner) : m_Owner(owner) {}
            GameClient* GetGameClient() override { return &m_Owner.m_GameClient; }
            GameServer* GetGameServer() override { return &m_Owner.m_GameServer; }
            OrvixClient* GetOrvixClient() override { return &m_Owner.m_OrvixClient; }
            GameBroadcastServer* GetBroadcastServer() override { return &m_Owner.m_BroadcastServer; }
            void OnGameClientConnected() override;
            void OnGameClientDisconnected(SocketError error) override;
            void OnMigrationConnectFailed(JoinGameResult result) override;
            void UpdateAndBroadcastMigration() override;
            int GetMigrationSuccessor() const override;
            void ResetMigration() override;

        private:
            NetworkSystem& m_Owner;
        };

        NetworkGameServices& m_Game;
        GameSetupEvents* m_pGameSetup;
        OrvixLobbyScreens* m_pLobbyScreens;
        HudChatLines* m_pHudChat;
        CustomGameClientImpl m_GameClientImpl{*this};
        CustomGameServerImpl m_GameServerImpl{*this};
        CustomOrvixClientImpl m_OrvixClientImpl{*this};
        GameClient m_GameClient{&m_GameClientImpl};
        GameServer m_GameServer{&m_GameServerImpl};
        OrvixClient m_OrvixClient{&m_OrvixClientImpl};
        GameServerMigration m_Migration{*this};
        GameBroadcastServer m_BroadcastServer;
        SetupNetworkImpl m_SetupNetwork{*this};
        bool m_IsWatchingHost = false;
        float m_HostHeardTime = 0.0f;
    };
}
