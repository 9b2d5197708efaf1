#pragma once
// GameServer: the hosting machine's end of the game connection. It admits
// players, gives each an id (from 1 for each hosting, in admission order),
// relays command data and pings every connection.
//
// Admission is guarded: a connection is heard only after it verified with
// the protocol version, and one that has not within 10 seconds is closed;
// command data counts only from admitted players; a wrong password closes
// the connection, and an address that keeps guessing waits longer each time
// (the password compares in constant time and never shows in debug text).
//
// What a connection that has not joined can make the host hold is bounded:
// at most MAX_UNJOINED_CONNECTIONS of them at a time (a further one is
// closed as it is accepted), each taking frames no longer than a join and
// closed when its unsent answers pile up past UNJOINED_UNSENT_BYTES, and
// closed when it has not joined within JOIN_TIMEOUT_SECONDS. Joining lifts
// the frame and unsent limits to the socket layer's own.
// Each admitted player's record keeps the digest of its join secret, which
// the host migration hands on.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Network/Server.h"
#include "Engine/Network/SocketDataBuffer.h"
#include "Game/Network/DelayedPacketQueue.h"
#include "Game/Network/GamePackets.h"

namespace Kvar
{
    class GameServerImpl;
    class NetworkFakeLag;

    class GameServer : public Server
    {
    public:
        static constexpr int MAX_PLAYER_COUNT = 10;
        static constexpr float VERIFY_TIMEOUT_SECONDS = 10.0f;
        // Long enough for a user to type the game's password in the join
        // page's dialog, which opens on a verified connection.
        static constexpr float JOIN_TIMEOUT_SECONDS = 60.0f;
        static constexpr int MAX_UNJOINED_CONNECTIONS = 16;
        // The longest packet a connection sends before it joins.
        static constexpr int UNJOINED_FRAME_LENGTH = GamePackets::JOIN_SIZE;
        static constexpr int UNJOINED_UNSENT_BYTES = 16 * 1024;
        // The most one connection that has not joined makes its buffers
        // hold: a partial frame and one read received, and the unsent limit
        // with the answer that passed it, each at most doubled by growth.
        static constexpr int UNJOINED_CONNECTION_BYTES =
            2 * SocketDataBuffer::INITIAL_CAPACITY + 2 * (UNJOINED_UNSENT_BYTES + 4 + GamePackets::QUERY_ANSWER_SIZE);
        static constexpr float FIRST_PASSWORD_DELAY_SECONDS = 1.0f;
        static constexpr float LONGEST_PASSWORD_DELAY_SECONDS = 60.0f;
        static constexpr int MAX_THROTTLED_ADDRESSES = 32;
        // A connection's dropped packets: the first few get a line each,
        // the rest a count, and one that goes on sending them is closed.
        static constexpr int LOGGED_DROPPED_PACKETS = 3;
        static constexpr int MAX_DROPPED_PACKETS = 100;

        explicit GameServer(GameServerImpl* impl);
        ~GameServer() override;

        // The password is cut to the 20 characters a join can carry.
        bool Setup(int port, const char16_t* gameName, const char16_t* password);
        void Shutdown();
        bool IsSetup() const { return GetListenerSocket() != NULL; }
        int GetPlayerCount() const { return m_PlayerSockets.Size(); }
        void DisconnectPlayer(int playerId);
        float GetPlayerLatency(int playerId) const;
        // The digest the player's join carried; false when no player has the id.
        bool GetPlayerSecretDigest(int playerId, Sha256Digest* digest) const;
        // An admitted player as the host migration plans with it.
        struct PlayerInfo
        {
            int playerId = 0;
            // The game host port the player announced when it joined.
            int hostPort = 0;
            // The player's address as this server sees it.
            uint32_t address = 0;
            Sha256Digest secretDigest{};
        };
        // Index 0 to GetPlayerCount() - 1, in the order the players were admitted.
        PlayerInfo GetPlayerInfo(int index) const;
        bool IsPlayerConnected(int playerId) const { return FindPlayerSocket(playerId) != NULL; }
        void SendCommandData(const void* data, int size);
        FixedString<256> GetDebugText() const;

        void SetFakeLag(const NetworkFakeLag* fakeLag);
        const NetworkFakeLag& GetFakeLag() const { return *m_pFakeLag; }

    protected:
        void OnShutdown() override;
        bool IsAcceptAllowed() const override;
        void OnPlayerConnected(Socket* socket) override;
        void OnPlayerDisconnected(Socket* socket) override;
        void OnReceivePacket(Socket* socket, const PacketReader& packet) override;
        void OnUpdate() override;
        void SendPing(Socket* socket, float time) override;

    private:
        struct PlayerRecord
        {
            int playerId = 0;
            int hostPort = 0;
            bool isVerified = false;
            float acceptedTime = 0.0f;
            int droppedPackets = 0;
            Sha256Digest secretDigest{};
        };

        struct PasswordFailures
        {
            uint32_t address = 0;
            int count = 0;
            float retryTime = 0.0f;
            bool operator==(const PasswordFailures& other) const { return address == other.address; }
        };

        static PlayerRecord* GetRecord(Socket* socket);
        // Says (within the bound) and counts a packet the connection sent
        // that is not taken; closes the connection past the bound.
        void DropPacket(Socket* socket, const char16_t* what, int id);
        Socket* FindPlayerSocket(int playerId) const;
        void AnswerJoin(Socket* socket, JoinGameResult result, int playerId);
        void OnJoinGame(Socket* socket, const PacketReader& packet);
        void OnRejoinGame(Socket* socket, const PacketReader& packet);
        bool IsPasswordRight(Socket* socket, const char16_t* password);
        void CloseIdleConnections();
        void AdmitSocket(Socket* socket);
        void ReleaseDelayedPackets();

        GameServerImpl* m_pImpl;
        const NetworkFakeLag* m_pFakeLag;
        int m_ProtocolVersion = GamePackets::PROTOCOL_VERSION;
        FixedString<50> m_GameName;
        FixedString<GamePackets::TEXT_CAPACITY> m_Password;
        int m_MaxPlayerCount = 0;
        DynamicVector<Socket*, 0> m_PlayerSockets;
        int m_LastPlayerId = 0;
        DelayedPacketQueue m_DelayedPackets;
        DynamicVector<PasswordFailures, 1> m_PasswordFailures;
    };
}
