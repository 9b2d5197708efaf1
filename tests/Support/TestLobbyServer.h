#pragma once
// A lobby server of our own for the lobby client's tests: it listens on
// 127.0.0.1 only (LoopbackSockets must be alive), on a port the system
// chooses and Start reads back, and speaks the online lobby protocol
// (Game/Network/OrvixPackets.h). It is pumped by the test like every socket
// owner (Update), so every wait is the test's bounded PumpUntil.
//
// What it does, per connection (a session, in accept order):
//   - Version 23 is answered with its ServerSettings; any other version with
//     InvalidVersion.
//   - Login: a known account with its password gets result 0 and then its
//     characters and friends, each as one batch (ops 0, ..., 0, 1); a wrong
//     password or an unknown account gets result 1. Every other request
//     but Version and Ping answers is ignored before a login.
//   - Characters (at most 10 per account): add (result 0, or 1 when full or
//     taken), remove, select (one of the account's own only). Friends: add
//     (result 0) and remove.
//   - Channels: joining leaves the old one (ChatChannelLeft to the player,
//     op 2 to those who stay); the joiner gets ChatChannelJoined and the
//     channel's players as one batch, the others op 1. A chat message with no
//     target goes to the sender's channel; with a target, to that character.
//   - Custom games: created by name (result 1 when the name is taken; the
//     response's flag is the host's hostOnProxyServer), listed as a clear
//     (op 2) then one batch, never with their password (a protected game
//     carries "*" in its place); joined with the
//     right password (result 0, then ConnectToGameHost naming the host's
//     address and port, or the relay when the host hosts on the server);
//     a wrong password is result 2, an unknown game 1. A host's status
//     change is sent to every other logged-in session as CustomGameInfo. A
//     host that quits cancels its game for the players who joined it.
//   - The relay (ProxyData) between a relayed game's host and its players:
//     ProxyJoinGame asks the host (HostGameRequest with the player's name,
//     join flag and three indices; its request id is the player id the game
//     will know the player by: 1 for the host joining its own game, 2 upward
//     for the others); the host's HostGameResponse, accepted only from the
//     host the request went to, answers the player (HostGameResult: that
//     player id, the game name, the result). From then on data from the host
//     goes to each of its admitted players (never back to the host) and data
//     from a player goes to its host only, bytes unchanged; what the host
//     sent while a request was open follows an accepting answer. The host's ProxyDisconnectPlayer or the end of a player's
//     connection drops the player (ProxyDisconnected to the player,
//     ProxyPlayerDisconnected to the host); the end of the host's connection
//     drops every player.
//   - RequestPlayerInfo answers the character's PlayerInfo (its channel,
//     game and latency); RequestGameHostTest answers StartGameHostTest; the
//     client's GameHostTestReady makes the server connect to the client's
//     address at that port, and GameHostTestResult follows once the client
//     closed that connection (or it failed).
//   - Ping sends Ping {value}; PingResponse values are recorded.
// Every packet a session sent is recorded (ids and bytes), and a short or
// inconsistent packet is recorded as dropped and otherwise ignored.

#include "Engine/Network/Client.h"
#include "Engine/Network/Server.h"
#include "Game/Network/OrvixPackets.h"

