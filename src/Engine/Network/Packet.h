#pragma once
// Packet: the header of every game and lobby message (int32 id, int32 size
// of the whole packet, header included) and its body, one frame of a
// socket. Packets are written and read field by field, little-endian, at
// their offsets; no structure is copied whole, so layouts do not depend on
// the compiler. A received packet is hostile: PacketReader answers only
// within the received length, and its checks drop a packet (with a debug
// line) rather than assert.

#include <cstdint>
#include <vector>

namespace Kvar
{
    class Socket;

    enum class ClientConnectStatus
    {
        Disconnected = 0,
        Connecting = 1,
        Connected = 2,
    };

    const char16_t* ClientConnectStatusToString(ClientConnectStatus status);

    constexpr int PACKET_HEADER_SIZE = 8;

    class Packet
    {
    public:
        // A packet of the id with a zeroed body of bodySize bytes.
        Packet(int id, int bodySize);

        int GetId() const;
        int GetSize() const { return int(m_Bytes.size()); }
        const uint8_t* GetBytes() const { return m_Bytes.data(); }

        // Offsets count from the packet's start, as the layouts give them.
        void WriteInt32(int offset, int32_t value);
        void WriteUInt32(int offset, uint32_t value);
        void WriteFloat(int offset, float value);
        void WriteBool(int offset, bool value);
        void WriteBytes(int offset, const void* data, int size);
        // A UTF-16 field of capacity code units: at most capacity - 1 of the
        // text, then zeros.
        void WriteString(int offset, int capacity, const char16_t* text);

    private:
        std::vector<uint8_t> m_Bytes;
    };

    // A heap packet of the id carrying a copy of the data as its body.
    Packet* CreatePacket(int id, const void* data, int dataSize);
    // Sends the packet's bytes as one frame; a NULL socket is a fault.
    void SendPacket(Socket* socket, const Packet& packet);

    class PacketReader
    {
    public:
        PacketReader(const void* data, int size);

        // The header is whole and its size field equals the received length.
        bool IsWhole() const;
        // Whole and at least size bytes long: the body type's length.
        bool HasSize(int size) const { return IsWhole() && m_Size >= size; }
        int GetId() const { return ReadInt32(0); }
        int GetSize() const { return m_Size; }
        const uint8_t* GetBody() const { return m_pData + PACKET_HEADER_SIZE; }
        int GetBodySize() const { return m_Size - PACKET_HEADER_SIZE; }

        // 0 (or empty) beyond the received length.
        int32_t ReadInt32(int offset) const;
        uint32_t ReadUInt32(int offset) const;
        float ReadFloat(int offset) const;
        bool ReadBool(int offset) const;
        void ReadBytes(int offset, void* destination, int size) const;
        // A UTF-16 field of capacity code units into destination (capacity
        // units), terminated at capacity - 1 whatever the sender put there.
        void ReadString(int offset, int capacity, char16_t* destination) const;

    private:
        const uint8_t* m_pData;
        int m_Size;
    };
}
