/*
 * Checks the checksum of 32-bit blocks, single floats and doubles, and the separate sum for
 * strings. Fixed answers pin down the values, and ReferenceFletcher recomputes the block form
 * independently for long inputs and many bit patterns. The block form and the one-float form are
 * also compared with each other. The string sum is tested apart, as it adds up units and writes
 * its result through a reference.
 */
#include "Engine/Archive/CheckSum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Uses the pointer form with a count of 1, so the table below exercises the block code and
        // not the one-float overload.
        uint32_t FloatSum(float f) { return CalculateCheckSum(&f, 1); }

        // The definition step by step, on explicit 16-bit words and 64-bit
        // accumulators reduced modulo 2^32, to cross-check the block folding.
        uint32_t ReferenceFletcher(const std::vector<uint16_t>& words)
        {
            uint64_t sum1 = 0xFFFF;
            uint64_t sum2 = 0xFFFF;
            size_t i = 0;
            while (i < words.size())
            {
                // 360 halves are 180 values of 32 bits, which is why the long-input test uses
                // counts of 179, 180 and 181.
                for (size_t n = 0; n < 360 && i < words.size(); ++n, ++i)
                {
                    sum1 = (sum1 + words[i]) & 0xFFFFFFFFu;
                    sum2 = (sum2 + sum1) & 0xFFFFFFFFu;
                }
                // Adding the upper half to the lower keeps the value modulo 65535, because 0x10000
                // leaves 1. The result can still need 17 bits: 0x1FFFF becomes 0x10000.
                sum1 = (sum1 & 0xFFFF) + (sum1 >> 16);
                sum2 = (sum2 & 0xFFFF) + (sum2 >> 16);
            }
            // A second fold brings both sums down to 16 bits, so the shift below loses nothing and
            // the halves do not overlap.
            sum1 = (sum1 & 0xFFFF) + (sum1 >> 16);
            sum2 = (sum2 & 0xFFFF) + (sum2 >> 16);
            return uint32_t((sum2 << 16) | sum1);
        }
    }

    TEST(CheckSum, KnownAnswers)
    {
        struct Row
        {
            const char* name;
            uint32_t actual;
            uint32_t expected;
        };
        const float oneTwoThree[] = {1.0f, 2.0f, 3.0f};
        const double one = 1.0;
        // 1.0f is 0x3F800000, so its words are 0 and 0x3F80. The first sum goes 0xFFFF, 0x13F7F
        // and folds to 0x3F80; the second goes 0x1FFFE, 0x33F7D and folds to 0x3F80 too. In the
        // last two rows the lower halves agree, while the upper half depends on whether the values
        // share a block.
        const Row rows[] = {
            {"count 0", CalculateCheckSum(nullptr, 0), 0xFFFFFFFFu},
            {"0.0f", FloatSum(0.0f), 0xFFFFFFFFu},
            {"-0.0f", FloatSum(-0.0f), 0x80008000u},
            {"1.0f", FloatSum(1.0f), 0x3F803F80u},
            {"-1.0f", FloatSum(-1.0f), 0xBF80BF80u},
            {"2.0f", FloatSum(2.0f), 0x40004000u},
            {"3.0f", FloatSum(3.0f), 0x40404040u},
            {"double 1.0", CalculateCheckSum(one), 0x3FF03FF0u},
            {"1, 2, 3 as one block", CalculateCheckSum(oneTwoThree, 3), 0x3DC2BFC0u},
            {"1, 2, 3 one by one", FloatSum(1.0f) + FloatSum(2.0f) + FloatSum(3.0f), 0xBFC0BFC0u},
        };
        for (const Row& row : rows)
        {
            EXPECT_EQ(row.expected, row.actual) << row.name;
        }
    }

    TEST(CheckSum, LongInputsFoldEvery360HalvesAndWrap)
    {
        // All-ones words make sum2 wrap inside a block; lengths around the
        // block size catch an off-by-one in the folding.
        for (int count : {179, 180, 181, 360, 1000})
        {
            std::vector<uint32_t> values(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i)
            {
                values[size_t(i)] = i % 3 == 0 ? 0xFFFFFFFFu : uint32_t(i) * 2654435761u;
            }
            std::vector<uint16_t> words;
            for (uint32_t v : values)
            {
                // Low half first, the order in which a little-endian machine holds the two halves
                // in memory.
                words.push_back(uint16_t(v));
                words.push_back(uint16_t(v >> 16));
            }
            EXPECT_EQ(ReferenceFletcher(words), CalculateCheckSum(values.data(), count)) << count;
        }
    }

    // The one-float form has its own short code: it must agree with the
    // block form on every kind of bit pattern.
    TEST(CheckSum, OneFloatAgreesWithTheBlockForm)
    {
        std::vector<uint32_t> patterns = {0u, 0xFFFFu, 0xFFFF0000u, 0xFFFFFFFFu, 0x0000FFFEu, 0xFFFEFFFFu, 0x80000000u,
                                          0x7F800000u, 0x7FC00000u, 0x00010001u};
        // A fixed seed makes the pseudo-random patterns the same on each run; the multiplication
        // wraps modulo 2^32 as unsigned arithmetic does.
        uint32_t state = 12345;
        for (int i = 0; i < 100000; ++i)
        {
            state = state * 1664525u + 1013904223u;
            patterns.push_back(state);
        }
        for (const uint32_t bits : patterns)
        {
            float f;
            // Copies the bits unchanged, so that NaN patterns such as 0x7FC00000 can be tested as
            // well.
            std::memcpy(&f, &bits, 4);
            ASSERT_EQ(CalculateCheckSum(&f, 1), CalculateCheckSum(f)) << std::hex << bits;
            ASSERT_EQ(ReferenceFletcher({uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)}), CalculateCheckSum(f))
                << std::hex << bits;
        }
    }

    TEST(CheckSum, StringSumsItsUnits)
    {
        // Starts with a stray value to show that the function sets the result and does not add to
        // it.
        uint32_t result = 12345;
        EXPECT_EQ(0u, CalculateStringCheckSum(result, u""));
        EXPECT_EQ(0u, result);
        EXPECT_EQ(294u, CalculateStringCheckSum(result, u"abc"));
        // A second variable is needed because the function returns a reference to its argument.
        // With one variable, both sides of the comparison below would be the same object and
        // always equal.
        uint32_t other = 0;
        EXPECT_EQ(CalculateStringCheckSum(other, u"cab"), CalculateStringCheckSum(result, u"abc"));
        // Units are zero-extended: a unit above 0x7FFF adds as unsigned.
        EXPECT_EQ(0xFFFFu + 0x41u, CalculateStringCheckSum(result, u"\uFFFFA"));
        EXPECT_EQ(&result, &CalculateStringCheckSum(result, u"x"));
    }
}