#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestLobbyServer : public Server
    {
    public:
        struct Account
        {
            std::u16string name;
            std::u16string password;
            std::vector<std::u16string> characters;
            std::vector<std::u16string> friends;
            std::u16string email;
        };

        struct ReceivedPacket
        {
            int session;
            int id;
            std::vector<uint8_t> bytes;
        };

        TestLobbyServer();
        ~TestLobbyServer() override;

        // Listens on 127.0.0.1 at a port the system chooses; 0 on failure.
        int Start();
        // Points "OrvixServerAddress" and "OrvixServerPort" at this server.
        void PointSettingsHere() const;

        void AddAccount(const Account& account);
        // A custom game as the lobby tests' hosts create it: port 6112, the
        // scenario "Ring", one human and three open slots.
        static OrvixCustomGameInfo ListedGame(const char16_t* name, const char16_t* password);
        const Account* FindAccount(const std::u16string& name) const;
        void SetServerSettings(const OrvixPackets::ServerSettings& settings) { m_Settings = settings; }

        int GetSessionCount() const { return int(m_Sessions.size()); }
        // Sends a hand-made packet to a session (a scripted server message).
        void SendToSession(int session, const Packet& packet);
        void Ping(int session, float value);
        // Drops a session's connection.
        void DisconnectSession(int session);

        const std::vector<ReceivedPacket>& GetReceived() const { return m_Received; }
        std::vector<int> GetReceivedIds(int session) const;
        const ReceivedPacket* FindLastReceived(int id) const;
        int GetDroppedCount() const { return m_DroppedCount; }
        const std::vector<float>& GetPingAnswers() const { return m_PingAnswers; }
        // Connections made to clients' game host test listeners, those the
        // client then closed, the messages that came over them (none is
        // due), and the connections that failed.
        int GetHostTestConnections() const { return m_HostTestConnections; }
        int GetHostTestClosedByClient() const { return m_HostTestClosedByClient; }
        int GetHostTestMessages() const { return m_HostTestBytesReceived; }
        int GetHostTestFailures() const { return m_HostTestFailures; }
        bool IsHostTestPending() const;
        // The custom games the server lists, with what hosts sent.
        std::vector<OrvixCustomGameInfo> GetCustomGames() const;

    protected:
        void OnPlayerConnected(Socket* socket) override;
        void OnPlayerDisconnected(Socket* socket) override;
        void OnReceivePacket(Socket* socket, const PacketReader& packet) override;
        void OnUpdate() override;

    private:
        struct Session;
        struct Game;
        struct PendingJoin;
        class HostTestConnection;

        Session* FindSession(const Socket* socket);
        Session* FindSessionByCharacter(const std::u16string& name);
        Game* FindGame(const std::u16string& name);
        Game* FindGameOfHost(const Session& host);
        Game* FindGameOfPlayer(const Session& player);
        Account* AccountOf(const Session& session);
        void Send(Session& session, const Packet& packet);
        void OnPacket(Session& session, const PacketReader& packet);
        void OnLogin(Session& session, const OrvixPackets::LoginBody& login);
        void SendNameBatch(Session& session, OrvixServerPacketID id, const std::vector<std::u16string>& names);
        void JoinChannel(Session& session, const std::u16string& channel);
        void OnChat(Session& session, const OrvixPackets::ClientChatMessageBody& chat);
        void OnCreateGame(Session& session, const OrvixCustomGameInfo& info);
        void OnJoinGame(Session& session, const OrvixPackets::JoinCustomGameBody& join);
        void OnQuitGame(Session& session);
        void SendGameList(Session& session);
        void OnProxyJoin(Session& session, const OrvixPackets::ProxyJoinGameBody& join);
        void OnHostGameResponse(Session& session, const OrvixPackets::HostGameResponseBody& response);
        void OnProxyData(Session& session, const PacketReader& packet);
        void DropProxyPlayer(Game& game, int playerId, bool tellHost);
        void OnPlayerInfoRequest(Session& session, const std::u16string& name);
        void StartHostTest(Session& session, int port);

        std::vector<Account> m_Accounts;
        std::vector<std::unique_ptr<Session>> m_Sessions;
        std::vector<std::unique_ptr<Game>> m_Games;
        std::vector<PendingJoin> m_PendingJoins;
        std::vector<std::unique_ptr<HostTestConnection>> m_HostTests;
        std::vector<ReceivedPacket> m_Received;
        std::vector<float> m_PingAnswers;
        OrvixPackets::ServerSettings m_Settings;
        int m_NextSessionId = 0;
        int m_DroppedCount = 0;
        int m_HostTestConnections = 0;
        int m_HostTestClosedByClient = 0;
        int m_HostTestBytesReceived = 0;
        int m_HostTestFailures = 0;
    };
}
