#pragma once
// Running checksums: every checksum of the system (what an archive has read,
// an entity's synchronised state, a tick) is a sum of these values modulo
// 2^32, so the order in which parts are added never matters. Floats enter
// through their bit patterns, never converted: -0.0 and +0.0, or two NaN
// payloads, give different sums. The functions are pure.

#include <cstdint>
#include <cstring>

namespace Kvar
{
    // Fletcher-32 over the 2 x count 16-bit halves of count consecutive 32-bit
    // values, low half first (a double passed as two values gives its four
    // halves from the lowest up). Both sums start at 0xFFFF and fold after
    // every block of 360 halves and once more at the end.
    uint32_t CalculateCheckSum(const void* values, int count);

    // One value, the text form's case (every float it reads), without the
    // block loop: the same two halves, the same two folds.
    __attribute__((always_inline)) inline uint32_t CalculateCheckSum(const float& value)
    {
        unsigned char bytes[4];
        std::memcpy(bytes, &value, 4);
        uint32_t sum1 = 0xFFFF + (uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8);
        uint32_t sum2 = 0xFFFF + sum1;
        sum1 += uint32_t(bytes[2]) | uint32_t(bytes[3]) << 8;
        sum2 += sum1;
        sum1 = (sum1 & 0xFFFF) + (sum1 >> 16);
        sum2 = (sum2 & 0xFFFF) + (sum2 >> 16);
        sum1 = (sum1 & 0xFFFF) + (sum1 >> 16);
        sum2 = (sum2 & 0xFFFF) + (sum2 >> 16);
        return sum2 << 16 | sum1;
    }
    inline uint32_t CalculateCheckSum(const double& value) { return CalculateCheckSum(&value, 2); }

    // CalculateCheckSum(float) of four floats' bits at once, each lane as the
    // scalar form computes it: a few steps per four floats rather than a
    // dozen per float, for readers of many floats.
    typedef uint32_t CheckSumLanes __attribute__((vector_size(16)));
    inline CheckSumLanes CalculateFloatCheckSums(CheckSumLanes bits)
    {
        CheckSumLanes sum1 = 0xFFFF + (bits & 0xFFFF);
        CheckSumLanes sum2 = 0xFFFF + sum1;
        sum1 += bits >> 16;
        sum2 += sum1;
        sum1 = (sum1 & 0xFFFF) + (sum1 >> 16);
        sum2 = (sum2 & 0xFFFF) + (sum2 >> 16);
        sum1 = (sum1 & 0xFFFF) + (sum1 >> 16);
        sum2 = (sum2 & 0xFFFF) + (sum2 >> 16);
        return (sum2 << 16) | sum1;
    }

    // The sum of the string's 16-bit units up to its terminator, written into
    // result (which is returned). A NULL string sums to 0.
    uint32_t& CalculateStringCheckSum(uint32_t& result, const char16_t* text);
}
