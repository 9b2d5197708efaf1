/*
 * Runs the host's side of the game connection, from an accepted socket to an admitted player. An
 * accepted socket gets a PlayerRecord in its user data, and packets move that record forward: a
 * matching version marks it verified, and a join or rejoin gives it an id and a place in
 * m_PlayerSockets. The player count, lookups by id and the relaying of command data all go by that
 * list, while the owner behind GameServerImpl has the last word on admission. Setup comes before
 * use and Shutdown before destruction; between them OnUpdate closes connections that are too slow
 * and releases packets held back by the fake lag.
 */
#include "Game/Network/GameServer.h"

#include "Engine/Debug/Report.h"
#include "Engine/Network/Socket.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Debug/NetworkFakeLag.h"
#include "Game/Network/GameServerImpl.h"

namespace Kvar
{
    // The receive side of UNJOINED_CONNECTION_BYTES: what is left of a frame
    // and one read fit in one doubling of the first block.
    static_assert(GameServer::UNJOINED_FRAME_LENGTH + 4 + Socket::RECEIVE_SIZE <=
                  2 * SocketDataBuffer::INITIAL_CAPACITY);

    namespace
    {
        // Every unit is looked at whatever the texts hold, so the time taken
        // tells nothing of where a guess went wrong.
        bool AreTextsEqualInConstantTime(const char16_t* a, const char16_t* b, int capacity)
        {
            // A text counts as zeros from its terminator on, and nothing behind the terminator is
            // read. "ab" against "abc" differs at index 2, where 0 meets 'c', and the loop still
            // runs on to the capacity.
            unsigned difference = 0;
            bool aEnded = false, bEnded = false;
            for (int i = 0; i < capacity; ++i)
            {
                const char16_t unitA = aEnded ? char16_t(0) : a[i];
                const char16_t unitB = bEnded ? char16_t(0) : b[i];
                difference |= unsigned(unitA ^ unitB);
                aEnded = aEnded || unitA == 0;
                bEnded = bEnded || unitB == 0;
            }
            return difference == 0;
        }
    }

    // The fake lag pointer starts at the neutral object and SetFakeLag turns NULL back into it, so
    // the sending code uses it without a check.
    GameServer::GameServer(GameServerImpl* impl)
        : m_pImpl(impl)
        , m_pFakeLag(&NetworkFakeLag::GetNeutral())
    {
    }

    GameServer::~GameServer()
    {
        // Shutdown must have emptied the player list by now. Connections that never joined are not
        // in that list; the call below closes them.
        Verify(m_PlayerSockets.Size() == 0);
        // The records live on the sockets: they go before the base lets the
        // connections go.
        DisconnectAllAcceptedSockets();
        ReleaseListener();
        m_DelayedPackets.Clear();
    }

    void GameServer::SetFakeLag(const NetworkFakeLag* fakeLag)
    {
        m_pFakeLag = fakeLag != NULL ? fakeLag : &NetworkFakeLag::GetNeutral();
    }

    // Nothing of this class changes when the base cannot set up the port. Texts too long for their
    // fields are cut, not refused. An empty password is compared like any other, so a join must
    // then carry an empty one too.
    bool GameServer::Setup(int port, const char16_t* gameName, const char16_t* password)
    {
        if (!Server::Setup(port))
        {
            return false;
        }
        m_GameName.SetTruncated(gameName);
        m_Password.SetTruncated(password);
        m_MaxPlayerCount = MAX_PLAYER_COUNT;
        m_PlayerSockets.SetMaxSize(MAX_PLAYER_COUNT, false);
        return true;
    }

    // The connections go first: the owner hears of each admitted player's leaving before
    // OnShutdown, and the state those calls use is cleared last.
    void GameServer::Shutdown()
    {
        DisconnectAllAcceptedSockets();
        ReleaseListener();
        OnShutdown();
        Verify(m_PlayerSockets.Size() == 0);
        m_GameName.Clear();
        m_Password.Clear();
        m_MaxPlayerCount = 0;
        // Ids restart at 1 for the next hosting. That needs an empty player list, or an old player
        // would share its id with a new one.
        m_LastPlayerId = 0;
        m_PasswordFailures.Clear();
        m_DelayedPackets.Clear();
    }

    void GameServer::OnShutdown()
    {
        m_pImpl->OnShutdown();
    }

