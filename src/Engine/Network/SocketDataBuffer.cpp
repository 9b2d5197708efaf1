/*
 * Keeps a queue of bytes in one heap block, with the live bytes between m_RawBegin and m_RawEnd.
 * Appends go through MakeRoom, which may move or replace the block, and then write at m_RawEnd.
 * Readers test HasData before Extract, which steps m_RawBegin past one frame. Bytes without
 * framing go through AppendRaw, GetLive and Consume instead.
 */
#include "Engine/Network/SocketDataBuffer.h"

#include "Engine/Debug/Verify.h"

#include <cstring>

namespace Kvar
{
    // Each byte is widened to unsigned before its shift, so a high top byte cannot overflow a
    // signed int. Bytes 00 01 00 00 give 256; a top byte of 0x80 or more gives a negative length,
    // which HasData refuses.
    int32_t ReadFrameLength(const uint8_t* p)
    {
        return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    }

    SocketDataBuffer::~SocketDataBuffer()
    {
        delete[] m_pBlock;
    }

    void SocketDataBuffer::MakeRoom(int need)
    {
        // The block is made at the first append: an idle socket holds none.
        if (m_pBlock == nullptr)
        {
            m_Capacity = INITIAL_CAPACITY;
            m_pBlock = new uint8_t[size_t(m_Capacity)];
        }
        // With capacity 1000, begin 600, end 900 and need 300, the first pass moves the 300 live
        // bytes to the front and 600 then fits. With need 2500 the later passes double to 2000,
        // then 4000.
        while (m_RawEnd + need > m_Capacity)
        {
            const int live = GetLiveSize();
            if (m_RawBegin > 0)
            {
                // The old and new ranges can overlap, which memcpy does not allow.
                std::memmove(m_pBlock, m_pBlock + m_RawBegin, size_t(live));
                m_RawBegin = 0;
                m_RawEnd = live;
                continue;
            }
            const int capacity = m_Capacity * 2;
            auto* block = new uint8_t[size_t(capacity)];
            // m_RawBegin is 0 here, since the branch above compacts first, so the live bytes start
            // at the block's start.
            std::memcpy(block, m_pBlock, size_t(live));
            delete[] m_pBlock;
            m_pBlock = block;
            m_Capacity = capacity;
        }
    }

    void SocketDataBuffer::AppendFrame(const void* data, int size)
    {
        if (!Verify(size >= 0 && size <= MAX_FRAME_LENGTH))
        {
            return;
        }
        MakeRoom(size + 4);
        uint8_t* out = m_pBlock + m_RawEnd;
        const auto length = uint32_t(size);
        out[0] = uint8_t(length);
        out[1] = uint8_t(length >> 8);
        out[2] = uint8_t(length >> 16);
        out[3] = uint8_t(length >> 24);
        // An empty frame is legal: it is four zero bytes, and data is not touched, so it may be
        // null.
        if (size > 0)
        {
            std::memcpy(out + 4, data, size_t(size));
        }
        m_RawEnd += size + 4;
    }

    void SocketDataBuffer::AppendRaw(const void* data, int size)
    {
        if (!Verify(size >= 0) || size == 0)
        {
            return;
        }
        MakeRoom(size);
        std::memcpy(m_pBlock + m_RawEnd, data, size_t(size));
        m_RawEnd += size;
    }

    int32_t SocketDataBuffer::PeekLength() const
    {
        if (!Verify(HasLength()))
        {
            return 0;
        }
        return ReadFrameLength(GetLive());
    }

    bool SocketDataBuffer::HasData() const
    {
        if (!HasLength())
        {
            return false;
        }
        const int32_t length = PeekLength();
        // The sum is made in 64 bits because a length near the int32_t maximum would overflow when
        // 4 is added. A length of 10 needs 14 live bytes.
        return length >= 0 && int64_t(GetLiveSize()) >= int64_t(length) + 4;
    }

    const uint8_t* SocketDataBuffer::Extract(int* length)
    {
        *length = 0;
        if (!Verify(HasData()))
        {
            return nullptr;
        }
        *length = PeekLength();
        const uint8_t* message = GetLive() + 4;
        // Only the offset moves; the message bytes stay where they are, which keeps the returned
        // pointer usable.
        m_RawBegin += *length + 4;
        Verify(m_RawBegin <= m_RawEnd);
        return message;
    }

    void SocketDataBuffer::ReleaseSurplus()
    {
        const int live = GetLiveSize();
        // Doubling from 1000 makes 128000 the first capacity above the limit. At most 32768 live
        // bytes pass this test, so the new block is at most 64000 and a repeated call returns
        // here. A buffer with no block has capacity 0 and returns too.
        if (m_Capacity <= KEPT_CAPACITY || live > KEPT_CAPACITY / 2)
        {
            return;
        }
        int capacity = INITIAL_CAPACITY;
        while (capacity < live)
        {
            capacity *= 2;
        }
        auto* block = new uint8_t[size_t(capacity)];
        if (live > 0)
        {
            std::memcpy(block, m_pBlock + m_RawBegin, size_t(live));
        }
        delete[] m_pBlock;
        m_pBlock = block;
        m_Capacity = capacity;
        m_RawBegin = 0;
        m_RawEnd = live;
    }

    void SocketDataBuffer::Consume(int size)
    {
        if (Verify(size >= 0 && size <= GetLiveSize()))
        {
            m_RawBegin += size;
        }
    }
}
