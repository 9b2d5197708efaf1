#pragma once
// LAN discovery's messages, each one frame of a datagram socket:
// the query is the int32 protocol version (a datagram of 8 bytes); the
// answer is 40 bytes (a datagram of 44): 0 uint32 host address (network
// order), 4 char16[16] game name (at most 15 characters), 36 int32 the TCP
// port of the hosted game.

#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Kvar
{
    struct GameBroadcastResponse
    {
        static constexpr int SIZE = 40;
        static constexpr int QUERY_SIZE = 4;
        static constexpr int PROTOCOL_VERSION = 12;
        static constexpr int NAME_CAPACITY = 16;

        uint32_t hostAddress = 0;
        FixedString<NAME_CAPACITY> gameName;
        int hostPort = 0;

        // Into exactly SIZE bytes.
        void Write(uint8_t* out) const;
        // From exactly SIZE bytes; the name is terminated whatever it held.
        static GameBroadcastResponse Read(const uint8_t* in);
    };
}
