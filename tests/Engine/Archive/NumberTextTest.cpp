#include "Engine/Archive/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        std::string Fixed(float value, int decimals)
        {
            char text[NumberText::MAX_FIXED_LENGTH];
            return std::string(text, NumberText::FormatFixed(text, value, decimals));
        }

        std::string Fixed(double value, int decimals)
        {
            char text[NumberText::MAX_FIXED_LENGTH];
            return std::string(text, NumberText::FormatFixed(text, value, decimals));
        }

        std::string Printf(double value, int decimals)
        {
            char text[400];
            std::snprintf(text, sizeof(text), "%.*f", decimals, value);
            return text;
        }

        float FloatFromBits(uint32_t bits)
        {
            float f;
            std::memcpy(&f, &bits, 4);
            return f;
        }

        uint32_t Bits(float f)
        {
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            return bits;
        }

        uint64_t Bits(double d)
        {
            uint64_t bits;
            std::memcpy(&bits, &d, 8);
            return bits;
        }

        void ExpectFloatLikePrintf(float value)
        {
            for (int decimals : {6, 2})
            {
                ASSERT_EQ(Printf(value, decimals), Fixed(value, decimals))
                    << "bits 0x" << std::hex << Bits(value) << " decimals " << std::dec << decimals;
            }
        }
    }

    TEST(NumberText, FloatFixedAgreesWithPrintfOnEdges)
    {
        const float edges[] = {
            0.0f, -0.0f, 1.0f, -1.0f, 2.5f, 0.1f, -0.1f, 1e-7f, -1e-7f, 4.9999995e-7f, 5e-7f, 5.0000006e-7f,
            // Exact ties at the sixth decimal: 2^-7 x 1e6 = 7812.5 rounds to even.
            0.0078125f, 0.0234375f, 0.0390625f, -0.0078125f, 0.125f, 0.375f, 0.005f, 0.015f,
            // Ties at the second decimal.
            0.125f, 0.375f, 2.675f, 1.005f,
            16777216.0f, 16777217.0f, 123456.789f, 8388607.5f, 1e12f, 9.0e12f, 9.3e12f, 1e13f, 1e18f, 3e38f,
            FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, -FLT_TRUE_MIN,
            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
            std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
            FloatFromBits(0x7F800001u), FloatFromBits(0xFFC00123u),
        };
        for (float value : edges)
        {
            ExpectFloatLikePrintf(value);
        }
        // Each whole-part length takes its own digit layout: both sides of
        // every power of ten up to 10^5, and a little below each.
        for (float power = 1.0f; power <= 100000.0f; power *= 10.0f)
        {
            for (float value : {std::nextafter(power, 0.0f), power, std::nextafter(power, FLT_MAX),
                                power - 0.0000004f * power, power - 0.0000006f * power})
            {
                ExpectFloatLikePrintf(value);
                ExpectFloatLikePrintf(-value);
            }
        }
    }

    TEST(NumberText, FloatFixedAgreesWithPrintfOnManyValues)
    {
        std::mt19937 random(20240501);
        // Every exponent: random bit patterns.
        for (int i = 0; i < 100000; ++i)
        {
            ExpectFloatLikePrintf(FloatFromBits(random()));
        }
        // The data files' range: coordinates, colours, small scales, halves.
        std::uniform_real_distribution<float> spread(-5000.0f, 5000.0f);
        for (int i = 0; i < 100000; ++i)
        {
            const float v = spread(random);
            ExpectFloatLikePrintf(v);
            ExpectFloatLikePrintf(v / 1024.0f);
            ExpectFloatLikePrintf(std::floor(v) + 0.5f);
        }
    }

    // The text form's float: "%.6f" exactly where that reads back as the
    // float, else the shortest fixed text that does, which is longer than
    // six decimals; either way the reader gives the float back, bit for bit.
    TEST(NumberText, TextFloatReadsBackAsTheFloatAndKeepsSixDecimalsWhereTheyDo)
    {
        const auto check = [](float value) {
            if (std::isnan(value))
            {
                return;
            }
            char text[NumberText::MAX_FLOAT_LENGTH];
            const char* end = NumberText::FormatFloat(text, value);
            ASSERT_LE(end - text, NumberText::MAX_FLOAT_LENGTH);
            const std::string written(text, size_t(end - text));
            float back = 0;
            ASSERT_EQ(end, NumberText::ParseFloat(text, end, back)) << written;
            ASSERT_EQ(Bits(value), Bits(back)) << written;
            const std::string six = Fixed(value, 6);
            float sixBack = 0;
            NumberText::ParseFloat(six.data(), six.data() + six.size(), sixBack);
            if (Bits(sixBack) == Bits(value))
            {
                ASSERT_EQ(six, written);
            }
            else
            {
                ASSERT_EQ(std::string::npos, written.find_first_of("eE")) << written;
                ASSERT_GT(written.size() - written.find('.'), 7u) << written;
                // The fewest decimals that read back, and of those the
                // nearest: the standard library's shortest fixed form.
                char shortest[NumberText::MAX_FLOAT_LENGTH];
                const char* shortestEnd =
                    std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::fixed).ptr;
                ASSERT_EQ(std::string(shortest, size_t(shortestEnd - shortest)), written);
            }
        };
        std::mt19937 random(20261216);
        for (int i = 0; i < 200000; ++i)
        {
            check(FloatFromBits(random()));
        }
        // Below 32, where six decimals may not be enough: every exponent,
        // the float midpoints' neighbours among them, and the subnormals.
        std::uniform_int_distribution<uint32_t> small(0, 0x42000000u);
        for (int i = 0; i < 200000; ++i)
        {
            check(FloatFromBits(small(random)));
            check(-FloatFromBits(small(random)));
        }
        for (uint32_t bits = 0; bits < 4096; ++bits)
        {
            check(FloatFromBits(bits));
            check(FloatFromBits(0x00800000u - bits));
        }
        // Around each power of two the gap below is half the gap above, so
        // the nearest decimals may lie below and not read back where those
        // above do.
        for (int exponent = -40; exponent <= 5; ++exponent)
        {
            const float power = std::ldexp(1.0f, exponent);
            for (float value : {power, std::nextafter(power, 0.0f), std::nextafter(power, 64.0f)})
            {
                check(value);
                check(-value);
            }
        }
        check(std::numeric_limits<float>::max());
        check(-std::numeric_limits<float>::max());
        check(std::numeric_limits<float>::infinity());
    }

    TEST(NumberText, TextDoubleReadsBackAsTheDouble)
    {
        std::mt19937_64 random(20261216);
        for (int i = 0; i < 20000; ++i)
        {
            uint64_t bits = random();
            double value;
            std::memcpy(&value, &bits, 8);
            if (!std::isfinite(value))
            {
                continue;
            }
            char text[NumberText::MAX_FIXED_LENGTH];
            const char* end = NumberText::FormatDouble(text, value);
            double back = 0;
            const std::string written(text, size_t(end - text));
            ASSERT_EQ(end, NumberText::ParseDouble(text, end, back)) << written;
            ASSERT_EQ(Bits(value), Bits(back)) << written;
        }
        char text[NumberText::MAX_FIXED_LENGTH];
        EXPECT_EQ("0.100000", std::string(text, NumberText::FormatDouble(text, 0.1)));
        EXPECT_EQ("0.0000001", std::string(text, NumberText::FormatDouble(text, 1e-7)));
    }

    // The short form for one or two whole digits hands over to the general
    // one where the rounded digits reach a third whole digit; every float
    // around the places where the digit count changes, both signs.
    TEST(NumberText, FloatFixedAgreesWithPrintfWhereTheWholeDigitsChange)
    {
        for (float edge : {1e-6f, 5e-7f, 1.0f, 9.9999995f, 10.0f, 99.9999995f, 100.0f, 1000.0f, 10000.0f, 1e8f})
        {
            for (float sign : {1.0f, -1.0f})
            {
                float value = sign * edge;
                for (int i = 0; i < 200; ++i)
                {
                    value = std::nextafter(value, 0.0f);
                }
                for (int i = 0; i < 400; ++i)
                {
                    ExpectFloatLikePrintf(value);
                    value = std::nextafter(value, sign * 1e9f);
                }
            }
        }
    }

    TEST(NumberText, DoubleFixedAgreesWithPrintf)
    {
        const double edges[] = {0.0, -0.0, 0.5, 1e-7, 2.5e-7, 123456.7890123, 1e20, 1e308, -1e308, DBL_MAX, DBL_MIN,
                                4.9e-324, 0.1, std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::quiet_NaN()};
        for (double value : edges)
        {
            for (int decimals : {6, 2})
            {
                EXPECT_EQ(Printf(value, decimals), Fixed(value, decimals)) << value;
            }
        }
        std::mt19937_64 random(7);
        for (int i = 0; i < 20000; ++i)
        {
            const uint64_t bits = random();
            double value;
            std::memcpy(&value, &bits, 8);
            ASSERT_EQ(Printf(value, 6), Fixed(value, 6)) << std::hex << bits;
        }
    }

    TEST(NumberText, IntegersAgreeWithPrintf)
    {
        for (int32_t value : {0, 1, -1, 9, 10, -10, 1500, 2147483647, -2147483647 - 1, 123456789})
        {
            char text[NumberText::MAX_INT_LENGTH];
            char expected[32];
            std::snprintf(expected, sizeof(expected), "%d", value);
            EXPECT_EQ(std::string(expected), std::string(text, NumberText::FormatInt(text, value)));
        }
        for (int64_t value : {int64_t(0), int64_t(-1), std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()})
        {
            char text[NumberText::MAX_INT_LENGTH];
            char expected[32];
            std::snprintf(expected, sizeof(expected), "%lld", static_cast<long long>(value));
            EXPECT_EQ(std::string(expected), std::string(text, NumberText::FormatInt64(text, value)));
        }
        // Every digit count and every digit in every place, the letters'
        // edge (9 to a) among them.
        std::vector<uint32_t> hexValues = {0u, 0xFFu, 0xFF00FF00u, 0xFFFFFFFFu, 0x10u, 0x9A9A9A9Au, 0xA9A9A9A9u};
        for (int shift = 0; shift < 32; shift += 4)
        {
            for (uint32_t digit = 0; digit < 16; ++digit)
            {
                hexValues.push_back(digit << shift);
                hexValues.push_back((digit << shift) | 1u);
                hexValues.push_back((0xFFFFFFFFu >> (28 - shift)) ^ (digit << shift));
            }
        }
        for (uint32_t value : hexValues)
        {
            char text[16];
            char expected[16];
            std::snprintf(expected, sizeof(expected), "%x", value);
            EXPECT_EQ(std::string(expected), std::string(text, NumberText::FormatHex(text, value)));
        }
    }

    // Every digit count, both sides of each power of ten, and random values
    // of every magnitude: the digits are assembled in words and the leading
    // zeros shifted out, so each length needs its own check.
    TEST(NumberText, IntegersOfEveryLengthAgreeWithPrintf)
    {
        std::vector<int32_t> values = {0, 1, -1, 2147483647, -2147483647, -2147483647 - 1};
        for (int64_t power = 10; power <= 1000000000; power *= 10)
        {
            for (int64_t near : {power - 1, power, power + 1, 2 * power - 1, 9 * power / 10, power / 2})
            {
                values.push_back(int32_t(near));
                values.push_back(int32_t(-near));
            }
        }
        values.push_back(int32_t(uint32_t(4294967295u)));
        values.push_back(int32_t(2000000000));
        values.push_back(int32_t(1999999999));
        std::mt19937 random(99);
        for (int i = 0; i < 200000; ++i)
        {
            // A random length first, so short numbers are as common as long ones.
            const uint32_t bits = random();
            values.push_back(int32_t(bits >> (random() % 32)));
        }
        for (int32_t value : values)
        {
            char text[NumberText::MAX_INT_LENGTH];
            char expected[32];
            std::snprintf(expected, sizeof(expected), "%d", value);
            ASSERT_EQ(std::string(expected), std::string(text, NumberText::FormatInt(text, value))) << value;
            const uint32_t magnitude = uint32_t(value);
            std::snprintf(expected, sizeof(expected), "%u", magnitude);
            ASSERT_EQ(std::string(expected), std::string(text, NumberText::FormatUnsigned(text, magnitude)))
                << magnitude;
        }
    }

    TEST(NumberText, FloatParseIsCorrectlyRounded)
    {
        struct Row
        {
            const char* text;
            int consumed; // -1: no field
        };
        const Row rows[] = {
            {"1.5", 3}, {"  -2.250000 ]", 11}, {"+3", 2}, {".5", 2}, {"5.", 2}, {"1e5x", 3}, {"-0.000000", 9},
            {"0.100000", 8}, {"16777217", 8}, {"1e50", 4}, {"-1e50", 5}, {"1e-50", 5}, {"1e-40", 5}, {"inf", 3},
            {"-infinity", 9}, {"nan", 3}, {"340282356779733661637539395458142568448", 39},
            {"abc", -1}, {"", -1}, {"   ", -1}, {"+-1", -1}, {"-", -1}, {"[ 1", -1},
        };
        for (const Row& row : rows)
        {
            const char* end = row.text + std::strlen(row.text);
            float value = 42.0f;
            const char* after = NumberText::ParseFloat(row.text, end, value);
            if (row.consumed < 0)
            {
                EXPECT_EQ(nullptr, after) << row.text;
                EXPECT_EQ(42.0f, value) << row.text;
                continue;
            }
            ASSERT_NE(nullptr, after) << row.text;
            EXPECT_EQ(row.consumed, after - row.text) << row.text;
            const float expected = std::strtof(row.text, nullptr);
            if (std::isnan(expected))
            {
                EXPECT_TRUE(std::isnan(value)) << row.text;
            }
            else
            {
                EXPECT_EQ(Bits(expected), Bits(value)) << row.text;
            }
        }

        std::mt19937 random(99);
        for (int i = 0; i < 50000; ++i)
        {
            const float source = FloatFromBits(random());
            if (!std::isfinite(source))
            {
                continue;
            }
            for (const char* format : {"%.9g", "%f", "%.3e", "%.12f", "%.1f"})
            {
                char text[400] = {};
                std::snprintf(text, sizeof(text), format, double(source));
                float value = 0;
                const size_t length = std::strlen(text);
                ASSERT_NE(nullptr, NumberText::ParseFloat(text, text + length, value)) << text;
                ASSERT_EQ(Bits(std::strtof(text, nullptr)), Bits(value)) << text;
                // The padded form reads eight bytes at a time past the text's end.
                float padded = 0;
                ASSERT_EQ(text + length, NumberText::ParseFloat(text, text + length, padded, true)) << text;
                ASSERT_EQ(Bits(value), Bits(padded)) << text;
                double d = 0;
                ASSERT_NE(nullptr, NumberText::ParseDouble(text, text + std::strlen(text), d)) << text;
                ASSERT_EQ(Bits(std::strtod(text, nullptr)), Bits(d)) << text;
            }
        }
    }

    // The text form's own shape ("-123.456789": digits and a point, no
    // exponent), where the fast path decides. The hard cases lie next to a
    // float midpoint: each midpoint between two neighbouring floats is
    // printed with 6 to 16 decimals, so the text falls just below, on or just
    // above it, and checked against strtof.
    TEST(NumberText, FloatParseOfPlainDecimalsIsCorrectlyRoundedNearMidpoints)
    {
        std::mt19937 random(4242);
        std::uniform_real_distribution<float> spread(-2000.0f, 2000.0f);
        std::uniform_int_distribution<int> scale(-30, 30);
        auto check = [](const char* text) {
            const size_t length = std::strlen(text);
            float value = 0;
            float padded = 0;
            ASSERT_EQ(text + length, NumberText::ParseFloat(text, text + length, value)) << text;
            ASSERT_EQ(text + length, NumberText::ParseFloat(text, text + length, padded, true)) << text;
            const float expected = std::strtof(text, nullptr);
            ASSERT_EQ(Bits(expected), Bits(value)) << text;
            ASSERT_EQ(Bits(expected), Bits(padded)) << text;
        };
        char text[64] = {};
        for (int i = 0; i < 60000; ++i)
        {
            const float f = std::ldexp(spread(random), scale(random));
            const float g = std::nextafter(f, 2 * f + 1.0f);
            const double midpoint = (double(f) + double(g)) / 2;
            for (int decimals = 6; decimals <= 16; ++decimals)
            {
                std::snprintf(text, sizeof(text), "%.*f", decimals, midpoint);
                check(text);
            }
            std::snprintf(text, sizeof(text), "%.6f", double(f));
            check(text);
        }
        // Random six-decimal text as the writer produces it.
        for (int i = 0; i < 300000; ++i)
        {
            std::snprintf(text, sizeof(text), "%s%u.%06u", random() % 2 ? "-" : "", unsigned(random() % 100000),
                          unsigned(random() % 1000000));
            check(text);
        }
    }

    // The fixed-shape read takes the writer's floats in one step and must give
    // exactly what the general read gives, or decline (NULL, value untouched)
    // so that the caller reads the text as usual.
    TEST(NumberText, FixedFloatReadGivesTheGeneralReadsValueOrDeclines)
    {
        // Text, then zeros: the read may look eight bytes past any byte.
        // expectTaken: 1 taken, 0 declined, -1 either (a random text may be a
        // float midpoint).
        auto fixedAndGeneral = [](const char* source, int expectTaken) {
            char text[96] = {};
            std::strncpy(text, source, sizeof(text) - 16);
            const char* end = text + std::strlen(text);
            float fast = 42.0f;
            const char* fastAfter = NumberText::ParseFixedFloat(text, fast);
            float general = 7.0f;
            const char* generalAfter = NumberText::ParseFloat(text, end, general, true);
            if (fastAfter == nullptr)
            {
                EXPECT_NE(1, expectTaken) << source;
                EXPECT_EQ(42.0f, fast) << source;
                return;
            }
            EXPECT_NE(0, expectTaken) << source;
            ASSERT_EQ(generalAfter, fastAfter) << source;
            ASSERT_EQ(Bits(general), Bits(fast)) << source;
        };
        struct Row
        {
            const char* text;
            bool taken;
        };
        const Row rows[] = {
            {"1.000000", true}, {"-0.000000", true}, {"0.5", true}, {"-9999999.9999999", true},
            {"12.345678 ]", true}, {"3.25\n", true}, {"0.000001", true},
            // Eight digits on either side, no digit before or after the
            // point, no point, a sign or space first, an exponent.
            {"12345678.5", false}, {"1.12345678", false}, {".5", false}, {"5.", false}, {"5", false},
            {"+1.5", false}, {" 1.5", false}, {"--1.5", false}, {"1.5e3", false}, {"1.5E3", false},
            {"inf", false}, {"nan", false}, {"", false},
            // Float midpoints (8388608 + 1/2, 4194304 + 1/4) are left to
            // the general read.
            {"8388608.5", false}, {"-4194304.25", false}, {"4194304.5", true},
            // The writer's one- and two-digit shapes and their neighbours:
            // six decimals, then five or seven, a non-digit among the
            // decimals or the whole digits, an exponent right after.
            {"0.000000", true}, {"-9.999999", true}, {"99.999999\r\n", true}, {"-10.000001 ", true},
            {"1.23456", true}, {"1.2345678", true}, {"12.34567", true}, {"12.3456789", true},
            {"1.23x567", true}, {"1x.234567", false}, {"1.2345.7", true}, {"12.345678.", true},
            {"1.234567e5", false}, {"12.345678E1", false}, {"-.234567", false}, {"1..34567", false},
        };
        for (const Row& row : rows)
        {
            fixedAndGeneral(row.text, row.taken ? 1 : 0);
        }
        // Texts on and next to float midpoints with one to seven decimals,
        // then the writer's six-decimal shape.
        std::mt19937 random(31337);
        std::uniform_real_distribution<float> spread(-2000.0f, 2000.0f);
        std::uniform_int_distribution<int> scale(-20, 12);
        char text[64] = {};
        for (int i = 0; i < 40000; ++i)
        {
            const float f = std::ldexp(spread(random), scale(random));
            const float g = std::nextafter(f, 2 * f + 1.0f);
            const double midpoint = (double(f) + double(g)) / 2;
            for (int decimals = 1; decimals <= 7; ++decimals)
            {
                std::snprintf(text, sizeof(text), "%.*f", decimals, midpoint);
                char padded[96] = {};
                std::memcpy(padded, text, std::strlen(text));
                float fast = 0;
                float general = 0;
                const char* fastAfter = NumberText::ParseFixedFloat(padded, fast);
                const char* generalAfter =
                    NumberText::ParseFloat(padded, padded + std::strlen(padded), general, true);
                if (fastAfter != nullptr)
                {
                    ASSERT_EQ(generalAfter, fastAfter) << text;
                    ASSERT_EQ(Bits(general), Bits(fast)) << text;
                }
            }
        }
        for (int i = 0; i < 200000; ++i)
        {
            std::snprintf(text, sizeof(text), "%s%u.%0*u", random() % 2 ? "-" : "", unsigned(random() % 10000000),
                          6, unsigned(random() % 1000000));
            fixedAndGeneral(text, -1);
        }
        // Most of a file: one or two whole digits.
        for (int i = 0; i < 200000; ++i)
        {
            std::snprintf(text, sizeof(text), "%s%u.%06u", random() % 2 ? "-" : "", unsigned(random() % 100),
                          unsigned(random() % 1000000));
            fixedAndGeneral(text, 1);
        }
    }

    TEST(NumberText, FixedUnsignedReadGivesTheGeneralReadsValueOrDeclines)
    {
        const struct
        {
            const char* text;
            bool taken;
        } rows[] = {
            {"0", true}, {"7\n", true}, {"0004", true}, {"1234567 ", true}, {"199999x", true},
            {"12345678", false}, {"4294967296", false}, {"-1", false}, {"+1", false}, {" 1", false}, {"", false},
            {"x1", false},
        };
        for (const auto& row : rows)
        {
            char text[32] = {};
            std::strncpy(text, row.text, 16);
            uint32_t fast = 42;
            const char* fastAfter = NumberText::ParseFixedUnsigned(text, fast);
            if (!row.taken)
            {
                EXPECT_EQ(nullptr, fastAfter) << row.text;
                EXPECT_EQ(42u, fast) << row.text;
                continue;
            }
            bool negative = true;
            uint64_t magnitude = 0;
            const char* generalAfter = NumberText::ParseDecimal(text, text + std::strlen(text), negative, magnitude);
            ASSERT_NE(nullptr, fastAfter) << row.text;
            EXPECT_EQ(generalAfter, fastAfter) << row.text;
            EXPECT_FALSE(negative) << row.text;
            EXPECT_EQ(magnitude, fast) << row.text;
        }
    }

    TEST(NumberText, IntegerParseWrapsLikeTheScanner)
    {
        struct Row
        {
            const char* text;
            int consumed;
            int32_t value;
        };
        const Row rows[] = {
            {"7", 1, 7}, {" \t-12 ]", 5, -12}, {"+5", 2, 5}, {"4294967295", 10, -1}, {"2147483648", 10, -2147483647 - 1},
            {"-2147483648", 11, -2147483647 - 1}, {"99999999999999999999999", 23, -1}, {"12abc", 2, 12},
            {"-", -1, 0}, {"abc", -1, 0}, {"", -1, 0}, {"1.5", 1, 1},
            // Around the eight digits taken in one step.
            {"1234567 ", 7, 1234567}, {"12345678", 8, 12345678}, {"12345678]", 8, 12345678},
            {"123456789", 9, 123456789}, {"-00000001x", 9, -1}, {"000000000000000000000000000042", 30, 42},
        };
        for (const Row& row : rows)
        {
            int32_t value = 77;
            const char* after = NumberText::ParseInt32(row.text, row.text + std::strlen(row.text), value);
            char padded[64] = {};
            std::memcpy(padded, row.text, std::strlen(row.text));
            int32_t paddedValue = 77;
            const char* paddedAfter = NumberText::ParseInt32(padded, padded + std::strlen(row.text), paddedValue, true);
            EXPECT_EQ(after == nullptr, paddedAfter == nullptr) << row.text;
            EXPECT_EQ(value, paddedValue) << row.text;
            if (row.consumed < 0)
            {
                EXPECT_EQ(nullptr, after) << row.text;
                EXPECT_EQ(77, value) << row.text;
                continue;
            }
            ASSERT_NE(nullptr, after) << row.text;
            EXPECT_EQ(row.consumed, after - row.text) << row.text;
            EXPECT_EQ(row.value, value) << row.text;
        }

        int64_t wide = 0;
        const char* text = "-9223372036854775808";
        ASSERT_NE(nullptr, NumberText::ParseInt64(text, text + std::strlen(text), wide));
        EXPECT_EQ(std::numeric_limits<int64_t>::min(), wide);

        struct HexRow
        {
            const char* text;
            int consumed;
            uint32_t value;
        };
        const HexRow hexRows[] = {
            {"ff00ff", 6, 0xFF00FFu}, {" 0xFFffffff", 11, 0xFFFFFFFFu}, {"0x", 1, 0}, {"80ff0000\n", 8, 0x80FF0000u},
            {"zz", -1, 0},
        };
        for (const HexRow& row : hexRows)
        {
            uint32_t value = 5;
            const char* after = NumberText::ParseHex(row.text, row.text + std::strlen(row.text), value);
            if (row.consumed < 0)
            {
                EXPECT_EQ(nullptr, after) << row.text;
                continue;
            }
            ASSERT_NE(nullptr, after) << row.text;
            EXPECT_EQ(row.consumed, after - row.text) << row.text;
            EXPECT_EQ(row.value, value) << row.text;
        }
    }
}
