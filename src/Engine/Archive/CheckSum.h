#pragma once
// Running checksums: every checksum of the system (what an archive has read,
// an entity's synchronised state, a tick) is a sum of these values modulo
// 2^32, so the order in which parts are added never matters. Floats enter
// through their bit patterns, never converted: -0.0 and +0.0, or two NaN
// payloads, give different sums. The functions are pure.

#include <cstdint>

namespace Kvar
{
    // Fletcher-32 over the 2 x count 16-bit halves of count consecutive 32-bit
    // values, low half first (a double passed as two values gives its four
    // halves from the lowest up). Both sums start at 0xFFFF and fold after
    // every block of 360 halves and once more at the end.
    uint32_t CalculateCheckSum(const void* values, int count);

    inline uint32_t CalculateCheckSum(const float& value) { return CalculateCheckSum(&value, 1); }
    inline uint32_t CalculateCheckSum(const double& value) { return CalculateCheckSum(&value, 2); }

    // The sum of the string's 16-bit units up to its terminator, written into
    // result (which is returned). A NULL string sums to 0.
    uint32_t& CalculateStringCheckSum(uint32_t& result, const char16_t* text);
}
