/*
 * Runs one machine's side of a game session from connecting to the host through verifying, joining
 * and trading command data. Update reads both end points, and their packets pass through
 * ProxyClient::OnReceivePacket, which lets nothing but the verification answer through until the
 * connection is verified; after that OnPacket sorts them by id and tells GameClientImpl. Outgoing
 * packets go through SendOverVerifiedConnection, command data possibly after a wait in the delayed
 * queue. When m_pOrvixClient is set, the status and the join go through that client and the end
 * points stay idle. Calls must follow the order connect, join, send, and a final disconnect resets
 * the join state.
 */
#include "Game/Network/GameClient.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Platform/SystemRandom.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Debug/NetworkFakeLag.h"
#include "Game/Network/GameClientImpl.h"
#include "Game/Network/OrvixClient.h"

namespace Kvar
{
    namespace
    {
        FixedString<256> ConnectionName(const char16_t* endPoint)
        {
            FixedString<256> name;
            String::Format(name, u"%s-%s", u"GameClient", endPoint);
            return name;
        }

        // A range test that stands for a list of cases: it holds only while Success is the lowest
        // enumerator, AlreadyJoined the highest, and the values between have no gaps. A result
        // added outside that range would be treated as Rejected by OnPacket.
        bool IsKnownJoinResult(int value)
        {
            return value >= int(JoinGameResult::Success) && value <= int(JoinGameResult::AlreadyJoined);
        }
    }

    // The end points get a reference to a client still under construction, which works because
    // ProxyClient's constructor only stores it. m_pFakeLag starts at the neutral object and
    // SetFakeLag maps NULL back to it, so it can be dereferenced without a check.
    GameClient::GameClient(GameClientImpl* impl)
        : m_pImpl(impl)
        , m_pFakeLag(&NetworkFakeLag::GetNeutral())
        , m_PublicEndPoint(*this, ConnectionName(u"PublicEndPoint").Get())
        , m_PrivateEndPoint(*this, ConnectionName(u"PrivateEndPoint").Get())
    {
    }

    GameClient::~GameClient()
    {
        m_DelayedPackets.Clear();
    }

    void GameClient::SetFakeLag(const NetworkFakeLag* fakeLag)
    {
        m_pFakeLag = fakeLag != NULL ? fakeLag : &NetworkFakeLag::GetNeutral();
    }

    void GameClient::Connect(int port, uint32_t address)
    {
        if (VerifyText(m_pOrvixClient == NULL, u"orvixClientForGameServerHostedOnOrvix == NULL"))
        {
            // The public end point stays disconnected here, so GetConnectStatus falls through to
            // the private one.
            m_PrivateEndPoint.Connect(port, address);
        }
    }

    void GameClient::Connect(int publicPort, uint32_t publicAddress, int privatePort, uint32_t privateAddress)
    {
        if (VerifyText(m_pOrvixClient == NULL, u"orvixClientForGameServerHostedOnOrvix == NULL"))
        {
            // Both attempts run side by side; OnProxyVerified later keeps whichever verifies first
            // and closes the other.
            m_PublicEndPoint.Connect(publicPort, publicAddress);
            m_PrivateEndPoint.Connect(privatePort, privateAddress);
        }
    }

    void GameClient::SetOrvixClient(OrvixClient* client)
    {
        // A carrier can be set only while nothing is connected and no other carrier is set, so to
        // change it Disconnect must come first. The pointer is borrowed: Disconnect and the
        // destructor never delete it.
        if (VerifyText(GetConnectStatus() == ClientConnectStatus::Disconnected,
                       u"GetConnectStatus() == ClientConnectStatus::Disconnected") &&
            VerifyText(m_pOrvixClient == NULL, u"orvixClientForGameServerHostedOnOrvix == NULL"))
        {
            m_pOrvixClient = client;
        }
    }

    OrvixClient* GameClient::GetOrvixClientIfConnected() const
    {
        return m_pOrvixClient != NULL && m_pOrvixClient->IsConnected() ? m_pOrvixClient : NULL;
    }

