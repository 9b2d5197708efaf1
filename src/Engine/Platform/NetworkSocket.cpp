/*
 * Wraps the system's IPv4 socket calls for non-blocking use, from opening and connecting to
 * sending, receiving and polling, and looks up hosts and local subnets. After a failed socket call
 * GetLastNetError gives the reason, but it must be read before another system call changes errno.
 * A connect still in progress shows as writable in PollSockets once it is settled, and
 * TakePendingNetError then tells whether it succeeded.
 */
#include "Engine/Platform/NetworkSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Kvar::Platform
{
    namespace
    {
        sockaddr_in ToSockAddr(const NetAddress& address)
        {
            sockaddr_in result{};
            result.sin_family = AF_INET;
            result.sin_port = htons(uint16_t(address.port));
            // NetAddress keeps the address in network byte order, so it is copied as is, while the
            // port is in host order and needs htons.
            result.sin_addr.s_addr = address.address;
            return result;
        }

        NetAddress FromSockAddr(const sockaddr_in& address)
        {
            return NetAddress{address.sin_addr.s_addr, int(ntohs(address.sin_port))};
        }

        NetHandle OpenSocket(int type)
        {
            // Both flags are set as the socket is made: reads, writes and connects on it do not
            // wait, and a program started by exec does not inherit it.
            return ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        }

        bool SetIntOption(NetHandle handle, int level, int name, int value)
        {
            return ::setsockopt(handle, level, name, &value, sizeof(value)) == 0;
        }
    }

    NetHandle OpenStreamSocket() { return OpenSocket(SOCK_STREAM); }
    NetHandle OpenDatagramSocket() { return OpenSocket(SOCK_DGRAM); }

    bool SetKeepAlive(NetHandle handle, int idleSeconds, int intervalSeconds)
    {
        // The idle time runs before the first probe, the interval between probes. The chain stops
        // at the first option refused, and those already set stay set.
        return SetIntOption(handle, SOL_SOCKET, SO_KEEPALIVE, 1) &&
               SetIntOption(handle, IPPROTO_TCP, TCP_KEEPIDLE, idleSeconds) &&
               SetIntOption(handle, IPPROTO_TCP, TCP_KEEPINTVL, intervalSeconds);
    }

    bool SetReuseAddress(NetHandle handle) { return SetIntOption(handle, SOL_SOCKET, SO_REUSEADDR, 1); }
    bool SetBroadcast(NetHandle handle) { return SetIntOption(handle, SOL_SOCKET, SO_BROADCAST, 1); }

    bool BindSocket(NetHandle handle, const NetAddress& address)
    {
        const sockaddr_in native = ToSockAddr(address);
        return ::bind(handle, reinterpret_cast<const sockaddr*>(&native), sizeof(native)) == 0;
    }

    bool ListenSocket(NetHandle handle, int backlog) { return ::listen(handle, backlog) == 0; }

    NetConnectResult ConnectSocket(NetHandle handle, const NetAddress& address)
    {
        const sockaddr_in native = ToSockAddr(address);
        if (::connect(handle, reinterpret_cast<const sockaddr*>(&native), sizeof(native)) == 0)
        {
            return NetConnectResult::Connected;
        }
        return errno == EINPROGRESS ? NetConnectResult::InProgress : NetConnectResult::Failed;
    }

    int TakePendingNetError(NetHandle handle)
    {
        int error = 0;
        socklen_t length = sizeof(error);
        // Reading SO_ERROR also clears it, so a second call answers 0 unless a new error came in
        // between.
        if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        {
            return errno;
        }
        return error;
    }

    NetHandle AcceptSocket(NetHandle handle)
    {
        // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the
        // flags are given again.
        return ::accept4(handle, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    }

    int SendSocket(NetHandle handle, const void* data, int size)
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a
        // SIGPIPE signal, which by default ends the process. A stream may take fewer bytes than
        // size.
        return int(::send(handle, data, size_t(size), MSG_NOSIGNAL));
    }

    int SendSocketTo(NetHandle handle, const void* data, int size, const NetAddress& to)
    {
        const sockaddr_in native = ToSockAddr(to);
        return int(::sendto(handle, data, size_t(size), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&native),
                            sizeof(native)));
    }

    int ReceiveSocket(NetHandle handle, void* buffer, int size, bool isDatagram, NetAddress* from, bool* isTooLong)
    {
        *isTooLong = false;
        // length goes in as the room for the sender's address and comes back as the size filled
        // in. A failed read, or one with no full address, gives an empty NetAddress.
        sockaddr_in native{};
        socklen_t length = sizeof(native);
        // MSG_TRUNC makes a datagram socket answer the datagram's full length
        // (on a stream it would throw the bytes away).
        const ssize_t count = ::recvfrom(handle, buffer, size_t(size), isDatagram ? MSG_TRUNC : 0,
                                         reinterpret_cast<sockaddr*>(&native), &length);
        // With size 512, a datagram of 600 bytes answers 600 here: the buffer holds its first 512
        // and the rest is lost, so the read is reported as failed and from is not written.
        if (count > ssize_t(size))
        {
            *isTooLong = true;
            errno = EMSGSIZE;
            return -1;
        }
        *from = count >= 0 && length >= sizeof(native) ? FromSockAddr(native) : NetAddress{};
        return int(count);
    }

    bool GetLocalAddress(NetHandle handle, NetAddress* address)
    {
        sockaddr_in native{};
        socklen_t length = sizeof(native);
        if (::getsockname(handle, reinterpret_cast<sockaddr*>(&native), &length) != 0 || native.sin_family != AF_INET)
        {
            return false;
        }
        *address = FromSockAddr(native);
        return true;
    }

    bool GetPeerAddress(NetHandle handle, NetAddress* address)
    {
        sockaddr_in native{};
        socklen_t length = sizeof(native);
        if (::getpeername(handle, reinterpret_cast<sockaddr*>(&native), &length) != 0 || native.sin_family != AF_INET)
        {
            return false;
        }
        *address = FromSockAddr(native);
        return true;
    }

    void ShutdownSocket(NetHandle handle) { ::shutdown(handle, SHUT_RDWR); }
    void CloseSocket(NetHandle handle) { ::close(handle); }

    int PollSockets(NetPollEntry* entries, int count)
    {
        // In chunks on the stack: the socket system polls once per frame.
        constexpr int CHUNK = 64;
        pollfd native[CHUNK];
        int withNews = 0;
        for (int first = 0; first < count; first += CHUNK)
        {
            // The last chunk takes what remains: 150 entries go as 64, 64 and 22.
            const int chunk = count - first < CHUNK ? count - first : CHUNK;
            for (int i = 0; i < chunk; ++i)
            {
                const NetPollEntry& entry = entries[first + i];
                native[i].fd = entry.handle;
                // poll reports errors and hang-ups without being asked, so an entry that wants
                // neither reading nor writing still learns of them.
                native[i].events = short((entry.wantRead ? POLLIN : 0) | (entry.wantWrite ? POLLOUT : 0));
                native[i].revents = 0;
            }
            const int result = ::poll(native, nfds_t(chunk), 0);
            for (int i = 0; i < chunk; ++i)
            {
                NetPollEntry& entry = entries[first + i];
                // When poll fails or finds nothing, the flags are still written, as false, so no
                // entry keeps an answer from an earlier call.
                const short events = result > 0 ? native[i].revents : short(0);
                entry.readable = (events & POLLIN) != 0;
                entry.writable = (events & POLLOUT) != 0;
                entry.failed = (events & (POLLERR | POLLNVAL)) != 0;
                entry.hungUp = (events & POLLHUP) != 0;
            }
            withNews += result > 0 ? result : 0;
        }
        return withNews;
    }

    int GetLastNetError() { return errno; }

    // The two are one value on Linux, but POSIX lets them differ.
    bool IsWouldBlockError(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

    NetFailureKind GetNetFailureKind(int error)
    {
        switch (error)
        {
        case ECONNREFUSED:
            return NetFailureKind::Refused;
        case ECONNABORTED:
        case ECONNRESET:
        // A peer that stopped answering, as keep-alive probes find out, counts as a lost
        // connection too.
        case ETIMEDOUT:
            return NetFailureKind::Aborted;
        default:
            return NetFailureKind::Unknown;
        }
    }

    bool GetLocalHostName(char* buffer, int size)
    {
        if (size <= 0 || ::gethostname(buffer, size_t(size)) != 0)
        {
            return false;
        }
        // POSIX leaves open whether a name cut to fit is terminated, so the last byte is set here.
        buffer[size - 1] = 0;
        return true;
    }

    bool ParseDottedAddress(const char* text, uint32_t* address)
    {
        in_addr native{};
        if (::inet_pton(AF_INET, text, &native) != 1)
        {
            return false;
        }
        *address = native.s_addr;
        return true;
    }

    bool LookUpHostAddress(const char* name, uint32_t* address)
    {
        // Dotted text needs no resolver. Any other name goes to getaddrinfo, which may block the
        // caller while it asks a name server.
        if (ParseDottedAddress(name, address))
        {
            return true;
        }
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* found = nullptr;
        if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr)
        {
            // getaddrinfo reports through its own codes, so errno is set here for GetLastNetError
            // to have an answer.
            errno = EHOSTUNREACH;
            return false;
        }
        *address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
        ::freeaddrinfo(found);
        return true;
    }

    int GetLocalSubnets(NetSubnet* subnets, int maxCount)
    {
        ifaddrs* list = nullptr;
        if (::getifaddrs(&list) != 0)
        {
            return 0;
        }
        int count = 0;
        for (const ifaddrs* entry = list; entry != nullptr && count < maxCount; entry = entry->ifa_next)
        {
            // An interface may have no address or netmask, and an address of another family cannot
            // be read as sockaddr_in. Skipped entries do not use up maxCount.
            if (entry->ifa_addr == nullptr || entry->ifa_netmask == nullptr || entry->ifa_addr->sa_family != AF_INET)
            {
                continue;
            }
            subnets[count].address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
            subnets[count].mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr;
            ++count;
        }
        ::freeifaddrs(list);
        return count;
    }
}
