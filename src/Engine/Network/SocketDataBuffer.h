#pragma once
// One direction's bytes of a socket: appended at the end, consumed from the
// front. Compacts before it grows (doubling), so a steady connection stops
// allocating once its buffers fit its messages. A block grown past
// KEPT_CAPACITY for a large frame goes back to its usual size once the bytes
// left in it fit (ReleaseSurplus): one large frame does not pin its memory
// for the connection's life.

#include <cstdint>

namespace Kvar
{
    class SocketDataBuffer
    {
    public:
        // The most a frame may carry; a longer length prefix is a broken or
        // hostile peer, never a message.
        static constexpr int MAX_FRAME_LENGTH = 4 * 1024 * 1024;
        static constexpr int INITIAL_CAPACITY = 1000;
        // The most a buffer keeps between messages; larger blocks are for
        // one large frame at a time.
        static constexpr int KEPT_CAPACITY = 64 * 1024;

        SocketDataBuffer() = default;
        ~SocketDataBuffer();
        SocketDataBuffer(const SocketDataBuffer&) = delete;
        SocketDataBuffer& operator=(const SocketDataBuffer&) = delete;

        // Framed: a 4-byte little-endian length, then the bytes.
        void AppendFrame(const void* data, int size);
        void AppendRaw(const void* data, int size);

        // The length prefix of the first frame, once 4 bytes are live.
        bool HasLength() const { return GetLiveSize() >= 4; }
        int32_t PeekLength() const;
        // A whole frame is live (its length must have been checked first).
        bool HasData() const;
        // The first frame's message, valid until the next append.
        const uint8_t* Extract(int* length);

        const uint8_t* GetLive() const { return m_pBlock + m_RawBegin; }
        int GetLiveSize() const { return m_RawEnd - m_RawBegin; }
        void Consume(int size);
        void Clear() { m_RawBegin = m_RawEnd = 0; }
        int GetCapacity() const { return m_Capacity; }
        // A block above KEPT_CAPACITY whose live bytes fit in half of that
        // shrinks to the smallest doubling of INITIAL_CAPACITY that holds
        // them. Pointers from Extract are no longer valid after it.
        void ReleaseSurplus();

    private:
        void MakeRoom(int need);

        uint8_t* m_pBlock = nullptr;
        int m_Capacity = 0;
        int m_RawBegin = 0;
        int m_RawEnd = 0;
    };

    // The frame length stored little-endian at p.
    int32_t ReadFrameLength(const uint8_t* p);
}
