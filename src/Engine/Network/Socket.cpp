/*
 * Moves framed messages between a system socket and one callback. Send appends a frame to the send
 * buffer and Flush offers the waiting bytes to the system, keeping what it does not take. Receive
 * reads a datagram or a run of stream blocks, and the Deliver methods cut the bytes into frames
 * and check each length before telling the callback. Failures that end a connection are queued
 * with the SocketSystem rather than closed on the spot, since the socket is still in use further
 * up the call. The callback can become NULL while a handler runs, so the loops test it again.
 */
#include "Engine/Network/Socket.h"

#include "Engine/Debug/Report.h"
#include "Engine/Network/SocketEventCallback.h"
#include "Engine/Network/SocketSystem.h"
#include "Engine/Platform/NetworkSocket.h"

namespace Kvar
{
    namespace
    {
        // Keep-alive probes start after 60 quiet seconds and repeat each second, so a peer that
        // vanished without closing is noticed even when nothing is sent.
        constexpr int KEEP_ALIVE_IDLE_SECONDS = 60;
        constexpr int KEEP_ALIVE_INTERVAL_SECONDS = 1;

        Platform::NetAddress ToNetAddress(const EndPoint& endPoint)
        {
            // NetAddress takes the address first and EndPoint the port first; both are filled by
            // position, so the order here and in ToEndPoint matters.
            return Platform::NetAddress{endPoint.address, endPoint.port};
        }

        EndPoint ToEndPoint(const Platform::NetAddress& address)
        {
            return EndPoint{address.port, address.address};
        }

        bool IsFrameLengthValid(int32_t length, int maxLength)
        {
            // 0 is a valid, empty frame, and the limit itself is still allowed. Negative lengths
            // must fail: DeliverDatagram passes -1 for a missing length.
            return length >= 0 && length <= maxLength;
        }
    }

    Socket::Socket(SocketSystem& system, const char16_t* name, SocketEventCallback* callback, SocketProtocol protocol,
                   int handle)
        : m_System(system)
        , m_Handle(handle)
        , m_pCallback(callback)
        , m_Protocol(protocol)
    {
        m_Name.SetTruncated(name);
        if (handle == -1)
        {
            if (protocol == SocketProtocol::Tcp)
            {
                m_Handle = Platform::OpenStreamSocket();
            }
            else if (protocol == SocketProtocol::Udp)
            {
                m_Handle = Platform::OpenDatagramSocket();
            }
            else
            {
                Verify(false);
            }
            // A socket that could not be opened still exists with handle -1; Flush and Receive
            // then do nothing.
            if (m_Handle == -1)
            {
                KVAR_DEBUG_PRINT(u"Failed to create socket: %s\n", GetLastSocketErrorString());
            }
        }
        else
        {
            // An accepted connection already has both addresses; a socket opened here gets its own
            // after Bind or OnConnected.
            ReadEndPoints();
        }
        KVAR_DEBUG_PRINT(u"%s created - Id:%d\n", m_Name.Get(), m_Handle);
        if (m_Handle != -1 && m_Protocol != SocketProtocol::Udp)
        {
            Platform::SetKeepAlive(m_Handle, KEEP_ALIVE_IDLE_SECONDS, KEEP_ALIVE_INTERVAL_SECONDS);
        }
    }

    Socket::~Socket()
    {
        // Bytes still in the send buffer are dropped, as nothing is flushed here. The callback is
        // not deleted either; it belongs to whoever passed it in.
        if (m_Handle != -1)
        {
            Platform::ShutdownSocket(m_Handle);
            Platform::CloseSocket(m_Handle);
        }
    }

    void Socket::ReadEndPoints()
    {
        // Each address is stored only if the system gives it, so a socket that is bound but not
        // connected keeps its former peer address.
        Platform::NetAddress address;
        if (Platform::GetLocalAddress(m_Handle, &address))
        {
            m_LocalEndPoint = ToEndPoint(address);
        }
        if (Platform::GetPeerAddress(m_Handle, &address))
        {
            m_PeerEndPoint = ToEndPoint(address);
        }
    }

    void Socket::SetReuseAddress()
    {
        const bool setOptResult = Platform::SetReuseAddress(m_Handle);
        Verify(setOptResult);
    }

    void Socket::SetBroadcast()
    {
        const bool setOptResult = Platform::SetBroadcast(m_Handle);
        Verify(setOptResult);
    }