    GameServer::PlayerRecord* GameServer::GetRecord(Socket* socket)
    {
        return static_cast<PlayerRecord*>(socket->m_pUserData);
    }

    Socket* GameServer::FindPlayerSocket(int playerId) const
    {
        for (Socket* socket : m_PlayerSockets)
        {
            if (GetRecord(socket)->playerId == playerId)
            {
                return socket;
            }
        }
        return NULL;
    }

    void GameServer::DisconnectPlayer(int playerId)
    {
        if (Socket* socket = FindPlayerSocket(playerId))
        {
            DisconnectAcceptedSocket(socket);
        }
    }

    // An id that no player holds gives 0, the same as a latency not yet measured would look.
    float GameServer::GetPlayerLatency(int playerId) const
    {
        const Socket* socket = FindPlayerSocket(playerId);
        const AcceptedSocketInfo* info = socket != NULL ? FindAcceptedSocketInfo(socket) : NULL;
        return info != NULL ? info->latency : 0.0f;
    }

    bool GameServer::GetPlayerSecretDigest(int playerId, Sha256Digest* digest) const
    {
        Socket* socket = FindPlayerSocket(playerId);
        if (socket == NULL)
        {
            return false;
        }
        *digest = GetRecord(socket)->secretDigest;
        return true;
    }

    // An index out of range is reported and gives the default info, whose player id 0 belongs to
    // nobody. Indices move when an earlier player leaves, so one must not be kept in place of an
    // id.
    GameServer::PlayerInfo GameServer::GetPlayerInfo(int index) const
    {
        PlayerInfo info;
        if (!Verify(index >= 0 && index < m_PlayerSockets.Size()))
        {
            return info;
        }
        Socket* socket = m_PlayerSockets[index];
        const PlayerRecord* record = GetRecord(socket);
        info.playerId = record->playerId;
        info.hostPort = record->hostPort;
        info.address = socket->GetPeerEndPoint().address;
        info.secretDigest = record->secretDigest;
        return info;
    }

    FixedString<256> GameServer::GetDebugText() const
    {
        FixedString<256> text;
        if (!IsSetup())
        {
            text = u"NotSetup";
            return text;
        }
        String::Format(text, u"GameName:%s  Password:%s  PlayerCount:%d", m_GameName.Get(),
                       m_Password.IsEmpty() ? u"none" : u"set", GetPlayerCount());
        return text;
    }

    bool GameServer::IsAcceptAllowed() const
    {
        // The difference is the number of connections that have not joined. With 20 accepted and 5
        // players it is 15 and one more may come; with 4 players it is 16 and the next is refused.
        return GetAcceptedSocketCount() - GetPlayerCount() < MAX_UNJOINED_CONNECTIONS;
    }

    // The socket is not a player yet, only accepted. The record made here is owned through the
    // socket's user data until OnPlayerDisconnected deletes it, and its accepted time starts the
    // clock for CloseIdleConnections.
    void GameServer::OnPlayerConnected(Socket* socket)
    {
        auto* record = new PlayerRecord;
        record->acceptedTime = g_TimeSystem.GetRealTime();
        socket->m_pUserData = record;
        socket->SetMaxFrameLength(UNJOINED_FRAME_LENGTH);
        socket->SetMaxUnsentBytes(UNJOINED_UNSENT_BYTES);
    }

    // Callers fill in the record's id first, because from here on FindPlayerSocket finds the
    // connection by it and command data is relayed to it.
    void GameServer::AdmitSocket(Socket* socket)
    {
        m_PlayerSockets.Add(socket);
        socket->SetMaxFrameLength(SocketDataBuffer::MAX_FRAME_LENGTH);
        socket->SetMaxUnsentBytes(0);
    }

    // Runs for joined and unjoined connections alike, but the owner is told only of those in the
    // player list. The socket leaves the list before that call, so an owner that counts or sends
    // in response no longer meets it; the record lives until after the call, which needs its id.
    void GameServer::OnPlayerDisconnected(Socket* socket)
    {
        PlayerRecord* record = GetRecord(socket);
        auto i = m_PlayerSockets.Find(socket);
        if (i != m_PlayerSockets.End())
        {
            m_PlayerSockets.Erase(i);
            m_pImpl->OnPlayerDisconnected(record->playerId);
        }
        delete record;
        socket->m_pUserData = NULL;
    }

