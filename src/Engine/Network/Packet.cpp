/*
 * Builds outgoing messages in one byte vector and reads received ones through a view that owns
 * nothing. The Packet constructor writes the header, the Write calls fill the body at given
 * offsets, and SendPacket hands the bytes to a socket. Writes check their range with Verify and
 * leave the packet unchanged when it fails; reads check without Verify and answer zeros.
 * WriteUInt32 and ReadUInt32 fix the byte order, and the int32 and float forms go through them.
 */
#include "Engine/Network/Packet.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Network/Socket.h"

#include <cstring>

namespace Kvar
{
    const char16_t* ClientConnectStatusToString(ClientConnectStatus status)
    {
        switch (status)
        {
        case ClientConnectStatus::Disconnected:
            return u"Disconnected";
        case ClientConnectStatus::Connecting:
            return u"Connecting";
        case ClientConnectStatus::Connected:
            return u"Connected";
        }
        Verify(false);
        return u"";
    }

    // A negative bodySize counts as 0, so the header always fits. With bodySize 12 the vector has
    // 20 zeroed bytes and the size field at offset 4 becomes 20.
    Packet::Packet(int id, int bodySize)
        : m_Bytes(size_t(PACKET_HEADER_SIZE + (bodySize > 0 ? bodySize : 0)))
    {
        WriteInt32(0, id);
        WriteInt32(4, GetSize());
    }

    int Packet::GetId() const
    {
        return PacketReader(m_Bytes.data(), GetSize()).ReadInt32(0);
    }

    void Packet::WriteUInt32(int offset, uint32_t value)
    {
        if (!Verify(offset >= 0 && offset + 4 <= GetSize()))
        {
            return;
        }
        uint8_t* out = m_Bytes.data() + offset;
        out[0] = uint8_t(value);
        out[1] = uint8_t(value >> 8);
        out[2] = uint8_t(value >> 16);
        out[3] = uint8_t(value >> 24);
    }

    void Packet::WriteInt32(int offset, int32_t value) { WriteUInt32(offset, uint32_t(value)); }

    void Packet::WriteFloat(int offset, float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        WriteUInt32(offset, bits);
    }

    void Packet::WriteBool(int offset, bool value)
    {
        if (Verify(offset >= 0 && offset < GetSize()))
        {
            m_Bytes[size_t(offset)] = value ? 1 : 0;
        }
    }

    void Packet::WriteBytes(int offset, const void* data, int size)
    {
        // Size 0 is allowed, but kept away from memcpy, as data may then be null.
        if (Verify(offset >= 0 && size >= 0 && offset + size <= GetSize()) && size > 0)
        {
            std::memcpy(m_Bytes.data() + offset, data, size_t(size));
        }
    }

    void Packet::WriteString(int offset, int capacity, const char16_t* text)
    {
        if (!Verify(offset >= 0 && capacity > 0 && offset + capacity * 2 <= GetSize()))
        {
            return;
        }
        uint8_t* out = m_Bytes.data() + offset;
        // Clearing first supplies the terminator and wipes an older, longer text. With capacity 4,
        // "Hello" is stored as H, e, l, 0; a null text leaves the field empty.
        std::memset(out, 0, size_t(capacity) * 2);
        for (int i = 0; text != nullptr && i < capacity - 1 && text[i] != 0; ++i)
        {
            out[2 * i] = uint8_t(text[i]);
            out[2 * i + 1] = uint8_t(text[i] >> 8);
        }
    }

    // The caller owns the returned packet and must delete it.
    Packet* CreatePacket(int id, const void* data, int dataSize)
    {
        auto* packet = new Packet(id, dataSize);
        packet->WriteBytes(PACKET_HEADER_SIZE, data, dataSize);
        return packet;
    }

    void SendPacket(Socket* s, const Packet& packet)
    {
        if (Verify(s != 0))
        {
            s->Send(packet.GetBytes(), packet.GetSize());
        }
    }

    PacketReader::PacketReader(const void* data, int size)
        : m_pData(static_cast<const uint8_t*>(data))
        , m_Size(data != nullptr && size > 0 ? size : 0)
    {
    }

    bool PacketReader::IsWhole() const
    {
        // The length test must come first: for an empty buffer ReadInt32(4) answers 0, which would
        // equal m_Size and pass as whole.
        return m_Size >= PACKET_HEADER_SIZE && ReadInt32(4) == m_Size;
    }

    uint32_t PacketReader::ReadUInt32(int offset) const
    {
        if (offset < 0 || offset + 4 > m_Size)
        {
            return 0;
        }
        const uint8_t* p = m_pData + offset;
        // Each byte is widened before its shift; as a plain int, a high byte of 0x80 or more
        // shifted by 24 would reach the sign bit.
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }

    int32_t PacketReader::ReadInt32(int offset) const { return int32_t(ReadUInt32(offset)); }

    float PacketReader::ReadFloat(int offset) const
    {
        const uint32_t bits = ReadUInt32(offset);
        float value = 0.0f;
        std::memcpy(&value, &bits, 4);
        return value;
    }

    bool PacketReader::ReadBool(int offset) const
    {
        return offset >= 0 && offset < m_Size && m_pData[offset] != 0;
    }

    void PacketReader::ReadBytes(int offset, void* destination, int size) const
    {
        auto* out = static_cast<uint8_t*>(destination);
        for (int i = 0; i < size; ++i)
        {
            const int at = offset + i;
            // The destination is filled to its full size: with 10 bytes received, offset 8 and
            // size 4 give two real bytes and two zeros.
            out[i] = at >= 0 && at < m_Size ? m_pData[at] : 0;
        }
    }

    void PacketReader::ReadString(int offset, int capacity, char16_t* destination) const
    {
        if (capacity <= 0)
        {
            return;
        }
        int i = 0;
        for (; i < capacity - 1; ++i)
        {
            const int at = offset + 2 * i;
            // Half a code unit at the end of the data counts as the end of the text.
            const char16_t unit =
                at >= 0 && at + 2 <= m_Size ? char16_t(m_pData[at] | m_pData[at + 1] << 8) : char16_t(0);
            if (unit == 0)
            {
                break;
            }
            destination[i] = unit;
        }
        destination[i] = 0;
    }
}