    bool Socket::Bind(int port, uint32_t address)
    {
        const EndPoint endPoint{port, address};
        KVAR_DEBUG_PRINT(u"%s binding to %s\n", m_Name.Get(), endPoint.ToString().Get());
        if (!Platform::BindSocket(m_Handle, ToNetAddress(endPoint)))
        {
            KVAR_DEBUG_PRINT(u"Failed to bind socket: %s\n", GetLastSocketErrorString());
            return false;
        }
        // With port 0 the system chooses the port, so the real one is known only by reading it
        // back after the bind.
        ReadEndPoints();
        KVAR_DEBUG_PRINT(u"%s now bound to %s\n", m_Name.Get(), m_LocalEndPoint.ToString().Get());
        return true;
    }

    bool Socket::Listen(int port)
    {
        if (!Bind(port, m_System.GetNetworkConfig().listenAddress))
        {
            return false;
        }
        KVAR_DEBUG_PRINT(u"bind sucess... starting listen\n");
        if (!Platform::ListenSocket(m_Handle, SocketSystem::LISTEN_BACKLOG))
        {
            KVAR_DEBUG_PRINT(u"Failed to listen on socket: %s\n", GetLastSocketErrorString());
            return false;
        }
        // Set only when both steps worked. From here on Receive skips this socket, since a
        // listener carries no data of its own.
        m_IsListening = true;
        return true;
    }

    void Socket::Connect(int port, uint32_t address)
    {
        const EndPoint endPoint{port, address};
        KVAR_DEBUG_PRINT(u"%s connecting to %s\n", m_Name.Get(), endPoint.ToString().Get());
        // An immediate success or failure is told from inside this call, so the callback must be
        // ready before Connect is called. When the attempt is in progress, m_IsConnecting stays
        // set until OnConnected clears it.
        switch (Platform::ConnectSocket(m_Handle, ToNetAddress(endPoint)))
        {
        case Platform::NetConnectResult::Connected:
            OnConnected();
            return;
        case Platform::NetConnectResult::InProgress:
            m_IsConnecting = true;
            return;
        case Platform::NetConnectResult::Failed:
            break;
        }
        KVAR_DEBUG_PRINT(u"Failed to connect socket.\n");
        if (m_pCallback != NULL)
        {
            m_pCallback->OnError(SocketError::Unknown, u"");
        }
    }

    void Socket::OnConnected()
    {
        m_IsConnecting = false;
        if (m_pCallback == NULL)
        {
            KVAR_DEBUG_PRINT(u"%s has connected while being queued for release... ignored.\n", m_Name.Get());
            return;
        }
        // The addresses are read before the callback is told, so OnConnect can use them; stream
        // frames are later delivered with this peer address.
        ReadEndPoints();
        KVAR_DEBUG_PRINT(u"%s has connected to %s\n", m_Name.Get(), m_PeerEndPoint.ToString().Get());
        m_pCallback->OnConnect();
    }

    void Socket::SetMaxFrameLength(int length)
    {
        // The limit is clamped: -5 becomes 0, which admits only empty frames, and anything above
        // MAX_FRAME_LENGTH becomes that maximum.
        m_MaxFrameLength = length < 0                                  ? 0
                           : length > SocketDataBuffer::MAX_FRAME_LENGTH ? SocketDataBuffer::MAX_FRAME_LENGTH
                                                                         : length;
    }

    void Socket::Send(const void* data, int size)
    {
        // Nothing goes out of an ended connection, or one whose send failed:
        // the bytes would only pile up.
        if (m_HasEnded || m_HasSendFailed)
        {
            return;
        }
        m_SendBuffer.AppendFrame(data, size);
        Flush();
        // Tested after the flush, so only bytes the system did not take count: with a limit of
        // 1000, 1500 waiting and 600 taken leave 900, and the connection stays. After a failed
        // send the buffer is already empty, so the close is not queued a second time here.
        if (m_MaxUnsentBytes > 0 && m_SendBuffer.GetLiveSize() > m_MaxUnsentBytes)
        {
            KVAR_DEBUG_PRINT(u"Socket '%s' holds %d unsent bytes, more than %d: closing\n", m_Name.Get(),
                             m_SendBuffer.GetLiveSize(), m_MaxUnsentBytes);
            // The dropped bytes may include the rest of a frame already partly sent, so the stream
            // cannot go on and has to close.
            m_SendBuffer.Clear();
            m_System.QueueSocketForClose(this);
        }
    }

    void Socket::SendTo(const EndPoint& to, const void* data, int size)
    {
        Verify(m_Protocol == SocketProtocol::Udp);
        m_SendToAddress = to;
        m_SendBuffer.AppendFrame(data, size);
        Flush();
    }