    void GameClient::ConnectToLocalHost(int port)
    {
        Connect(port, g_Core.GetSocketSystem()->GetLocalHostAddress());
    }

    ClientConnectStatus GameClient::GetConnectStatus() const
    {
        if (m_pOrvixClient != NULL)
        {
            return m_pOrvixClient->GetConnectStatus();
        }
        const ClientConnectStatus status = m_PublicEndPoint.GetVerifiedStatus();
        // The public end point speaks first unless it is disconnected. Example: the private one
        // verifies, OnProxyVerified closes the public one, and from then on the private status,
        // Connected, is the answer. If the public one fails early, the private one's Connecting
        // shows instead.
        return status != ClientConnectStatus::Disconnected ? status : m_PrivateEndPoint.GetVerifiedStatus();
    }

    GameClient::ProxyClient* GameClient::GetVerifiedConnection()
    {
        // Reuses the const search; casting const away is legal because this overload is called on
        // a non-const object.
        return const_cast<ProxyClient*>(static_cast<const GameClient*>(this)->GetVerifiedConnection());
    }

    const GameClient::ProxyClient* GameClient::GetVerifiedConnection() const
    {
        if (m_PublicEndPoint.IsVerified())
        {
            return &m_PublicEndPoint;
        }
        if (m_PrivateEndPoint.IsVerified())
        {
            return &m_PrivateEndPoint;
        }
        // Reached when neither end point has verified, which includes a relayed game. It is
        // reported as a fault and the caller gets NULL, so callers must be in a state where
        // GetConnectStatus says Connected without a carrier.
        Verify(false);
        return NULL;
    }

    void GameClient::JoinGame(const char16_t* gameName, const char16_t* password, const char16_t* playerName, int hostPort,
                              bool joinFlag, int themeIndex, int pictureIndex, int colorIndex)
    {
        if (!Verify(GetConnectStatus() == ClientConnectStatus::Connected) ||
            !Verify(GetJoinGameStatus() == GameClientJoinGameStatus::NotJoined))
        {
            return;
        }
        if (m_pOrvixClient != NULL)
        {
            // The relaying server admits the player; the host hears of it there.
            m_pOrvixClient->SendProxyJoinGame(gameName, playerName, joinFlag, themeIndex, pictureIndex, colorIndex);
            // No answer packet comes through OnPacket on this path, so the status is set here. No
            // secret is drawn, the password is not used, and m_PlayerId stays as it is until
            // SetPlayerId is called.
            m_JoinGameStatus = GameClientJoinGameStatus::Joined;
            return;
        }
        // Drawn before any state changes: if the system gives no bytes, the status is still
        // NotJoined and JoinGame can be called again.
        if (!VerifyText(Platform::GetSystemRandomBytes(m_JoinSecret.data(), m_JoinSecret.size()),
                        u"the system gave no random bytes for the join secret"))
        {
            return;
        }
        // Must be set before the answer can arrive, since OnPacket drops a join answer in any
        // status but Joining.
        m_JoinGameStatus = GameClientJoinGameStatus::Joining;
        // Cut in the same way as the copy in the request below, so the password kept for a
        // successor is the one the host was sent, even when the typed one was too long.
        m_JoinPassword.SetTruncated(password);
        GamePackets::JoinGameRequest request;
        request.hostPort = hostPort;
        request.protocolVersion = m_ProtocolVersion;
        request.password.SetTruncated(password);
        request.playerName.SetTruncated(playerName);
        request.joinFlag = joinFlag;
        request.themeIndex = themeIndex;
        request.pictureIndex = pictureIndex;
        request.colorIndex = colorIndex;
        // Only the SHA-256 digest goes out at this point. RejoinGame later sends the secret
        // itself, which can be checked against the digest.
        request.secretDigest = CalculateSha256(m_JoinSecret.data(), m_JoinSecret.size());
        SendOverVerifiedConnection(GamePackets::MakeJoinGame(request));
    }

