#pragma once
// Expected packet bytes written as they are laid out, one chunk per field:
//
//     Join({I32(id), I32(size), TextField("name", 21), Fill(2, 0)})

#include "Engine/Network/Packet.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace Kvar::Test
{
    using Bytes = std::vector<uint8_t>;

    inline Bytes Of(const Packet& packet) { return Bytes(packet.GetBytes(), packet.GetBytes() + packet.GetSize()); }

    // Little-endian int32.
    inline Bytes I32(int32_t value)
    {
        const auto bits = uint32_t(value);
        return {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    }

    // Little-endian float32.
    inline Bytes F32(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return I32(int32_t(bits));
    }

    // A UTF-16 field of the capacity: the ASCII text, then zeros.
    inline Bytes TextField(const std::string& text, int capacity)
    {
        Bytes bytes(size_t(capacity) * 2, 0);
        for (size_t i = 0; i < text.size(); ++i)
        {
            bytes[2 * i] = uint8_t(text[i]);
        }
        return bytes;
    }

    inline Bytes Fill(int count, uint8_t value) { return Bytes(size_t(count), value); }

    inline Bytes Join(std::initializer_list<Bytes> chunks)
    {
        Bytes all;
        for (const Bytes& chunk : chunks)
        {
            all.insert(all.end(), chunk.begin(), chunk.end());
        }
        return all;
    }
}