    void Socket::Flush()
    {
        const int size = m_SendBuffer.GetLiveSize();
        if (size == 0 || m_Handle == -1 || m_HasEnded || m_HasSendFailed)
        {
            return;
        }
        int written = -1;
        switch (m_Protocol)
        {
        case SocketProtocol::Tcp:
        case SocketProtocol::None:
            written = Platform::SendSocket(m_Handle, m_SendBuffer.GetLive(), size);
            break;
        case SocketProtocol::Udp:
            written = Platform::SendSocketTo(m_Handle, m_SendBuffer.GetLive(), size, ToNetAddress(m_SendToAddress));
            break;
        }
        if (written >= 0)
        {
            // The system may take only part: of 5000 bytes with 3000 taken, the last 2000 stay in
            // order for the next Flush. A frame may therefore be split between two sends.
            m_SendBuffer.Consume(written);
            m_SendBuffer.ReleaseSurplus();
            return;
        }
        // A full system buffer is no failure; the bytes stay waiting and a later Flush offers them
        // again.
        if (Platform::IsWouldBlockError(Platform::GetLastNetError()))
        {
            return;
        }
        KVAR_DEBUG_PRINT(u"Socket '%s' failed send: %s\n", m_Name.Get(), GetLastSocketErrorString());
        m_SendBuffer.Clear();
        if (m_Protocol == SocketProtocol::Udp)
        {
            // A datagram that cannot go is lost, not the socket.
            return;
        }
        // The connection is gone: every later send until its close would
        // fail (and say so) again.
        m_HasSendFailed = true;
        m_System.QueueSocketForClose(this);
    }

    void Socket::Receive()
    {
        if (m_Handle == -1 || m_HasEnded || m_IsListening)
        {
            return;
        }
        if (m_Protocol != SocketProtocol::Udp)
        {
            ReceiveStream();
            return;
        }
        // The buffer must hold the 4-byte frame lengths too, so a datagram with a single frame
        // carries at most 1020 message bytes.
        uint8_t data[RECEIVE_SIZE];
        Platform::NetAddress from;
        bool isTooLong = false;
        const int count = Platform::ReceiveSocket(m_Handle, data, RECEIVE_SIZE, m_Protocol == SocketProtocol::Udp, &from, &isTooLong);
        if (count < 0)
        {
            // The error is fetched at once, before another system call can replace it. No datagram
            // error closes the socket.
            const int error = Platform::GetLastNetError();
            if (isTooLong)
            {
                KVAR_DEBUG_PRINT(u"Socket '%s' dropped a datagram longer than %d bytes\n", m_Name.Get(), RECEIVE_SIZE);
            }
            else if (!Platform::IsWouldBlockError(error))
            {
                KVAR_DEBUG_PRINT(u"Socket '%s' failed recv: (%d) - %s\n", m_Name.Get(), error,
                                 GetSystemErrorString(unsigned(error)));
            }
            return;
        }
        DeliverDatagram(data, count, ToEndPoint(from));
    }

    void Socket::ReceiveStream()
    {
        // The owner polls once a frame: a read of one block a poll would take
        // a frame of the largest size thousands of frames to arrive, and hold
        // every message behind it (and the game waiting on them) that long.
        // What is waiting is read now, at most one largest frame's worth, so a
        // peer that never stops sending cannot hold the poll for ever.
        const int maxReads = m_MaxFrameLength / STREAM_READ_SIZE + 2;
        // The conditions are tested before each read because a handler called for the last block
        // may have given the socket up.
        for (int i = 0; i < maxReads && !m_HasEnded && !m_IsReceiveRefused && m_pCallback != NULL; ++i)
        {
            uint8_t data[STREAM_READ_SIZE];
            Platform::NetAddress from;
            bool isTooLong = false;
            const int count = Platform::ReceiveSocket(m_Handle, data, STREAM_READ_SIZE, false, &from, &isTooLong);
            if (count < 0)
            {
                const int error = Platform::GetLastNetError();
                if (!Platform::IsWouldBlockError(error))
                {
                    KVAR_DEBUG_PRINT(u"Socket '%s' failed recv: (%d) - %s\n", m_Name.Get(), error,
                                     GetSystemErrorString(unsigned(error)));
                }
                return;
            }
            // On a stream, 0 bytes means that the peer has closed its sending side; having nothing
            // to read yet is a negative count instead.
            if (count == 0)
            {
                KVAR_DEBUG_PRINT(u"Socket %s:%d recv 0 bytes closing...\n", m_Name.Get(), m_Handle);
                m_System.QueueSocketForClose(this);
                return;
            }
            m_ReceiveBuffer.AppendRaw(data, count);
            // A block that was not filled means nothing more was waiting, so another read is
            // saved. A full one may have more behind it.
            if (!DeliverStreamFrames() || count < STREAM_READ_SIZE)
            {
                return;
            }
        }
    }

