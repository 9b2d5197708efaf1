/*
 * Runs the life of sockets from creation to deletion, driven by Pump. A socket stays in m_Sockets
 * until DeleteReleasedSockets; releasing it only cuts its callback link and lists it, so callbacks
 * may release sockets while the loops here still hold pointers to them. A null m_pCallback means
 * there is nobody to tell, and m_HasEnded means the final event has been settled. Code that calls
 * an owner must test m_pCallback again before the next call.
 */
#include "Engine/Network/SocketSystem.h"

#include "Engine/Debug/Report.h"
#include "Engine/Network/EndPoint.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketEventCallback.h"
#include "Engine/Platform/TextConversion.h"

namespace Kvar
{
    const char16_t* GetLastSocketErrorString()
    {
        return GetSystemErrorString(unsigned(Platform::GetLastNetError()));
    }

    SocketSystem::~SocketSystem()
    {
        // Every owner hands its socket back before the program ends.
        Verify(m_Sockets.Size() == m_ReleasedSockets.Size());
        // Released sockets are still in m_Sockets, so this one pass frees them too; deleting
        // through m_ReleasedSockets as well would free them twice.
        for (Socket* socket : m_Sockets)
        {
            delete socket;
        }
    }

    Socket* SocketSystem::CreateSocket(const char16_t* name, SocketEventCallback* callback, SocketProtocol protocol,
                                       int handle)
    {
        auto* socket = new Socket(*this, name, callback, protocol, handle);
        m_Sockets.Add(socket);
        if (callback != NULL)
        {
            // A callback object holds one socket pointer, so creating another socket with the same
            // callback replaces it.
            callback->m_pSocket = socket;
        }
        KVAR_DEBUG_PRINT(u"SocketSystem CreateSocket Id:%d Name:%s PeerIp:%s\n", socket->GetHandle(), name,
                         socket->GetPeerEndPoint().ToString().Get());
        return socket;
    }

    void SocketSystem::ReleaseSocket(Socket* socket)
    {
        // A second release before the next deletion is ignored; a duplicate entry would make
        // DeleteReleasedSockets delete the socket twice.
        if (!Verify(socket != NULL) || m_ReleasedSockets.Find(socket) != m_ReleasedSockets.End())
        {
            return;
        }
        m_ReleasedSockets.Add(socket);
        if (socket->m_pCallback != NULL)
        {
            socket->m_pCallback->m_pSocket = NULL;
        }
        socket->m_pCallback = NULL;
    }

    void SocketSystem::QueueSocketForClose(Socket* socket)
    {
        if (m_ClosingSockets.Find(socket) == m_ClosingSockets.End())
        {
            m_ClosingSockets.Add(socket);
        }
    }

    // The order matters: dispatch queues hung-up sockets, the next step tells their owners in the
    // same frame, and deletion comes last because callbacks in both earlier steps may release
    // sockets.
    void SocketSystem::Pump()
    {
        if (m_Sockets.IsEmpty())
        {
            return;
        }
        DispatchEvents();
        CloseEndedSockets();
        DeleteReleasedSockets();
    }

    void SocketSystem::DispatchEvents()
    {
        m_PollEntries.clear();
        m_PolledSockets.clear();
        for (Socket* socket : m_Sockets)
        {
            // A released socket is still watched while its connect is
            // pending, so a late completion is seen (and only logged).
            if (socket->m_Handle == -1 || socket->m_HasEnded || (socket->m_pCallback == NULL && !socket->m_IsConnecting))
            {
                continue;
            }
            Platform::NetPollEntry entry;
            entry.handle = socket->m_Handle;
            // Only listeners ask for readability, so waiting data on a connected socket does not
            // wake the dispatch.
            entry.wantRead = socket->m_IsListening;
            // A pending connect reports its end as writability. An idle connected socket would
            // nearly always be writable, so it asks only when it has something to send.
            entry.wantWrite = socket->m_IsConnecting || socket->HasUnsentData();
            m_PollEntries.push_back(entry);
            // Both lists grow together, so index i names the same socket in each.
            m_PolledSockets.push_back(socket);
        }
        if (Platform::PollSockets(m_PollEntries.data(), int(m_PollEntries.size())) == 0)
        {
            return;
        }
        // A callback may create or release sockets: the polled list is a copy,
        // and a released socket lives until DeleteReleasedSockets.
        for (size_t i = 0; i < m_PolledSockets.size(); ++i)
        {
            Socket* socket = m_PolledSockets[i];
            const Platform::NetPollEntry& entry = m_PollEntries[i];
            // Tested again after the poll because an earlier callback in this loop may have
            // released this socket.
            if (socket->m_pCallback == NULL)
            {
                if (socket->m_IsConnecting && entry.writable && !entry.failed)
                {
                    socket->OnConnected();
                }
                continue;
            }
            if (socket->m_IsListening)
            {
                if (entry.readable)
                {
                    AcceptConnections(socket);
                }
                continue;
            }
            if (socket->m_IsConnecting)
            {
                // A failed connect may show as any of these flags, so OnConnectFinished asks the
                // socket itself for the result.
                if (entry.writable || entry.failed || entry.hungUp)
                {
                    OnConnectFinished(socket);
                }
                continue;
            }
            // A datagram socket has no connection to lose, so an error on it does not close it and
            // it may still flush below.
            if (socket->m_Protocol != SocketProtocol::Udp && (entry.failed || entry.hungUp))
            {
                QueueSocketForClose(socket);
                continue;
            }
            if (entry.writable)
            {
                socket->Flush();
            }
        }
    }

