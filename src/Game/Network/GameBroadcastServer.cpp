/*
 * Answers discovery queries with the hosted game's name and port. Start stores what the answers
 * will say and takes a snapshot of the machine's subnets, then binds the UDP port. Update polls
 * the socket, and OnReceive filters each query by size, version, sender address and rate before
 * one record goes back to the sender. Stop must have released the socket before destruction.
 */
#include "Game/Network/GameBroadcastServer.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/EndPoint.h"
#include "Engine/Network/Packet.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Platform/NetworkSocket.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Network/GameBroadcastResponse.h"

namespace Kvar
{
    namespace
    {
        constexpr uint32_t LOOPBACK_NETWORK = MakeIpAddress(127, 0, 0, 0);
        constexpr uint32_t LOOPBACK_MASK = MakeIpAddress(255, 0, 0, 0);
    }

    GameBroadcastServer::~GameBroadcastServer()
    {
        Verify(m_pSocket == NULL);
    }

    void GameBroadcastServer::Start(const char16_t* gameName, int hostPort)
    {
        Start(gameName, hostPort, g_Settings.GetInt(Settings::Index::GameBroadcastPort));
    }

    void GameBroadcastServer::Start(const char16_t* gameName, int hostPort, int broadcastPort)
    {
        Stop();
        m_ProtocolVersion = GameBroadcastResponse::PROTOCOL_VERSION;
        // The name's capacity of 16 includes the terminator, so a longer name is cut to 15
        // characters.
        m_GameName.SetTruncated(gameName);
        m_HostPort = hostPort;
        m_AnswersInWindow = 0;
        Platform::NetSubnet subnets[MAX_SUBNETS];
        // Read once per Start: a network joined later is not recognised until the server is
        // started again.
        m_SubnetCount = Platform::GetLocalSubnets(subnets, MAX_SUBNETS);
        for (int i = 0; i < m_SubnetCount; ++i)
        {
            m_SubnetAddresses[i] = subnets[i].address;
            m_SubnetMasks[i] = subnets[i].mask;
        }
        SocketSystem* system = g_Core.GetSocketSystem();
        Socket* socket = system->CreateSocket(u"GameBroadcastServer-Socket", this, SocketProtocol::Udp);
        socket->Bind(broadcastPort, system->GetNetworkConfig().listenAddress);
    }

    void GameBroadcastServer::Stop()
    {
        if (m_pSocket != NULL)
        {
            g_Core.GetSocketSystem()->ReleaseSocket(m_pSocket);
        }
    }

    void GameBroadcastServer::Update()
    {
        if (m_pSocket != NULL)
        {
            m_pSocket->Receive();
        }
    }

    int GameBroadcastServer::GetPort() const
    {
        return m_pSocket != NULL ? m_pSocket->GetLocalEndPoint().port : 0;
    }

    bool GameBroadcastServer::IsFromLocalNetwork(uint32_t address) const
    {
        if ((address & LOOPBACK_MASK) == LOOPBACK_NETWORK)
        {
            return true;
        }
        for (int i = 0; i < m_SubnetCount; ++i)
        {
            if ((address & m_SubnetMasks[i]) == (m_SubnetAddresses[i] & m_SubnetMasks[i]))
            {
                return true;
            }
        }
        return false;
    }

    // Counts answers in a window that opens with the first request at least one second after the
    // last one opened. If it opened at 5.0 and ten answers were taken by 5.4, requests are refused
    // until 6.0. A true result has already used up one answer.
    bool GameBroadcastServer::TakeAnswerAllowance()
    {
        const float now = g_TimeSystem.GetRealTime();
        // The second test covers a clock that went back; without it the old window would last
        // until time caught up.
        if (now - m_AnswerWindowStart >= 1.0f || now < m_AnswerWindowStart)
        {
            m_AnswerWindowStart = now;
            m_AnswersInWindow = 0;
        }
        if (m_AnswersInWindow >= MAX_ANSWERS_PER_SECOND)
        {
            return false;
        }
        ++m_AnswersInWindow;
        return true;
    }

    void GameBroadcastServer::OnReceive(const void* data, int size, const EndPoint* from)
    {
        if (size != GameBroadcastResponse::QUERY_SIZE)
        {
            KVAR_DEBUG_PRINT(u"GameBroadcastServer received unknown packet.\n");
            return;
        }
        const int version = PacketReader(data, size).ReadInt32(0);
        // The allowance comes last because asking for it spends it: queries of another version or
        // from a foreign address must not use up the answers meant for real clients.
        if (version != m_ProtocolVersion || !IsFromLocalNetwork(from->address) || !TakeAnswerAllowance())
        {
            return;
        }
        GameBroadcastResponse response;
        // The client replaces this address with the one the packet came from.
        response.hostAddress = g_Core.GetSocketSystem()->GetLocalHostAddress();
        response.gameName = m_GameName;
        response.hostPort = m_HostPort;
        uint8_t record[GameBroadcastResponse::SIZE];
        response.Write(record);
        KVAR_DEBUG_PRINT(u"Sending GameBroadcastResponse to %s.\n", from->ToString().Get());
        m_pSocket->SendTo(*from, record, GameBroadcastResponse::SIZE);
    }
}
