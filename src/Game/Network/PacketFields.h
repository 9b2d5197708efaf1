#pragma once
// PacketFieldWriter and PacketFieldReader: two adapters with the same method
// names, so a packet record lists its fields once, in one Transfer template,
// and writing and reading make the same calls at the same offsets by
// construction:
//
//     template <class IO> void Transfer(IO& io) { io.Int(8, value); io.Text(12, name); }
//
// Offsets count from the packet's start. A nested record passes its own
// start (io.At(offset)), so a record inside two packets keeps one field list.
// Reading is bounded by the received length (PacketReader answers 0 beyond
// it) and every text is terminated at its capacity - 1; a number stored for
// an enumeration that has no such value reads as the enumeration's Invalid.

#include "Engine/Network/Packet.h"
#include "Engine/String/FixedString.h"

#include <type_traits>

namespace Kvar
{
    class PacketFieldWriter
    {
    public:
        PacketFieldWriter(Packet& packet, int base = 0) : m_Packet(packet), m_Base(base) {}

        PacketFieldWriter At(int offset) const { return PacketFieldWriter(m_Packet, m_Base + offset); }

        void Int(int offset, const int& value) { m_Packet.WriteInt32(m_Base + offset, value); }
        void UInt(int offset, const uint32_t& value) { m_Packet.WriteUInt32(m_Base + offset, value); }
        void Float(int offset, const float& value) { m_Packet.WriteFloat(m_Base + offset, value); }
        void Bool(int offset, const bool& value) { m_Packet.WriteBool(m_Base + offset, value); }
        template <int N>
        void Text(int offset, const FixedString<N>& text)
        {
            m_Packet.WriteString(m_Base + offset, N, text.Get());
        }
        template <class E>
        void Enum(int offset, const E& value)
        {
            Int(offset, static_cast<int>(value));
        }

    private:
        Packet& m_Packet;
        int m_Base;
    };

    class PacketFieldReader
    {
    public:
        PacketFieldReader(const PacketReader& packet, int base = 0) : m_Packet(packet), m_Base(base) {}

        PacketFieldReader At(int offset) const { return PacketFieldReader(m_Packet, m_Base + offset); }

        void Int(int offset, int& value) { value = m_Packet.ReadInt32(m_Base + offset); }
        void UInt(int offset, uint32_t& value) { value = m_Packet.ReadUInt32(m_Base + offset); }
        void Float(int offset, float& value) { value = m_Packet.ReadFloat(m_Base + offset); }
        void Bool(int offset, bool& value) { value = m_Packet.ReadBool(m_Base + offset); }
        template <int N>
        void Text(int offset, FixedString<N>& text)
        {
            m_Packet.ReadString(m_Base + offset, N, text.GetData());
        }
        // The peer may send any number; only the enumeration's own values
        // (and Invalid, which filters use as "any") are kept.
        template <class E>
        void Enum(int offset, E& value)
        {
            using Scope = std::remove_pointer_t<decltype(KvarEnumScope(value))>;
            const int number = m_Packet.ReadInt32(m_Base + offset);
            value = number >= -1 && number < int(Scope::EnumSize) ? static_cast<E>(number) : Scope::Invalid;
        }

    private:
        const PacketReader& m_Packet;
        int m_Base;
    };

    // A packet of the id and total size holding the record's fields.
    template <class T>
    Packet MakeFieldPacket(int id, int size, const T& record)
    {
        Packet packet(id, size - PACKET_HEADER_SIZE);
        PacketFieldWriter io(packet);
        // Transfer is one template for both directions; a copy keeps the
        // caller's record out of it.
        T fields = record;
        fields.Transfer(io);
        return packet;
    }

    // The record of a received packet; the caller has checked its size.
    template <class T>
    T ReadFieldPacket(const PacketReader& packet)
    {
        T record;
        PacketFieldReader io(packet);
        record.Transfer(io);
        return record;
    }
}