    void SocketSystem::OnConnectFinished(Socket* socket)
    {
        const int error = Platform::TakePendingNetError(socket->m_Handle);
        if (error == 0)
        {
            socket->OnConnected();
            // Sends what was queued during the connect without waiting for another Pump. The
            // object is still alive even if its owner released it on hearing of the connection.
            socket->Flush();
            return;
        }
        // Both flags are set before OnError, so the owner's callback sees a finished socket.
        // m_HasEnded also keeps it out of later polls and makes CloseEndedSockets skip it: a
        // failed connect gives OnError and no OnClose.
        socket->m_IsConnecting = false;
        socket->m_HasEnded = true;
        SocketError kind = SocketError::Unknown;
        switch (Platform::GetNetFailureKind(error))
        {
        case Platform::NetFailureKind::Refused:
            kind = SocketError::ConnectionRefused;
            break;
        case Platform::NetFailureKind::Aborted:
            kind = SocketError::ConnectionAborted;
            break;
        case Platform::NetFailureKind::Unknown:
            break;
        }
        socket->m_pCallback->OnError(kind, GetSystemErrorString(unsigned(error)));
    }

    void SocketSystem::AcceptConnections(Socket* socket)
    {
        // Bounded: one frame takes at most a backlog's worth.
        for (int i = 0; i < LISTEN_BACKLOG && socket->m_pCallback != NULL; ++i)
        {
            // A result of -1 ends this frame's accepting; the listener is polled again at the next
            // Pump.
            const int handle = Platform::AcceptSocket(socket->m_Handle);
            if (handle == -1)
            {
                return;
            }
            // The handle is not recorded here, so OnAccept must wrap or close it. It may also
            // release the listener, which the loop condition catches.
            socket->m_pCallback->OnAccept(handle);
        }
    }

    void SocketSystem::CloseEndedSockets()
    {
        // OnClose may queue or release others: take the list as it grows.
        for (int i = 0; i < m_ClosingSockets.Size(); ++i)
        {
            Socket* socket = m_ClosingSockets[i];
            // Its final event was already settled, for example by a failed connect.
            if (socket->m_HasEnded)
            {
                continue;
            }
            // A peer's last message before it closed or reset is told before
            // the close.
            socket->ReceiveWaiting();
            // Set only after the waiting data is read, and before OnClose, so that a callback that
            // queues this socket again cannot cause a second OnClose.
            socket->m_HasEnded = true;
            // The owner may have released the socket while handling its last message.
            if (socket->m_pCallback != NULL)
            {
                socket->m_pCallback->OnClose();
            }
        }
        m_ClosingSockets.Clear();
    }

    void SocketSystem::DeleteReleasedSockets()
    {
        for (Socket* socket : m_ReleasedSockets)
        {
            // The pointer leaves the other lists before the delete, so neither keeps a dead socket
            // for the next Pump.
            m_Sockets.Remove(socket);
            m_ClosingSockets.Remove(socket);
            delete socket;
        }
        m_ReleasedSockets.Clear();
    }

    uint32_t SocketSystem::GetLocalHostAddress() const
    {
        if (m_Config.localHostAddress != 0)
        {
            return m_Config.localHostAddress;
        }
        char hostName[80];
        uint32_t address = 0;
        if (!Platform::GetLocalHostName(hostName, int(sizeof(hostName))))
        {
            KVAR_DEBUG_PRINT(u"gethostname failed: %s", GetLastSocketErrorString());
        }
        else if (!Platform::LookUpHostAddress(hostName, &address))
        {
            KVAR_DEBUG_PRINT(u"gethostbyname failed: %s", GetLastSocketErrorString());
        }
        else
        {
            return address;
        }
        // Both failures above are logged and end here.
        return MakeIpAddress(127, 0, 0, 1);
    }

    uint32_t SocketSystem::ResolveAddress(const char16_t* text)
    {
        // A DNS name has at most 253 characters, so it fits with its terminator.
        char narrow[256];
        Platform::WideToNarrow(text, narrow, int(sizeof(narrow)));
        uint32_t address = 0;
        return Platform::LookUpHostAddress(narrow, &address) ? address : 0xFFFFFFFFu;
    }
}
