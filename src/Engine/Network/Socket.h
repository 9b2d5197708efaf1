#pragma once
// One IPv4 stream or datagram socket of the network layer. Every message is
// framed with a 4-byte little-endian length; outgoing bytes wait in the send
// buffer until the system takes them, incoming stream bytes in the receive
// buffer until a whole frame is there. What happens is told to one
// SocketEventCallback; connection events come from SocketSystem::Pump, and
// the owner polls Receive once per frame.
//
// A frame length below 0 or above the socket's frame limit (at most, and by
// default, SocketDataBuffer::MAX_FRAME_LENGTH) closes a stream connection
// (nothing after it can be trusted) and drops a datagram. An owner that
// expects only small messages from a peer lowers the limit, so the peer
// cannot make it hold more; likewise an unsent limit closes a connection
// whose peer lets the bytes meant for it pile up.
// A datagram is parsed alone, whole frames only, and each of its frames
// carries that datagram's sender: frames of two senders never mix.
//
// Sockets are made and deleted only by the SocketSystem; an owner hands its
// socket back with SocketSystem::ReleaseSocket and forgets it.

#include "Engine/Network/EndPoint.h"
#include "Engine/Network/SocketDataBuffer.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class SocketEventCallback;
    class SocketSystem;

    enum class SocketProtocol
    {
        None = 0, // a socket made around an accepted connection; sends like Tcp
        Tcp = 1,
        Udp = 2,
    };

    class Socket
    {
    public:
        // handle -1 opens a new socket of the protocol; otherwise it wraps an
        // accepted connection's handle.
        Socket(SocketSystem& system, const char16_t* name, SocketEventCallback* callback, SocketProtocol protocol,
               int handle);
        ~Socket();
        Socket(const Socket&) = delete;
        Socket& operator=(const Socket&) = delete;

        void SetReuseAddress();
        void SetBroadcast();
        bool Bind(int port, uint32_t address);
        // Binds the socket system's listen address.
        bool Listen(int port);
        void Connect(int port, uint32_t address);
        void Send(const void* data, int size);
        void SendTo(const EndPoint& to, const void* data, int size);
        void Flush();
        // The per-frame poll: a datagram socket reads one datagram of at most
        // RECEIVE_SIZE bytes; a stream reads what is waiting, at most one
        // longest frame's worth, and tells its whole frames.
        void Receive();

        const EndPoint& GetLocalEndPoint() const { return m_LocalEndPoint; }
        const EndPoint& GetPeerEndPoint() const { return m_PeerEndPoint; }
        const char16_t* GetName() const { return m_Name.Get(); }
        int GetHandle() const { return m_Handle; }
        SocketProtocol GetProtocol() const { return m_Protocol; }
        SocketEventCallback* GetCallback() const { return m_pCallback; }
        bool IsConnecting() const { return m_IsConnecting; }
        bool IsListening() const { return m_IsListening; }
        bool HasUnsentData() const { return m_SendBuffer.GetLiveSize() > 0; }

        // The longest frame taken from the peer: 0 to MAX_FRAME_LENGTH.
        void SetMaxFrameLength(int length);
        int GetMaxFrameLength() const { return m_MaxFrameLength; }
        // The most bytes a send may leave waiting before the connection is
        // closed; 0 for no limit (the default).
        void SetMaxUnsentBytes(int bytes) { m_MaxUnsentBytes = bytes > 0 ? bytes : 0; }
        // The memory the two buffers hold now.
        int GetBufferCapacity() const { return m_SendBuffer.GetCapacity() + m_ReceiveBuffer.GetCapacity(); }

        void* m_pUserData = NULL;

        static constexpr int RECEIVE_SIZE = 1024;
        // One read of a stream's waiting bytes.
        static constexpr int STREAM_READ_SIZE = 16 * 1024;

    private:
        friend class SocketSystem;

        void OnConnected();
        void ReadEndPoints();
        // Answers false once a frame length closed the connection.
        bool DeliverStreamFrames();
        // Before a stream's OnClose: what its peer wrote before the
        // connection went (a last message, then a reset) is still waiting in
        // the system; its whole frames are told, at most one longest frame's
        // worth. Nothing after a refused frame length is read.
        void ReceiveWaiting();
        void ReceiveStream();
        void DeliverDatagram(const uint8_t* data, int size, const EndPoint& from);

        SocketSystem& m_System;
        int m_Handle = -1;
        FixedString<256> m_Name;
        SocketEventCallback* m_pCallback = NULL;
        SocketProtocol m_Protocol = SocketProtocol::None;
        EndPoint m_LocalEndPoint;
        EndPoint m_PeerEndPoint;
        bool m_IsConnecting = false;
        bool m_IsListening = false;
        // Set once the connection ended and its OnClose was given (or due).
        bool m_HasEnded = false;
        // A send failed (the peer is gone): said once, and nothing more is
        // sent while the close is due.
        bool m_HasSendFailed = false;
        // A frame length closed the connection: nothing more is read.
        bool m_IsReceiveRefused = false;
        int m_MaxFrameLength = SocketDataBuffer::MAX_FRAME_LENGTH;
        int m_MaxUnsentBytes = 0;
        EndPoint m_SendToAddress;
        SocketDataBuffer m_SendBuffer;
        SocketDataBuffer m_ReceiveBuffer;
    };
}
