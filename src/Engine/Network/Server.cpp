/*
 * Owns a listening socket and the connections accepted on it, and turns their socket events into
 * the hooks a subclass overrides. Setup opens the listener, whose callback passes each new handle
 * to Accept; Accept wraps it in a socket with a heap callback of its own and lists it. Update
 * polls the listed sockets, and their frames come back through that callback to OnReceivePacket. A
 * listed connection leaves through DisconnectAcceptedSocket, which releases the socket and deletes
 * the callback.
 */
#include "Engine/Network/Server.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/EndPoint.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Platform/NetworkSocket.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"

namespace Kvar
{
    Server::Server()
        : m_Name(u"GameServer")
        , m_ListenerCallback(*this)
    {
    }

    Server::~Server()
    {
        // The derived part is already destroyed here, so the hooks reached from this destructor
        // are Server's own empty ones.
        DisconnectAllAcceptedSockets();
        ReleaseListener();
        OnShutdown();
    }

    void Server::ReleaseListener()
    {
        if (m_ListenerSocket != NULL)
        {
            g_Core.GetSocketSystem()->ReleaseSocket(m_ListenerSocket);
            m_ListenerSocket = NULL;
        }
    }

    int Server::GetListenPort() const
    {
        // After Setup(0) this is the port the system picked, because Bind reads the local address
        // back.
        return m_ListenerSocket != NULL ? m_ListenerSocket->GetLocalEndPoint().port : 0;
    }

    bool Server::Setup(int port)
    {
        KVAR_DEBUG_PRINT(u"Setup:%s (port=%d listenBacklog=%d)\n", m_Name.Get(), port, SocketSystem::LISTEN_BACKLOG);
        Verify(m_ListenerSocket == NULL);
        FixedString<256> socketName;
        String::Format(socketName, u"%s-Socket", m_Name.Get());
        m_ListenerSocket =
            g_Core.GetSocketSystem()->CreateSocket(socketName.Get(), &m_ListenerCallback, SocketProtocol::Tcp);
        // Address reuse has to be set before Listen, which binds the socket; set later it would
        // not affect that bind.
        m_ListenerSocket->SetReuseAddress();
        const bool isListening = m_ListenerSocket->Listen(port);
        if (!isListening)
        {
            DisconnectAllAcceptedSockets();
            ReleaseListener();
            OnShutdown();
        }
        OnSetup(port);
        return isListening;
    }

    void Server::Update()
    {
        // A read may disconnect the socket it reads: walk by index and only
        // step on when the entry stayed.
        for (int i = 0; i < m_AcceptedSockets.Size();)
        {
            Socket* socket = m_AcceptedSockets[i].socket;
            socket->Receive();
            // The size is tested first because the read may have removed the last entry. If the
            // socket at index 1 of three goes away during its read, index 1 is looked at again and
            // the entry now there is not skipped.
            if (i < m_AcceptedSockets.Size() && m_AcceptedSockets[i].socket == socket)
            {
                ++i;
            }
        }
        OnUpdate();
        const float now = g_TimeSystem.GetRealTime();
        // One timer serves all connections, so a new one waits for the next common round. After a
        // round at 10.0 nothing is sent at 15.0 exactly, but the first update past it sends.
        if (now - m_LastPingTime > PING_INTERVAL_SECONDS)
        {
            for (int i = 0; i < m_AcceptedSockets.Size(); ++i)
            {
                SendPing(m_AcceptedSockets[i].socket, now);
            }
            m_LastPingTime = now;
        }
    }

    const Server::AcceptedSocketInfo* Server::FindAcceptedSocketInfo(const Socket* socket) const
    {
        for (const AcceptedSocketInfo& info : m_AcceptedSockets)
        {
            if (info.socket == socket)
            {
                // This points into the list, so it must not be kept across an accept or a
                // disconnection.
                return &info;
            }
        }
        return NULL;
    }

