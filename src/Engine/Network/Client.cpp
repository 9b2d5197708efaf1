/*
 * Runs one outgoing TCP connection and turns its socket events into the subclass hooks. Connect
 * creates the socket with m_SocketCallback attached; errors and closes come back through that
 * callback into Disconnect, which a caller may also use directly. Incoming data flows from Receive
 * through the socket to OnReceivePacket.
 */
#include "Engine/Network/Client.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Network/EndPoint.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/String/String.h"

namespace Kvar
{
    Client::Client(const char16_t* name)
        : m_SocketCallback(*this)
    {
        m_Name.SetTruncated(name);
    }

    Client::~Client()
    {
        // No subclass is left to hear it: only the socket goes back.
        if (m_Socket != NULL)
        {
            g_Core.GetSocketSystem()->ReleaseSocket(m_Socket);
            m_Socket = NULL;
        }
    }

    void Client::OnConnecting(int, uint32_t) {}

    void Client::Connect(int port, uint32_t address)
    {
        KVAR_DEBUG_PRINT(u"%s connecting to %s\n", m_Name.Get(), EndPoint{port, address}.ToString().Get());
        OnConnecting(port, address);
        // An existing socket must be gone first, or its pointer would be overwritten without being
        // released.
        if (!Verify(m_ConnectStatus == ClientConnectStatus::Disconnected) || !Verify(m_Socket == NULL))
        {
            return;
        }
        // Set before the socket connects, so an error raised during that call finds Connecting and
        // still reaches OnDisconnected.
        m_ConnectStatus = ClientConnectStatus::Connecting;
        FixedString<256> socketName;
        String::Format(socketName, u"%s-Socket", m_Name.Get());
        m_Socket = g_Core.GetSocketSystem()->CreateSocket(socketName.Get(), &m_SocketCallback, SocketProtocol::Tcp);
        m_Socket->SetReuseAddress();
        m_Socket->Connect(port, address);
    }

    void Client::Disconnect(SocketError error, const char16_t* text)
    {
        if (m_Socket != NULL)
        {
            g_Core.GetSocketSystem()->ReleaseSocket(m_Socket);
            m_Socket = NULL;
        }
        // A repeated call ends here, so the hook runs once per connection.
        if (m_ConnectStatus == ClientConnectStatus::Disconnected)
        {
            return;
        }
        if (error == SocketError::None)
        {
            KVAR_DEBUG_PRINT(u"Disconnecting %s\n", m_Name.Get());
        }
        else
        {
            KVAR_DEBUG_PRINT(u"Disconnect %s due to Error:%s - %s\n", m_Name.Get(), SocketErrorToString(error), text);
        }
        // The state is final before the hook runs: with no socket and status Disconnected,
        // OnDisconnected can call Connect again.
        m_ConnectStatus = ClientConnectStatus::Disconnected;
        OnDisconnected(error, text);
    }

    void Client::Receive()
    {
        if (m_Socket != NULL && m_ConnectStatus == ClientConnectStatus::Connected)
        {
            m_Socket->Receive();
        }
    }

    Socket* Client::GetSocket() const
    {
        // Gives NULL after the report when there is no socket; HasSocket asks without reporting.
        Verify(m_Socket != NULL);
        return m_Socket;
    }

    void Client::ClientSocketEventCallback::OnError(SocketError error, const char16_t* text)
    {
        m_Owner.Disconnect(error, text);
    }

    void Client::ClientSocketEventCallback::OnAccept(int acceptedHandle)
    {
        // A client socket never listens; the stray handle is not kept.
        Verify(false);
        (void)acceptedHandle;
    }

    void Client::ClientSocketEventCallback::OnConnect()
    {
        // Set before the hook, since Receive does nothing until the status is Connected.
        m_Owner.m_ConnectStatus = ClientConnectStatus::Connected;
        m_Owner.OnConnected();
    }

    void Client::ClientSocketEventCallback::OnClose()
    {
        // A close by the other side carries no error, so the subclass sees the same None as for a
        // plain Disconnect.
        m_Owner.Disconnect(SocketError::None, u"");
    }

    void Client::ClientSocketEventCallback::OnReceive(const void* data, int size, const EndPoint*)
    {
        // The reader is a temporary that ends with this statement, so a subclass must not keep a
        // reference to it.
        m_Owner.OnReceivePacket(PacketReader(data, size));
    }
}
