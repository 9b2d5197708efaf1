#pragma once
// An IPv4 end point: the address in network byte order, as the socket calls
// give it, and the port in host order.

#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Kvar
{
    struct EndPoint
    {
        int port = 0;
        uint32_t address = 0;

        // "a.b.c.d:port".
        FixedString<32> ToString() const;
        bool operator==(const EndPoint& other) const { return port == other.port && address == other.address; }
    };

    // "a.b.c.d" of the address bytes in memory order. Returns its own text
    // (the engine's original kept one static buffer that the next call
    // overwrote; a value cannot be overwritten behind a caller's back).
    FixedString<16> IpAddressToString(uint32_t address);
    // Builds a network-order address from its four dotted numbers.
    constexpr uint32_t MakeIpAddress(int a, int b, int c, int d)
    {
        return uint32_t(a & 255) | uint32_t(b & 255) << 8 | uint32_t(c & 255) << 16 | uint32_t(d & 255) << 24;
    }
}