    // Unlike ReceiveStream, this treats an error and an end of stream alike and queues no close
    // for them, as the close is already on its way. It must run before m_HasEnded is set, or it
    // returns without reading.
    void Socket::ReceiveWaiting()
    {
        if (m_Handle == -1 || m_HasEnded || m_IsListening || m_IsReceiveRefused || m_Protocol == SocketProtocol::Udp)
        {
            return;
        }
        // The smaller block needs more reads for the same frame: a limit of 100000 gives 97 + 2 =
        // 99 reads, or 101376 bytes.
        const int maxReads = m_MaxFrameLength / RECEIVE_SIZE + 2;
        for (int i = 0; i < maxReads && m_pCallback != NULL; ++i)
        {
            uint8_t data[RECEIVE_SIZE];
            Platform::NetAddress from;
            bool isTooLong = false;
            const int count = Platform::ReceiveSocket(m_Handle, data, RECEIVE_SIZE, false, &from, &isTooLong);
            if (count <= 0)
            {
                return;
            }
            m_ReceiveBuffer.AppendRaw(data, count);
            if (!DeliverStreamFrames())
            {
                return;
            }
        }
    }

    bool Socket::DeliverStreamFrames()
    {
        // A copy, so the address handed to the handlers stays the same whatever they do to the
        // socket.
        const EndPoint from = m_PeerEndPoint;
        while (m_ReceiveBuffer.HasLength() && !m_HasEnded)
        {
            // The length is judged as soon as its 4 bytes are there, before the body arrives;
            // otherwise a peer could announce a huge frame and have the buffer grow towards it.
            const int32_t length = m_ReceiveBuffer.PeekLength();
            if (!IsFrameLengthValid(length, m_MaxFrameLength))
            {
                KVAR_DEBUG_PRINT(u"Socket '%s' received a frame length of %d: closing\n", m_Name.Get(), length);
                m_ReceiveBuffer.Clear();
                m_IsReceiveRefused = true;
                m_System.QueueSocketForClose(this);
                return false;
            }
            // An incomplete frame stays in the buffer: if the length says 100 and 60 bytes have
            // come, the next read continues with the missing 40.
            if (!m_ReceiveBuffer.HasData())
            {
                break;
            }
            int size = 0;
            // Each pass takes one frame out, which is what lets the loop end. Without a callback
            // the frames are still taken out, but told to nobody.
            const uint8_t* message = m_ReceiveBuffer.Extract(&size);
            if (m_pCallback != NULL)
            {
                m_pCallback->OnReceive(message, size, &from);
            }
        }
        // The memory is given back only after the loop, when no handler is still reading a
        // message.
        m_ReceiveBuffer.ReleaseSurplus();
        return true;
    }

    void Socket::DeliverDatagram(const uint8_t* data, int size, const EndPoint& from)
    {
        // Checked whole before any frame is told: a datagram is one sender's
        // one write, and a bad part makes all of it suspect.
        for (int offset = 0; offset < size;)
        {
            // Fewer than 4 bytes left cannot hold a length, so -1 makes the check below refuse the
            // datagram.
            const int32_t length = size - offset >= 4 ? ReadFrameLength(data + offset) : -1;
            // Comparing with what is left avoids adding an unchecked length to the offset. In a
            // 20-byte datagram two frames of 6 step the offset from 0 to 10 to 20; if the second
            // claimed 7, only 6 would be left and neither frame would be told.
            if (!IsFrameLengthValid(length, m_MaxFrameLength) || length > size - offset - 4)
            {
                KVAR_DEBUG_PRINT(u"Socket '%s' dropped a malformed datagram from %s\n", m_Name.Get(),
                                 from.ToString().Get());
                return;
            }
            offset += 4 + length;
        }
        // The lengths were proved by the first pass and are not checked again. If a handler gives
        // the socket up, the remaining frames are skipped.
        for (int offset = 0; offset < size && m_pCallback != NULL;)
        {
            const int32_t length = ReadFrameLength(data + offset);
            m_pCallback->OnReceive(data + offset + 4, length, &from);
            offset += 4 + length;
        }
    }
}
