#include "Game/Network/GameBroadcastResponse.h"

#include "Engine/Network/Packet.h"

#include <cstring>

namespace Kvar
{
    void GameBroadcastResponse::Write(uint8_t* out) const
    {
        // The record has no packet header: its fields are laid out behind a
        // scratch header and copied out.
        Packet scratch(0, SIZE);
        scratch.WriteUInt32(PACKET_HEADER_SIZE, hostAddress);
        scratch.WriteString(PACKET_HEADER_SIZE + 4, NAME_CAPACITY, gameName.Get());
        scratch.WriteInt32(PACKET_HEADER_SIZE + 36, hostPort);
        std::memcpy(out, scratch.GetBytes() + PACKET_HEADER_SIZE, size_t(SIZE));
    }

    GameBroadcastResponse GameBroadcastResponse::Read(const uint8_t* in)
    {
        const PacketReader reader(in, SIZE);
        GameBroadcastResponse response;
        response.hostAddress = reader.ReadUInt32(0);
        reader.ReadString(4, NAME_CAPACITY, response.gameName.GetData());
        response.hostPort = reader.ReadInt32(36);
        return response;
    }
}