    void GameServer::SendPing(Socket* socket, float time)
    {
        SendPacket(socket, GamePackets::MakePing(time));
    }

    void GameServer::AnswerJoin(Socket* socket, JoinGameResult result, int playerId)
    {
        SendPacket(socket, GamePackets::MakeJoinGameAnswer({result, playerId}));
    }

    void GameServer::OnReceivePacket(Socket* socket, const PacketReader& packet)
    {
        PlayerRecord* record = GetRecord(socket);
        if (record == NULL)
        {
            return;
        }
        const auto id = GamePacketId(packet.GetId());
        // The length is checked before the body is read, since the reads below go by fixed
        // offsets.
        if (!packet.IsWhole())
        {
            DropPacket(socket, u"a packet whose size is not its length", int(id));
            return;
        }
        // This test and the next drop the packet themselves, and a drop can close the connection
        // and free the record. Once one of them returns true, the case must return without
        // touching the record.
        const auto isShort = [&](int size) {
            if (packet.HasSize(size))
            {
                return false;
            }
            DropPacket(socket, u"a short packet", int(id));
            return true;
        };
        const auto isUnheard = [&] {
            if (record->isVerified)
            {
                return false;
            }
            DropPacket(socket, u"a packet of an unverified connection", int(id));
            return true;
        };
        switch (id)
        {
        case GamePacketId::Ping:
            if (!isShort(GamePackets::PING_SIZE))
            {
                OnPingAnswer(socket, packet.ReadFloat(8));
            }
            return;
        case GamePacketId::VerifyConnection:
            if (!isShort(GamePackets::VERIFY_SIZE))
            {
                // Verification sticks: a later packet with another version does not undo it. The
                // answer goes out for a wrong version too, but that connection stays unverified
                // and its joins are dropped.
                record->isVerified = record->isVerified || packet.ReadInt32(8) == m_ProtocolVersion;
                SendPacket(socket, GamePackets::MakeVerifyConnection(GamePackets::VERIFICATION_ANSWER));
            }
            return;
        case GamePacketId::CommandData:
            // The id stays 0 until a join or rejoin is accepted. The owner gets the id from the
            // record, not from the packet, so a machine cannot send commands in another player's
            // name.
            if (record->playerId == 0)
            {
                DropPacket(socket, u"command data of a connection that has not joined", int(id));
                return;
            }
            m_pImpl->OnReceiveCommandData(record->playerId, packet.GetBody(), packet.GetBodySize());
            return;
        case GamePacketId::QueryGameInfo:
            // The length test comes first because the version lies at offset 8. A query with
            // another version gets no answer and does not count as dropped.
            if (!isShort(GamePackets::QUERY_SIZE) && packet.ReadInt32(8) == m_ProtocolVersion)
            {
                GamePackets::QueryGameInfoAnswer answer;
                answer.gameName.SetTruncated(m_GameName.Get());
                answer.hasPassword = !m_Password.IsEmpty();
                answer.maxPlayerCount = m_MaxPlayerCount;
                SendPacket(socket, GamePackets::MakeQueryGameInfoAnswer(answer));
            }
            return;
        case GamePacketId::JoinGame:
            if (!isShort(GamePackets::JOIN_SIZE) && !isUnheard())
            {
                OnJoinGame(socket, packet);
            }
            return;
        case GamePacketId::RejoinGame:
            if (!isShort(GamePackets::REJOIN_SIZE) && !isUnheard())
            {
                OnRejoinGame(socket, packet);
            }
            return;
        }
        // The cases above all return, so this is reached only by an id outside the enum.
        DropPacket(socket, u"an unknown packet", int(id));
    }

    void GameServer::DropPacket(Socket* socket, const char16_t* what, int id)
    {
        PlayerRecord* record = GetRecord(socket);
        // Packets 1 to 3 get a line each, the third also the notice that lines stop, 4 to 99 are
        // only counted, and the 100th closes the connection. The record may be gone after that, so
        // nothing here or in the callers uses it any more.
        const int count = ++record->droppedPackets;
        if (count <= LOGGED_DROPPED_PACKETS)
        {
            KVAR_DEBUG_PRINT(u"%s dropped %s (%d) from %s\n", GetName(), what, id, socket->GetName());
        }
        if (count == LOGGED_DROPPED_PACKETS)
        {
            KVAR_DEBUG_PRINT(u"%s counts further dropped packets from %s without a line each\n", GetName(),
                             socket->GetName());
        }
        if (count >= MAX_DROPPED_PACKETS)
        {
            KVAR_DEBUG_PRINT(u"%s closes %s: %d packets dropped\n", GetName(), socket->GetName(), count);
            DisconnectAcceptedSocket(socket);
        }
    }

