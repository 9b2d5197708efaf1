#pragma once
// GameClient: every machine's end of the game connection, the host's
// included. It reaches the host over one or two stream connections (the
// host's public and private end points); the first to verify stays and the
// other is closed without a word to the game. Then it asks for the game's
// description, joins, and exchanges command data.
//
// Joining draws a 32-byte secret from the operating system and sends its
// digest; the secret stays here for a rejoin after a host migration.
//
// A game the lobby server relays has no connection of its own: the lobby
// client carries it (SetOrvixClient). Its status is then the lobby
// connection's, a join goes out as the lobby's ProxyJoinGame and counts as
// joined at once, and command data goes through the lobby client instead.

#include "Engine/Network/Client.h"
#include "Game/Network/DelayedPacketQueue.h"
#include "Game/Network/GamePackets.h"

namespace Kvar
{
    class GameClientImpl;
    class NetworkFakeLag;
    class OrvixClient;

    enum class GameClientJoinGameStatus
    {
        NotJoined = 0,
        Joining = 1,
        Joined = 2,
    };

    class GameClient
    {
    public:
        struct QueryGameInfo
        {
            FixedString<GamePackets::TEXT_CAPACITY> gameName;
            bool hasPassword = false;
            int maxPlayerCount = 0;
        };

        explicit GameClient(GameClientImpl* impl);
        virtual ~GameClient();
        GameClient(const GameClient&) = delete;
        GameClient& operator=(const GameClient&) = delete;

        // The private end point only.
        void Connect(int port, uint32_t address);
        void Connect(int publicPort, uint32_t publicAddress, int privatePort, uint32_t privateAddress);
        void ConnectToLocalHost(int port);
        // Makes the lobby client carry the game (a game relayed by the lobby server).
        void SetOrvixClient(OrvixClient* client);
        // The carrying lobby client while it is connected, else NULL.
        OrvixClient* GetOrvixClientIfConnected() const;
        ClientConnectStatus GetConnectStatus() const;

        void JoinGame(const char16_t* gameName, const char16_t* password, const char16_t* playerName, int hostPort,
                      bool joinFlag, int themeIndex, int pictureIndex, int colorIndex);
        void RejoinGame(int hostPort, int playerId);
        void SendCommandData(const void* data, int size);
        void Update();
        void Disconnect();

        GameClientJoinGameStatus GetJoinGameStatus() const { return m_JoinGameStatus; }
        int GetPlayerId() const { return m_PlayerId; }
        // The lobby server names the host's player of a relayed game.
        void SetPlayerId(int playerId) { m_PlayerId = playerId; }
        const QueryGameInfo& GetQueryGameInfo() const;
        bool HasQueryGameInfo() const { return m_HasQueryGameInfo; }
        // The secret of the last join (kept for RejoinGame after a migration).
        const JoinSecret& GetJoinSecret() const { return m_JoinSecret; }
        // The password of the last join, kept in memory only: a successor of
        // a lost host serves the game with it. Never shown or logged.
        const char16_t* GetJoinPassword() const { return m_JoinPassword.Get(); }
        FixedString<256> GetDebugText() const;

        void SetFakeLag(const NetworkFakeLag* fakeLag);
        const NetworkFakeLag& GetFakeLag() const { return *m_pFakeLag; }

    private:
        class ProxyClient : public Client
        {
        public:
            ProxyClient(GameClient& owner, const char16_t* name);
            void Update() override;
            bool IsVerified() const { return m_IsVerified; }
            // Connected counts only once verified.
            ClientConnectStatus GetVerifiedStatus() const;

        protected:
            void OnConnected() override;
            void OnDisconnected(SocketError error, const char16_t* text) override;
            void OnReceivePacket(const PacketReader& packet) override;

        private:
            GameClient& m_GameClient;
            bool m_IsVerified = false;
        };

        ProxyClient* GetVerifiedConnection();
        const ProxyClient* GetVerifiedConnection() const;
        void OnProxyVerified(ProxyClient* connection);
        void OnProxyClientDisconnected(ProxyClient* connection, SocketError error);
        void OnPacket(ProxyClient* connection, const PacketReader& packet);
        void ReleaseDelayedPackets();
        // A fault (and nothing sent) while no connection is verified.
        void SendOverVerifiedConnection(const Packet& packet);

        GameClientImpl* m_pImpl;
        const NetworkFakeLag* m_pFakeLag;
        int m_ProtocolVersion = GamePackets::PROTOCOL_VERSION;
        GameClientJoinGameStatus m_JoinGameStatus = GameClientJoinGameStatus::NotJoined;
        int m_PlayerId = 0;
        bool m_HasQueryGameInfo = false;
        QueryGameInfo m_QueryGameInfo;
        JoinSecret m_JoinSecret{};
        FixedString<GamePackets::TEXT_CAPACITY> m_JoinPassword;
        DelayedPacketQueue m_DelayedPackets;
        ProxyClient m_PublicEndPoint;
        ProxyClient m_PrivateEndPoint;
        OrvixClient* m_pOrvixClient = NULL;
    };
}