    void GameClient::RejoinGame(int hostPort, int playerId)
    {
        // An attempt while already Joined is reported as a fault, but one while still Joining is
        // ignored quietly, so calling this repeatedly while waiting sends one request only.
        if (!Verify(GetConnectStatus() == ClientConnectStatus::Connected) ||
            !Verify(GetJoinGameStatus() != GameClientJoinGameStatus::Joined) ||
            m_JoinGameStatus != GameClientJoinGameStatus::NotJoined)
        {
            return;
        }
        m_JoinGameStatus = GameClientJoinGameStatus::Joining;
        // The caller has to supply the old id because a disconnect sets m_PlayerId to 0.
        // GetPlayerId returns it from here on, until the answer confirms it, replaces it or, on
        // refusal, puts it back to 0.
        m_PlayerId = playerId;
        // Sends the secret of the last JoinGame and draws no new one. The answer comes back as a
        // JoinGame packet, and OnPacket accepts it only after the new host's description has
        // arrived.
        SendOverVerifiedConnection(GamePackets::MakeRejoinGame({hostPort, playerId, m_JoinSecret}));
    }

    void GameClient::SendCommandData(const void* data, int size)
    {
        if (!Verify(GetConnectStatus() == ClientConnectStatus::Connected) ||
            !Verify(GetJoinGameStatus() == GameClientJoinGameStatus::Joined) ||
            !VerifyText(m_pOrvixClient == NULL, u"orvixClientForGameServerHostedOnOrvix == NULL"))
        {
            return;
        }
        Packet* packet = CreatePacket(int(GamePacketId::CommandData), data, size);
        const float delay = m_pFakeLag->GetLagToServerMilliseconds();
        // A lag under one millisecond counts as none, but only with an empty queue: if the lag was
        // just lowered, a direct send would overtake command data still waiting.
        if (delay < 1.0f && m_DelayedPackets.IsEmpty())
        {
            SendOverVerifiedConnection(*packet);
            delete packet;
            return;
        }
        // The lag is in milliseconds and the clock in seconds: a lag of 250 makes the packet due
        // 0.25 s from now. The packet is not deleted on this path, as the queue holds the pointer.
        m_DelayedPackets.Add(packet, g_TimeSystem.GetRealTime() + delay / 1000.0f);
    }

    void GameClient::ReleaseDelayedPackets()
    {
        m_DelayedPackets.ReleaseDue(g_TimeSystem.GetRealTime(),
                                    [&](const Packet& packet) { SendOverVerifiedConnection(packet); });
    }

    void GameClient::SendOverVerifiedConnection(const Packet& packet)
    {
        ProxyClient* connection = GetVerifiedConnection();
        SendPacket(connection != NULL ? connection->GetSocket() : NULL, packet);
    }

    void GameClient::Update()
    {
        // Both end points receive before either releases packets, so a connection verified or lost
        // in this frame is already known when the delayed queue is served.
        m_PublicEndPoint.Receive();
        m_PrivateEndPoint.Receive();
        m_PublicEndPoint.Update();
        m_PrivateEndPoint.Update();
    }

    void GameClient::Disconnect()
    {
        if (m_pOrvixClient != NULL)
        {
            // Cleared before the notification, so a callback that asks for the status gets the end
            // points' answer and not the carrier's. The lobby client's own connection is left
            // open.
            m_pOrvixClient = NULL;
            OnProxyClientDisconnected(NULL, SocketError::None);
            return;
        }
        m_PublicEndPoint.Disconnect(SocketError::None, u"");
        m_PrivateEndPoint.Disconnect(SocketError::None, u"");
    }

    const GameClient::QueryGameInfo& GameClient::GetQueryGameInfo() const
    {
        // Reports a fault but still returns the struct, which then holds defaults or the last
        // game's description, as a disconnect clears only the flag.
        Verify(m_HasQueryGameInfo);
        return m_QueryGameInfo;
    }