    // The cheap checks come first and the owner is asked last, so it sees only requests that match
    // the version, find room and carry the right password. A wrong password is the one refusal
    // that also closes the connection; after the others the machine may try again.
    void GameServer::OnJoinGame(Socket* socket, const PacketReader& packet)
    {
        const GamePackets::JoinGameRequest request = GamePackets::ReadJoinGame(packet);
        if (request.protocolVersion != m_ProtocolVersion)
        {
            AnswerJoin(socket, JoinGameResult::GameNotFound, 0);
            return;
        }
        if (GetPlayerCount() >= m_MaxPlayerCount)
        {
            AnswerJoin(socket, JoinGameResult::GameIsFull, 0);
            return;
        }
        if (m_PlayerSockets.Find(socket) != m_PlayerSockets.End())
        {
            AnswerJoin(socket, JoinGameResult::AlreadyJoined, 0);
            return;
        }
        if (!IsPasswordRight(socket, request.password.Get()))
        {
            AnswerJoin(socket, JoinGameResult::InvalidPassword, 0);
            DisconnectAcceptedSocket(socket);
            return;
        }
        bool accept = false;
        m_pImpl->OnJoinRequest(socket, request.playerName.Get(), request.joinFlag, &accept);
        if (!accept)
        {
            AnswerJoin(socket, JoinGameResult::Rejected, 0);
            return;
        }
        PlayerRecord* record = GetRecord(socket);
        // Only an accepted join uses up an id; a refused one leaves the counter alone.
        record->playerId = ++m_LastPlayerId;
        record->hostPort = request.hostPort;
        record->secretDigest = request.secretDigest;
        AdmitSocket(socket);
        // The answer is sent before the owner hears of the player, so that whatever the owner
        // relays in response follows the packet that tells the client its id.
        AnswerJoin(socket, JoinGameResult::Success, record->playerId);
        m_pImpl->OnPlayerJoined(record->playerId, request.playerName.Get(), request.joinFlag, request.themeIndex,
                                request.pictureIndex, request.colorIndex);
    }

    void GameServer::OnRejoinGame(Socket* socket, const PacketReader& packet)
    {
        const GamePackets::RejoinGameRequest request = GamePackets::ReadRejoinGame(packet);
        // A socket listed twice would be relayed to twice and removed once.
        if (m_PlayerSockets.Find(socket) != m_PlayerSockets.End())
        {
            AnswerJoin(socket, JoinGameResult::AlreadyJoined, 0);
            return;
        }
        bool accept = false;
        // The owner is asked only when there is room and the id is positive and not in use;
        // otherwise accept stays false and the answer is Rejected.
        if (GetPlayerCount() < m_MaxPlayerCount && request.playerId > 0 && FindPlayerSocket(request.playerId) == NULL)
        {
            m_pImpl->CanPlayerRejoin(socket, request.playerId, request.secret, &accept);
        }
        if (!accept)
        {
            AnswerJoin(socket, JoinGameResult::Rejected, 0);
            return;
        }
        PlayerRecord* record = GetRecord(socket);
        record->playerId = request.playerId;
        record->hostPort = request.hostPort;
        // The packet carries the secret, not its digest. Computing the digest here fills the
        // record as a join would, so a further migration can check this player again.
        record->secretDigest = CalculateSha256(request.secret.data(), request.secret.size());
        AdmitSocket(socket);
        AnswerJoin(socket, JoinGameResult::Success, request.playerId);
        // A rejoin carries no name, theme, picture or colour, so the owner gets NULL and -1 and
        // must take them from what it already knows.
        m_pImpl->OnPlayerJoined(request.playerId, NULL, true, -1, -1, -1);
    }

