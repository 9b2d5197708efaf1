/*
 * Reduces raw values and UTF-16 strings to 32-bit sums; the two functions share no state.
 */
#include "Engine/Archive/CheckSum.h"

#include <cstddef>

namespace Kvar
{
    uint32_t CalculateCheckSum(const void* values, int count)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(values);
        uint32_t sum1 = 0xFFFF;
        uint32_t sum2 = 0xFFFF;
        // A count of zero or less skips the loop, and the result is 0xFFFFFFFF.
        size_t remaining = count > 0 ? size_t(count) * 2 : 0;
        while (remaining > 0)
        {
            // Even with every half at 0xFFFF, sum2 stays within 32 bits for 360 additions; a
            // longer block could overflow it.
            const size_t block = remaining < 360 ? remaining : 360;
            remaining -= block;
            for (size_t i = 0; i < block; ++i)
            {
                // Halves are little-endian whatever the machine, so files and
                // machines agree on the sum.
                const uint32_t half = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8;
                bytes += 2;
                sum1 += half;
                sum2 += sum1;
            }
            sum1 = (sum1 & 0xFFFF) + (sum1 >> 16);
            sum2 = (sum2 & 0xFFFF) + (sum2 >> 16);
        }
        // The block's fold can leave a carry above bit 15, which would spill into the other sum
        // when both are packed.
        sum1 = (sum1 & 0xFFFF) + (sum1 >> 16);
        sum2 = (sum2 & 0xFFFF) + (sum2 >> 16);
        return sum2 << 16 | sum1;
    }

    uint32_t& CalculateStringCheckSum(uint32_t& result, const char16_t* text)
    {
        // Overwrites, never accumulates. Unit order is lost: u"ab" and u"ba" both give 195.
        result = 0;
        if (text != nullptr)
        {
            for (const char16_t* p = text; *p != 0; ++p)
            {
                result += uint32_t(*p);
            }
        }
        return result;
    }
}