    void Server::OnPingAnswer(Socket* socket, float sentTime)
    {
        auto* info = const_cast<AcceptedSocketInfo*>(FindAcceptedSocketInfo(socket));
        if (info != NULL)
        {
            // The latency is the whole round trip, and sentTime must come from the same real-time
            // clock: sent at 12.00 and answered at 12.08 gives 0.08 seconds.
            info->latency = g_TimeSystem.GetRealTime() - sentTime;
        }
    }

    void Server::DisconnectAcceptedSocket(Socket* socket)
    {
        KVAR_DEBUG_PRINT(u"Server DisconnectAcceptedSocket Id:%d Name:%s PeerIp:%s\n", socket->GetHandle(),
                         socket->GetName(), socket->GetPeerEndPoint().ToString().Get());
        AcceptedSocketInfo key;
        key.socket = socket;
        auto i = m_AcceptedSockets.Find(key);
        if (!Verify(i != m_AcceptedSockets.End()))
        {
            return;
        }
        // The entry goes before the hook runs, so OnPlayerDisconnected sees a list without this
        // socket, while the socket itself can still be used.
        m_AcceptedSockets.Erase(i);
        OnPlayerDisconnected(socket);
        // The callback is fetched while the socket is still ours and deleted only after the
        // release, so the socket is never left in use with a deleted callback.
        SocketEventCallback* callback = socket->GetCallback();
        g_Core.GetSocketSystem()->ReleaseSocket(socket);
        delete callback;
    }

    void Server::DisconnectAllAcceptedSockets()
    {
        while (!m_AcceptedSockets.IsEmpty())
        {
            // Each call erases the entry it is given, so index 0 is a new socket every time until
            // the list is empty.
            DisconnectAcceptedSocket(m_AcceptedSockets[0].socket);
        }
    }

    int64_t Server::GetConnectionBufferBytes() const
    {
        int64_t bytes = 0;
        for (const AcceptedSocketInfo& info : m_AcceptedSockets)
        {
            bytes += info.socket->GetBufferCapacity();
        }
        return bytes;
    }

    void Server::Accept(int handle)
    {
        if (!IsAcceptAllowed())
        {
            // Closed at once, never made a socket: one line for each.
            Platform::NetAddress peer;
            const EndPoint from =
                Platform::GetPeerAddress(handle, &peer) ? EndPoint{peer.port, peer.address} : EndPoint{};
            KVAR_DEBUG_PRINT(u"%s refused a connection from %s\n", m_Name.Get(), from.ToString().Get());
            // No Socket owns this handle, so it must be closed here or it would leak.
            Platform::ShutdownSocket(handle);
            Platform::CloseSocket(handle);
            return;
        }
        auto* callback = new AcceptedSocketEventCallback(*this);
        FixedString<256> name;
        String::Format(name, u"%s-%d", m_Name.Get(), m_AcceptedSockets.Size());
        AcceptedSocketInfo info;
        info.socket = g_Core.GetSocketSystem()->CreateSocket(name.Get(), callback, SocketProtocol::None, handle);
        // Listed before the hook, so OnPlayerConnected can already find the socket or disconnect
        // it.
        m_AcceptedSockets.Add(info);
        OnPlayerConnected(info.socket);
    }

    void Server::ListenerSocketEventCallback::OnAccept(int acceptedHandle)
    {
        m_Owner.Accept(acceptedHandle);
    }

    void Server::ListenerSocketEventCallback::OnConnect()
    {
        Verify(false);
    }

    void Server::AcceptedSocketEventCallback::OnConnect()
    {
        Verify(false);
    }

    void Server::AcceptedSocketEventCallback::OnClose()
    {
        // This deletes the callback it is called on, so nothing may touch a member after it.
        m_Owner.DisconnectAcceptedSocket(m_pSocket);
    }

    void Server::AcceptedSocketEventCallback::OnReceive(const void* data, int size, const EndPoint*)
    {
        // The reader is a view of the delivered bytes, not a copy, and its header is still
        // unchecked: the hook calls IsWhole or HasSize and copies what it wants to keep.
        m_Owner.OnReceivePacket(m_pSocket, PacketReader(data, size));
    }
}
