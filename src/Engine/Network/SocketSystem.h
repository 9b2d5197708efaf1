#pragma once
// SocketSystem: creates, keeps and closes the sockets of the network layer.
// Core owns the one instance; it opens and allocates nothing before the
// first socket.
//
// Pump, once per frame before the owners poll their sockets, is the one
// dispatcher of connection events: a single poll without waiting; a
// readable listener accepts (OnAccept with each new handle); a pending
// connect ends in OnConnect, or OnError (refused, aborted, unknown) with the
// system's text; a hang-up, an error or the closing list gives exactly one
// OnClose while a callback is attached, after the whole frames still waiting
// in the stream (a peer's last message before its reset) are told; writable
// sockets flush; sockets handed back are shut down, closed and deleted.
// Otherwise data is not read here: each owner calls Socket::Receive in its
// own update.
//
// The network configuration is the socket layer's, not the settings file's:
// the address listeners bind (any), the LAN broadcast address
// (255.255.255.255) and the local host address (looked up from the host
// name). Tests set loopback addresses.
//
// Sockets are made over Platform/NetworkSocket (non-blocking IPv4, no signal
// on a send, a datagram longer than the 1,024-byte read dropped whole); the
// network system pumps first in its update. Messages are framed by a
// little-endian length (over 4 MiB, or the socket's own lower limit, closes
// a stream, drops a datagram; an owner may also close a connection whose
// unsent bytes pass a limit, and a buffer grown for a large frame shrinks
// back once it is delivered); Packet
// and PacketReader write and read fields at their offsets, never whole
// structures, and a received packet is bounded by its length. LAN discovery
// lists the address an answer came from; the server answers only its own
// subnets and loopback, ten answers a second. Fake lag reads NetworkFakeLag
// (Game/Debug). Socket tests use
// tests/Support/LoopbackSockets (127.0.0.1, port 0 read back, bounded pumps);
// the real broadcast runs in a loopback-only network namespace the test
// makes.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Network/SocketError.h"
#include "Engine/Platform/NetworkSocket.h"

#include <cstdint>
#include <vector>

namespace Kvar
{
    class Socket;
    class SocketEventCallback;
    enum class SocketProtocol;

    struct SocketNetworkConfig
    {
        uint32_t listenAddress = 0;
        uint32_t broadcastAddress = 0xFFFFFFFFu;
        // 0: the first address of this machine's host name.
        uint32_t localHostAddress = 0;
    };

    class SocketSystem
    {
    public:
        static constexpr int LISTEN_BACKLOG = 10;

        SocketSystem() = default;
        // Closes what is left; a socket never handed back is reported.
        ~SocketSystem();
        SocketSystem(const SocketSystem&) = delete;
        SocketSystem& operator=(const SocketSystem&) = delete;

        // handle -1 opens a new socket; otherwise wraps an accepted handle.
        // Never returns NULL.
        Socket* CreateSocket(const char16_t* name, SocketEventCallback* callback, SocketProtocol protocol,
                             int handle = -1);
        // The socket goes to be closed; no later event reaches its callback.
        void ReleaseSocket(Socket* socket);
        void QueueSocketForClose(Socket* socket);

        void Pump();

        // Network order; falls back to 127.0.0.1 when the host name has no
        // address, so a host can still reach itself.
        uint32_t GetLocalHostAddress() const;
        // A dotted address or a host name; 0xFFFFFFFF when neither works.
        static uint32_t ResolveAddress(const char16_t* text);

        const SocketNetworkConfig& GetNetworkConfig() const { return m_Config; }
        void SetNetworkConfig(const SocketNetworkConfig& config) { m_Config = config; }

        int GetSocketCount() const { return m_Sockets.Size(); }

    private:
        void DispatchEvents();
        void OnConnectFinished(Socket* socket);
        void AcceptConnections(Socket* socket);
        void CloseEndedSockets();
        void DeleteReleasedSockets();

        DynamicVector<Socket*, 1> m_Sockets;         // every socket created
        DynamicVector<Socket*, 1> m_ReleasedSockets; // handed back, to be closed
        DynamicVector<Socket*, 1> m_ClosingSockets;  // ended, OnClose still due
        // Reused every frame: one entry per polled socket.
        std::vector<Platform::NetPollEntry> m_PollEntries;
        std::vector<Socket*> m_PolledSockets;
        SocketNetworkConfig m_Config;
    };

    // The system's text for the last socket error; valid until the next call.
    const char16_t* GetLastSocketErrorString();
}