    FixedString<256> GameClient::GetDebugText() const
    {
        FixedString<256> text;
        const ClientConnectStatus status = GetConnectStatus();
        if (status != ClientConnectStatus::Connected)
        {
            text = ClientConnectStatusToString(status);
            return text;
        }
        const Client* connection = m_pOrvixClient;
        if (connection == NULL)
        {
            // Cannot come back NULL here: without a carrier, Connected is reported only for a
            // verified end point.
            connection = GetVerifiedConnection();
        }
        String::Format(text, u"PlayerId:%d  ConnectedTo:%s", m_PlayerId,
                       connection->GetSocket()->GetPeerEndPoint().ToString().Get());
        return text;
    }

    void GameClient::OnProxyVerified(ProxyClient* connection)
    {
        ProxyClient& other = connection == &m_PublicEndPoint ? m_PrivateEndPoint : m_PublicEndPoint;
        // Closing the loser leads to OnProxyClientDisconnected, which stays silent because this
        // connection is still up.
        other.Disconnect(SocketError::None, u"");
        // The question goes out before OnConnected, so a join sent from inside that callback
        // follows it. OnPacket needs the description before it accepts a join answer.
        SendPacket(connection->GetSocket(), GamePackets::MakeQueryGameInfo(m_ProtocolVersion));
        m_pImpl->OnConnected();
    }

    void GameClient::OnProxyClientDisconnected(ProxyClient* connection, SocketError error)
    {
        // NULL: the lobby client stopped carrying the game.
        const ProxyClient& other = connection == &m_PublicEndPoint ? m_PrivateEndPoint : m_PublicEndPoint;
        // Losing one end point matters only when the other is down too. Example: the public one is
        // refused while the private one is still connecting, so nothing is reported; if the
        // private one then fails as well, the owner hears of it once.
        if (connection != NULL && other.GetConnectStatus() != ClientConnectStatus::Disconnected)
        {
            return;
        }
        // Told before the reset, so the owner can still read the join status and player id of the
        // game it lost. The secret and password are left untouched for a rejoin.
        m_pImpl->OnDisconnected(error);
        m_JoinGameStatus = GameClientJoinGameStatus::NotJoined;
        m_PlayerId = 0;
        m_HasQueryGameInfo = false;
        m_DelayedPackets.Clear();
    }

    void GameClient::OnPacket(ProxyClient* connection, const PacketReader& packet)
    {
        const auto id = GamePacketId(packet.GetId());
        const auto isShort = [&](int size) {
            if (packet.HasSize(size))
            {
                return false;
            }
            KVAR_DEBUG_PRINT(u"%s dropped a short packet: %d\n", connection->GetName(), int(id));
            return true;
        };
        switch (id)
        {
        case GamePacketId::Ping:
            if (!isShort(GamePackets::PING_SIZE))
            {
                // The host's time value goes back unchanged.
                SendPacket(connection->GetSocket(), GamePackets::MakePing(packet.ReadFloat(8)));
            }
            return;
        case GamePacketId::CommandData:
            m_pImpl->OnReceiveCommandData(packet.GetBody(), packet.GetBodySize());
            return;
        case GamePacketId::QueryGameInfo:
            if (!isShort(GamePackets::QUERY_ANSWER_SIZE))
            {
                const GamePackets::QueryGameInfoAnswer answer = GamePackets::ReadQueryGameInfoAnswer(packet);
                m_QueryGameInfo.gameName = answer.gameName;
                m_QueryGameInfo.hasPassword = answer.hasPassword;
                m_QueryGameInfo.maxPlayerCount = answer.maxPlayerCount;
                m_HasQueryGameInfo = true;
                m_pImpl->OnQueryGameInfoReceived();
            }
            return;
        case GamePacketId::JoinGame:
            // An answer nobody asked for, or one before the game's
            // description (which a host sends first), is the host's fault.
            if (m_JoinGameStatus != GameClientJoinGameStatus::Joining || !m_HasQueryGameInfo)
            {
                KVAR_DEBUG_PRINT(u"%s dropped a join answer it did not wait for\n", connection->GetName());
                return;
            }
            if (!isShort(GamePackets::JOIN_ANSWER_SIZE))
            {
                const int value = packet.ReadInt32(8);
                // An unlisted number becomes Rejected, because JoinGameResultToString in the next
                // line faults and returns NULL for values it does not know.
                const JoinGameResult result = IsKnownJoinResult(value) ? JoinGameResult(value) : JoinGameResult::Rejected;
                KVAR_DEBUG_PRINT(u"Received JoinGameResponse: %s\n", JoinGameResultToString(result));
                // Status and player id are both set before OnJoinGameResult, so the owner sees the
                // outcome in place when it is called.
                m_JoinGameStatus = result == JoinGameResult::Success ? GameClientJoinGameStatus::Joined
                                                                     : GameClientJoinGameStatus::NotJoined;
                m_PlayerId = result == JoinGameResult::Success ? packet.ReadInt32(12) : 0;
                m_pImpl->OnJoinGameResult(result);
            }
            return;
        // These ids are known but not expected once verified, so they share the message for
        // unknown ids. With no default label, a compiler can warn when a new id is not handled.
        case GamePacketId::VerifyConnection:
        case GamePacketId::RejoinGame:
            break;
        }
        KVAR_DEBUG_PRINT(u"%s received unknown packet: %d\n", connection->GetName(), int(id));
    }