    // Failures are kept by address, without the port, so a new connection from the same machine
    // does not start afresh. During the wait even the right password is refused, and such a
    // refusal does not lengthen the wait.
    bool GameServer::IsPasswordRight(Socket* socket, const char16_t* password)
    {
        const float now = g_TimeSystem.GetRealTime();
        PasswordFailures key;
        key.address = socket->GetPeerEndPoint().address;
        auto failures = m_PasswordFailures.Find(key);
        if (failures != m_PasswordFailures.End() && now < failures->retryTime)
        {
            KVAR_DEBUG_PRINT(u"%s refused a password from %s: too many attempts\n", GetName(),
                             socket->GetPeerEndPoint().ToString().Get());
            return false;
        }
        if (AreTextsEqualInConstantTime(password, m_Password.Get(), GamePackets::TEXT_CAPACITY))
        {
            return true;
        }
        if (failures == m_PasswordFailures.End())
        {
            // The table stays at 32 addresses: when it is full, the first entry makes way and its
            // address starts again without a wait.
            if (m_PasswordFailures.Size() >= MAX_THROTTLED_ADDRESSES)
            {
                m_PasswordFailures.Erase(m_PasswordFailures.Begin());
            }
            failures = &m_PasswordFailures.Add(key);
        }
        ++failures->count;
        // The wait doubles with each failure: 1, 2, 4, 8, 16 and 32 seconds for the first six. The
        // seventh would give 64 and is cut to 60, where the loop also stops growing, so a large
        // count cannot overflow the delay.
        float delay = FIRST_PASSWORD_DELAY_SECONDS;
        for (int i = 1; i < failures->count && delay < LONGEST_PASSWORD_DELAY_SECONDS; ++i)
        {
            delay *= 2.0f;
        }
        failures->retryTime = now + (delay < LONGEST_PASSWORD_DELAY_SECONDS ? delay : LONGEST_PASSWORD_DELAY_SECONDS);
        return false;
    }

    void GameServer::OnUpdate()
    {
        CloseIdleConnections();
        ReleaseDelayedPackets();
    }

    void GameServer::CloseIdleConnections()
    {
        const float now = g_TimeSystem.GetRealTime();
        for (int i = 0; i < GetAcceptedSocketCount();)
        {
            Socket* socket = GetAcceptedSocketInfo(i).socket;
            const PlayerRecord* record = GetRecord(socket);
            const float age = now - record->acceptedTime;
            // An unverified connection is closed once it is older than 10 seconds, a verified one
            // without an id once older than 60. Both ages count from acceptance, so verifying late
            // does not extend the time to join.
            const char16_t* missed = !record->isVerified && age > VERIFY_TIMEOUT_SECONDS ? u"verified"
                                     : record->playerId == 0 && age > JOIN_TIMEOUT_SECONDS ? u"joined"
                                                                                           : nullptr;
            if (missed != nullptr)
            {
                KVAR_DEBUG_PRINT(u"%s closes %s: not %s in time\n", GetName(), socket->GetName(), missed);
                DisconnectAcceptedSocket(socket);
                // The index stays, because the closed socket has left the list and another may now
                // stand at this position.
                continue;
            }
            ++i;
        }
    }

    void GameServer::SendCommandData(const void* data, int size)
    {
        Packet* packet = CreatePacket(int(GamePacketId::CommandData), data, size);
        const float delay = m_pFakeLag->GetLagToClientsMilliseconds();
        // Packets still waiting send this one to the queue even when the lag has dropped to
        // nothing; sent directly, it would overtake them.
        if (delay < 1.0f && m_DelayedPackets.IsEmpty())
        {
            for (int i = 0; i < m_PlayerSockets.Size(); ++i)
            {
                if (m_pFakeLag->DoesCommandDataReach(i, data, size))
                {
                    SendPacket(m_PlayerSockets[i], *packet);
                }
            }
            delete packet;
            m_pFakeLag->OnCommandDataSent(data, size);
            return;
        }
        // The lag is in milliseconds and the clock in seconds, so 150 becomes 0.15. The packet is
        // not deleted on this path, as the queue holds it until ReleaseDelayedPackets.
        m_DelayedPackets.Add(packet, g_TimeSystem.GetRealTime() + delay / 1000.0f);
        if (!m_PlayerSockets.IsEmpty())
        {
            SendPacket(m_PlayerSockets[0], *packet);
        }
    }

    void GameServer::ReleaseDelayedPackets()
    {
        // The first player had each packet when it was sent.
        m_DelayedPackets.ReleaseDue(g_TimeSystem.GetRealTime(), [&](const Packet& packet) {
            for (int i = 1; i < m_PlayerSockets.Size(); ++i)
            {
                SendPacket(m_PlayerSockets[i], packet);
            }
        });
    }
}
