/*
 * Sends one UDP discovery query and collects the replies. Start opens a socket with this object as
 * its callback, Update polls that socket, and what arrives comes back through OnReceive. The
 * inherited m_pSocket tells whether a search is running, and Stop must have released it before the
 * object is destroyed.
 */
#include "Game/Network/GameBroadcastClient.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/EndPoint.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketSystem.h"

namespace Kvar
{
    GameBroadcastClient::~GameBroadcastClient()
    {
        Verify(m_pSocket == NULL);
    }

    void GameBroadcastClient::Start()
    {
        Start(g_Settings.GetInt(Settings::Index::GameBroadcastPort));
    }

    void GameBroadcastClient::Start(int broadcastPort)
    {
        // A second Start drops the running search first, so late answers to it do not mix with the
        // new list.
        Stop();
        m_Responses.Clear();
        SocketSystem* system = g_Core.GetSocketSystem();
        Socket* socket = system->CreateSocket(u"GameBroadcastClient-Socket", this, SocketProtocol::Udp);
        socket->SetBroadcast();
        // Port 0 lets the system choose, which leaves the broadcast port free for a server on the
        // same machine.
        socket->Bind(0, system->GetNetworkConfig().listenAddress);
        uint8_t query[GameBroadcastResponse::QUERY_SIZE];
        const auto version = uint32_t(GameBroadcastResponse::PROTOCOL_VERSION);
        for (int i = 0; i < 4; ++i)
        {
            // Low byte first, whatever the machine's byte order: version 12 goes out as 12, 0, 0,
            // 0.
            query[i] = uint8_t(version >> (8 * i));
        }
        socket->SendTo(EndPoint{broadcastPort, system->GetNetworkConfig().broadcastAddress}, query, int(sizeof(query)));
    }

    void GameBroadcastClient::Stop()
    {
        if (m_pSocket != NULL)
        {
            g_Core.GetSocketSystem()->ReleaseSocket(m_pSocket);
        }
    }

    void GameBroadcastClient::Update()
    {
        if (m_pSocket != NULL)
        {
            m_pSocket->Receive();
        }
    }

    void GameBroadcastClient::OnReceive(const void* data, int size, const EndPoint* from)
    {
        if (size != GameBroadcastResponse::SIZE)
        {
            KVAR_DEBUG_PRINT(u"GameBroadcastClient received unknown packet.\n");
            return;
        }
        GameBroadcastResponse response = GameBroadcastResponse::Read(static_cast<const uint8_t*>(data));
        response.hostAddress = from->address;
        KVAR_DEBUG_PRINT(u"Received GameBroadcastResponse: %s - %s\n", IpAddressToString(response.hostAddress).Get(),
                         response.gameName.Get());
        // Without a callback the answer is not listed either, so the callback has to be set before
        // answers are read.
        if (m_pCallback != NULL)
        {
            m_Responses.Add(response);
            // The callback gets the local response, not the list's element, so it stays valid even
            // if the callback clears the list.
            m_pCallback->OnGameBroadcastResponse(response, m_Responses.Size() - 1);
        }
    }
}