    GameClient::ProxyClient::ProxyClient(GameClient& owner, const char16_t* name)
        : Client(name)
        , m_GameClient(owner)
    {
    }

    ClientConnectStatus GameClient::ProxyClient::GetVerifiedStatus() const
    {
        const ClientConnectStatus status = GetConnectStatus();
        return status == ClientConnectStatus::Connected && !m_IsVerified ? ClientConnectStatus::Connecting : status;
    }

    void GameClient::ProxyClient::Update()
    {
        // Packets stay queued while this end point is unverified, since sending them without a
        // verified connection would be a fault.
        if (m_IsVerified)
        {
            m_GameClient.ReleaseDelayedPackets();
        }
    }

    void GameClient::ProxyClient::OnConnected()
    {
        SendPacket(GetSocket(), GamePackets::MakeVerifyConnection(GamePackets::PROTOCOL_VERSION));
    }

    void GameClient::ProxyClient::OnDisconnected(SocketError error, const char16_t*)
    {
        m_GameClient.OnProxyClientDisconnected(this, error);
        // A later connection on this end point has to verify afresh. The flag is still true while
        // the owner is being notified.
        m_IsVerified = false;
    }

    void GameClient::ProxyClient::OnReceivePacket(const PacketReader& packet)
    {
        if (!packet.IsWhole())
        {
            KVAR_DEBUG_PRINT(u"%s dropped a packet whose size is not its length\n", GetName());
            return;
        }
        if (m_IsVerified)
        {
            m_GameClient.OnPacket(this, packet);
            return;
        }
        // Before verification any other packet is dropped without a message, so game data from an
        // unverified peer never reaches OnPacket.
        if (packet.GetId() != int(GamePacketId::VerifyConnection) || !packet.HasSize(GamePackets::VERIFY_SIZE))
        {
            return;
        }
        if (packet.ReadInt32(8) != GamePackets::VERIFICATION_ANSWER)
        {
            KVAR_DEBUG_PRINT(u"%s has failed to verify the connection.\n", GetName());
            Disconnect(SocketError::None, u"");
            return;
        }
        KVAR_DEBUG_PRINT(u"%s has verified the connection and is now considered connected.\n", GetName());
        // Set before OnProxyVerified, because the owner may join from within OnConnected, and
        // JoinGame needs the status to be Connected already.
        m_IsVerified = true;
        m_GameClient.OnProxyVerified(this);
    }
}
