#pragma once
// The operating system's IPv4 sockets, as the network layer uses them: every
// socket is non-blocking and closed on exec, a send never raises a signal,
// "would block" is an answer rather than an error, and a datagram longer
// than the receive buffer is dropped whole instead of arriving cut short.
// Addresses are in network byte order, ports in host order.

#include <cstdint>

namespace Kvar::Platform
{
    using NetHandle = int;
    constexpr NetHandle INVALID_NET_HANDLE = -1;

    struct NetAddress
    {
        uint32_t address = 0;
        int port = 0;
    };

    enum class NetConnectResult
    {
        Connected,
        InProgress,
        Failed,
    };

    // How a failed connection ended, for the socket layer's error kinds.
    enum class NetFailureKind
    {
        Unknown,
        Aborted,
        Refused,
    };

    struct NetPollEntry
    {
        NetHandle handle = INVALID_NET_HANDLE;
        bool wantRead = false;
        bool wantWrite = false;
        bool readable = false;
        bool writable = false;
        bool failed = false;
        bool hungUp = false;
    };

    struct NetSubnet
    {
        uint32_t address = 0;
        uint32_t mask = 0;
    };

    // INVALID_NET_HANDLE on failure (GetLastNetError tells why).
    NetHandle OpenStreamSocket();
    NetHandle OpenDatagramSocket();
    // Keep-alive probes after idleSeconds of silence, then every intervalSeconds.
    bool SetKeepAlive(NetHandle handle, int idleSeconds, int intervalSeconds);
    bool SetReuseAddress(NetHandle handle);
    bool SetBroadcast(NetHandle handle);
    bool BindSocket(NetHandle handle, const NetAddress& address);
    bool ListenSocket(NetHandle handle, int backlog);
    NetConnectResult ConnectSocket(NetHandle handle, const NetAddress& address);
    // The error a deferred connect ended with (0: connected).
    int TakePendingNetError(NetHandle handle);
    // The next waiting connection, non-blocking; INVALID_NET_HANDLE when none.
    NetHandle AcceptSocket(NetHandle handle);
    // Bytes taken, or -1 (GetLastNetError tells why).
    int SendSocket(NetHandle handle, const void* data, int size);
    int SendSocketTo(NetHandle handle, const void* data, int size, const NetAddress& to);
    // Bytes read, 0 when a stream's peer closed, -1 on error or when nothing
    // waits. A datagram longer than size is consumed and reported as -1 with
    // *isTooLong set.
    int ReceiveSocket(NetHandle handle, void* buffer, int size, bool isDatagram, NetAddress* from, bool* isTooLong);
    bool GetLocalAddress(NetHandle handle, NetAddress* address);
    bool GetPeerAddress(NetHandle handle, NetAddress* address);
    void ShutdownSocket(NetHandle handle);
    void CloseSocket(NetHandle handle);
    // One look at every entry, without waiting; the number of entries with news.
    int PollSockets(NetPollEntry* entries, int count);

    int GetLastNetError();
    bool IsWouldBlockError(int error);
    NetFailureKind GetNetFailureKind(int error);

    // This machine's host name as narrow text; false when it has none.
    bool GetLocalHostName(char* buffer, int size);
    // The first IPv4 address of a host name or a dotted address.
    bool LookUpHostAddress(const char* name, uint32_t* address);
    bool ParseDottedAddress(const char* text, uint32_t* address);
    // The IPv4 subnets of this machine's interfaces, up to maxCount; their count.
    int GetLocalSubnets(NetSubnet* subnets, int maxCount);
}
