#pragma once
// Number conversions of the archive text form, on narrow (UTF-8) text.
//
// The text form is number-heavy (a large mesh is tens of megabytes of "%f"
// floats), so these replace the C library's printf and scanf on that path.
// They give exactly the text of the C library's conversions in the "C"
// locale and read exactly what its scanner reads:
//   - FormatInt, FormatInt64: "%d", "%lld".
//   - FormatFixed: "%.*f", NaN and infinities included ("nan", "-nan",
//     "inf", "-inf"). The float overload is exact and fast: a float times
//     10^6 (or 10^2) is exact in a double, so one rounding to an integer gives
//     the correctly rounded digits without any decimal expansion.
//   - FormatHex: "%x".
//   - FormatFloat, FormatDouble: the text form's own numbers, "%.6f" where
//     that text reads back (ParseFloat, ParseDouble) as the very value, and
//     otherwise the fewest decimals that do ("0.0000001" for 1e-7, never an
//     exponent), so no value is lost on its way through the text form. NaN
//     is "nan" or "-nan", whatever its payload bits.
//   - ParseInt32, ParseInt64: "%d", "%lld": leading white space, an optional
//     sign, decimal digits; the value wraps modulo 2^32 (2^64) as the scanner
//     stores it, so "4294967295" and "-1" read as the same bits.
//   - ParseFloat, ParseDouble: "%f": leading white space, an optional sign, a
//     decimal number with optional exponent, or inf, infinity, nan; correctly
//     rounded to the target type; out-of-range values become infinity or a
//     correctly rounded tiny value as strtod gives them.
//   - ParseHex: "%x": leading white space, an optional 0x, hexadecimal digits.
// Every parse reads only [p, end) unless told that end is padded, and
// returns the position after the field, or NULL when no field could be
// converted (the value is then unchanged). Formatting writes no terminator,
// needs room for the longest form (MAX_INT_LENGTH, MAX_FIXED_LENGTH) and
// returns the position after the text.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Kvar::NumberText
{
    // Room that any FormatFixed result with at most 9 decimals fits in
    // (the largest double has 309 integer digits).
    constexpr int MAX_FIXED_LENGTH = 330;
    constexpr int MAX_INT_LENGTH = 21;
    // Room for any FormatFloat result: the largest float's 39 whole digits
    // and six decimals, or the 45 decimals of the smallest, with "0." and a
    // sign. FormatDouble's fit in MAX_FIXED_LENGTH.
    constexpr int MAX_FLOAT_LENGTH = 48;

    inline char* FormatUnsigned(char* out, uint32_t value);
    inline char* FormatInt(char* out, int32_t value);
    char* FormatInt64(char* out, int64_t value);
    char* FormatFixed(char* out, double value, int decimals);
    char* FormatFixed(char* out, float value, int decimals);
    inline char* FormatFixed2(char* out, float value);
    char* FormatHex(char* out, uint32_t value);
    inline char* FormatFloat(char* out, float value);
    char* FormatDouble(char* out, double value);
    // Whether FormatFloat writes the value with six decimals ("%.6f"): they
    // read back as it. True for NaN and the infinities.
    inline bool KeepsSixDecimals(float value);

    inline bool IsSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    // padded: the caller promises that the eight bytes from end can be read
    // and that *end is not a digit, so digits are taken eight at a time.
    const char* ParseInt32(const char* p, const char* end, int32_t& value, bool padded = false);
    const char* ParseInt64(const char* p, const char* end, int64_t& value, bool padded = false);
    const char* ParseFloat(const char* p, const char* end, float& value, bool padded = false);
    const char* ParseDouble(const char* p, const char* end, double& value, bool padded = false);
    const char* ParseHex(const char* p, const char* end, uint32_t& value);

    // The float shape the text form writes ("-12.345678": an optional minus,
    // one to seven whole digits, a point, one to seven decimals), read from
    // a padded text (eight bytes readable from every byte of it on) with no
    // white space skipped and no bound: the value ParseFloat gives, by the
    // same steps. NULL, the value untouched, for any other text and for the
    // rare values ParseFloat takes the long way (a float midpoint, a value
    // below the normal range); the caller then reads the text as usual.
    inline const char* ParseFixedFloat(const char* p, float& value);
    // The same for the writer's unsigned numbers: one to seven digits, no
    // sign or white space first; the value ParseDecimal gives, or NULL.
    inline const char* ParseFixedUnsigned(const char* p, uint32_t& value);

    // The same fields as their sign and magnitude (clamped to 2^64 - 1),
    // for readers that refuse a number outside their type's range rather
    // than let it wrap.
    const char* ParseDecimal(const char* p, const char* end, bool& negative, uint64_t& magnitude, bool padded = false);
    const char* ParseHexadecimal(const char* p, const char* end, bool& negative, uint64_t& magnitude);

    // The steps the fixed-shape reads share with the general ones; inline,
    // since a large text file is millions of numbers.
    namespace Detail
    {
        constexpr char DIGIT_PAIRS[] =
            "00010203040506070809"
            "10111213141516171819"
            "20212223242526272829"
            "30313233343536373839"
            "40414243444546474849"
            "50515253545556575859"
            "60616263646566676869"
            "70717273747576777879"
            "80818283848586878889"
            "90919293949596979899";

        // One or two digits: the whole part of most floats in a file
        // (normals, texture coordinates, positions).
        inline char* FormatBelow100(char* out, uint32_t value)
        {
            const int length = value < 10 ? 1 : 2;
            std::memcpy(out, DIGIT_PAIRS + 2 * value + (2 - length), 2);
            return out + length;
        }

        // The four decimal digits of each number below 10^4, leading zeros
        // kept, as the bytes of a word (the first digit in the lowest byte):
        // constant data, worked out by the compiler.
        struct FourDigitTable
        {
            uint32_t words[10000];
        };
        constexpr FourDigitTable MakeFourDigitTable()
        {
            FourDigitTable table{};
            for (uint32_t n = 0; n < 10000; ++n)
            {
                table.words[n] = (uint32_t('0' + n / 1000)) | (uint32_t('0' + n / 100 % 10) << 8) |
                                 (uint32_t('0' + n / 10 % 10) << 16) | (uint32_t('0' + n % 10) << 24);
            }
            return table;
        }
        inline constexpr FourDigitTable FOUR_DIGITS = MakeFourDigitTable();

        // The eight decimal digits of value (below 10^8), leading zeros
        // kept, as the bytes of a word: the first digit in the lowest byte.
        // Two looks into the four-digit table, one division by a constant.
        inline uint64_t EightDigits(uint32_t value)
        {
            const uint32_t high = value / 10000;
            const uint32_t low = value - high * 10000;
            return uint64_t(FOUR_DIGITS.words[high]) | (uint64_t(FOUR_DIGITS.words[low]) << 32);
        }

        // FormatFixed of a float, every decimal count and value.
        char* FormatFixedSlow(char* out, float value, int decimals);

        // Whether each of the eight bytes of w is a decimal digit. A carry
        // out of a byte above 0xF9 only reaches bytes above it, and that
        // byte is no digit anyway.
        inline bool AreEightDigits(uint64_t w)
        {
            return (((w & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u) |
                    (((w + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u)) == 0;
        }

        // The value of eight decimal digits (0 to 9 each, the first in the
        // lowest byte), in three multiplications.
        inline uint64_t EightDigitsValue(uint64_t digits)
        {
            digits = (digits * 10) + (digits >> 8);
            return (((digits & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
                    (((digits >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
                   32;
        }

        constexpr uint64_t POWERS_OF_TEN[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

        // The run of up to eight decimal digits at p: their count, and their
        // value in value. With padding (the eight bytes from p readable, a
        // non-digit at end) the eight bytes are taken at once: each byte's
        // digit test, then the digits' value in three multiplications; a
        // carry from a byte above 0xF9 only reaches later bytes, which are
        // past the first non-digit anyway.
        __attribute__((always_inline)) inline int DigitRun(const char* p, const char* end, bool padded, uint64_t& value)
        {
            if (padded || end - p >= 8)
            {
                uint64_t w;
                std::memcpy(&w, p, 8);
                const uint64_t nonDigit = ((w & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u) |
                                          (((w + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u);
                const int count = nonDigit == 0 ? 8 : __builtin_ctzll(nonDigit) / 8;
                if (count == 0)
                {
                    value = 0;
                    return 0;
                }
                // Right-align the digits: leading zero digits fill the front.
                value = EightDigitsValue((w - 0x3030303030303030u) << (8 * (8 - count)));
                return count;
            }
            int count = 0;
            uint64_t result = 0;
            while (count < 8 && p + count < end && unsigned(p[count] - '0') < 10)
            {
                result = result * 10 + uint64_t(p[count] - '0');
                ++count;
            }
            value = result;
            return count;
        }

        constexpr double EXACT_POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

        constexpr double RECIPROCAL_POWERS_OF_TEN[] = {
            1 / 1e0,  1 / 1e1,  1 / 1e2,  1 / 1e3,  1 / 1e4,  1 / 1e5,  1 / 1e6,  1 / 1e7,
            1 / 1e8,  1 / 1e9,  1 / 1e10, 1 / 1e11, 1 / 1e12, 1 / 1e13, 1 / 1e14, 1 / 1e15,
            1 / 1e16, 1 / 1e17, 1 / 1e18, 1 / 1e19, 1 / 1e20, 1 / 1e21, 1 / 1e22};

        // mantissa / 10^decimals as a float (mantissa below 2^53, decimals at
        // most 22): a float needs no correctly rounded double, only one on
        // the right side of every float midpoint. A multiplication by the
        // rounded reciprocal (not the slow division) is within two double
        // units of the exact quotient, so unless it lies within a few units
        // of a midpoint the float rounding is the same; near one, the exact
        // division decides (see ParseSimpleDecimal). False, the value
        // untouched, for a midpoint itself, a value below the normal range
        // or one too large: those go the long way.
        inline bool DecimalToFloat(uint64_t mantissa, int decimals, bool negative, float& value)
        {
            double result = double(mantissa) * RECIPROCAL_POWERS_OF_TEN[decimals];
            uint64_t bits;
            std::memcpy(&bits, &result, 8);
            constexpr uint64_t MIDPOINT = uint64_t(1) << 28;
            constexpr uint64_t MARGIN = 16;
            if ((bits & ((uint64_t(1) << 29) - 1)) - (MIDPOINT - MARGIN) <= 2 * MARGIN)
            {
                result = double(mantissa) / EXACT_POWERS_OF_TEN[decimals];
                std::memcpy(&bits, &result, 8);
            }
            const bool belowNormal = result != 0 && result < 0x1p-126;
            const bool midpoint = (bits & ((uint64_t(1) << 29) - 1)) == MIDPOINT;
            if (belowNormal || midpoint || result > 3.4e38)
            {
                return false;
            }
            value = float(negative ? -result : result);
            return true;
        }

        // DecimalToFloat's steps for the fixed float shape: at most seven
        // whole digits and seven decimals give a value that is 0, or from
        // 10^-7 up to below 10^7, so only a float midpoint can send it the
        // long way (NULL, the value untouched); otherwise after.
        __attribute__((always_inline)) inline const char* FixedDecimalToFloat(uint64_t mantissa, int decimals,
                                                                               bool negative, const char* after,
                                                                               float& value)
        {
            double result = double(mantissa) * RECIPROCAL_POWERS_OF_TEN[decimals];
            uint64_t bits;
            std::memcpy(&bits, &result, 8);
            constexpr uint64_t MIDPOINT = uint64_t(1) << 28;
            constexpr uint64_t MARGIN = 16;
            if ((bits & ((uint64_t(1) << 29) - 1)) - (MIDPOINT - MARGIN) <= 2 * MARGIN)
            {
                result = double(mantissa) / EXACT_POWERS_OF_TEN[decimals];
                std::memcpy(&bits, &result, 8);
                if ((bits & ((uint64_t(1) << 29) - 1)) == MIDPOINT)
                {
                    return nullptr;
                }
            }
            value = float(negative ? -result : result);
            return after;
        }
    }

    inline const char* ParseFixedFloat(const char* p, float& value)
    {
        const bool negative = *p == '-';
        p += negative ? 1 : 0;
        // The writer's usual shapes, "d.dddddd" and "dd.dddddd": their eight
        // or nine bytes hold seven or eight digits, which come out of one
        // word with the point left out (a leading zero digit put before
        // seven), checked and worked out in one step each.
        uint64_t w;
        std::memcpy(&w, p, 8);
        uint64_t digits = 0;
        const char* after = nullptr;
        if (p[1] == '.')
        {
            digits = (w & 0xFFFFFFFFFFFF0000u) | ((w & 0xFF) << 8) | '0';
            after = p + 8;
        }
        else if (p[2] == '.')
        {
            digits = (w & 0xFFFF) | ((w >> 8) & 0x00FFFFFFFFFF0000u) | (uint64_t(uint8_t(p[8])) << 56);
            after = p + 9;
        }
        if (after != nullptr && Detail::AreEightDigits(digits) && unsigned(*after - '0') >= 10 && *after != 'e' &&
            *after != 'E')
        {
            return Detail::FixedDecimalToFloat(Detail::EightDigitsValue(digits - 0x3030303030303030u), 6, negative,
                                               after, value);
        }
        // Most whole parts are one or two digits: those without the run's steps.
        uint64_t whole = 0;
        int wholeDigits;
        const unsigned first = unsigned(p[0] - '0');
        const unsigned second = unsigned(p[1] - '0');
        if (first < 10 && p[1] == '.')
        {
            whole = first;
            wholeDigits = 1;
        }
        else if (first < 10 && second < 10 && p[2] == '.')
        {
            whole = first * 10 + second;
            wholeDigits = 2;
        }
        else
        {
            wholeDigits = Detail::DigitRun(p, p, true, whole);
        }
        if (wholeDigits == 0 || wholeDigits == 8 || p[wholeDigits] != '.')
        {
            return nullptr;
        }
        const char* fractionStart = p + wholeDigits + 1;
        uint64_t fraction = 0;
        const int fractionDigits = Detail::DigitRun(fractionStart, fractionStart, true, fraction);
        after = fractionStart + fractionDigits;
        if (fractionDigits == 0 || fractionDigits == 8 || *after == 'e' || *after == 'E')
        {
            return nullptr;
        }
        return Detail::FixedDecimalToFloat(whole * Detail::POWERS_OF_TEN[fractionDigits] + fraction, fractionDigits,
                                           negative, after, value);
    }

    inline const char* ParseFixedUnsigned(const char* p, uint32_t& value)
    {
        uint64_t digits = 0;
        const int count = Detail::DigitRun(p, p, true, digits);
        if (count == 0 || count == 8)
        {
            return nullptr;
        }
        value = uint32_t(digits);
        return p + count;
    }

    namespace Detail
    {
        // The rounded "%.6f" digits of a magnitude below 10^2 (digits below
        // 10^8), written as FormatFixed6 writes them: all eight digits come in
        // one word (the first in the lowest byte) and the point is put in by
        // shifting the fraction's six bytes up by one.
        inline char* WriteSixDecimals(char* out, uint32_t digits, bool negative)
        {
            if (negative)
            {
                *out++ = '-';
            }
            const uint64_t word = EightDigits(digits);
            constexpr uint64_t FRACTION = 0xFFFFFFFFFFFF0000u;
            if (digits < 10000000u)
            {
                // "0W" and the fraction: "W." and the fraction, eight bytes.
                const uint64_t text = (word & FRACTION) | ((word >> 8) & 0xFF) | (uint64_t('.') << 8);
                std::memcpy(out, &text, 8);
                return out + 8;
            }
            const uint64_t text = (word & 0xFFFF) | (uint64_t('.') << 16) | ((word & FRACTION) << 8);
            std::memcpy(out, &text, 8);
            out[8] = char(word >> 56);
            return out + 9;
        }

        // The same for a magnitude from 100 to below 10^4 (digits from 10^8
        // to below 10^10: a mesh's coordinates): the first one or two
        // digits, then the last two whole digits and the six decimals in one
        // word, the point shifted in after two.
        inline char* WriteSixDecimalsFrom100(char* out, uint64_t digits, bool negative)
        {
            if (negative)
            {
                *out++ = '-';
            }
            const uint32_t high = uint32_t(digits / 100000000u);
            const uint64_t word = EightDigits(uint32_t(digits - uint64_t(high) * 100000000u));
            out = FormatBelow100(out, high);
            const uint64_t text = (word & 0xFFFF) | (uint64_t('.') << 16) | ((word & 0xFFFFFFFFFFFF0000u) << 8);
            std::memcpy(out, &text, 8);
            out[8] = char(word >> 56);
            return out + 9;
        }

        // Nearest, ties to even, as printf rounds: adding and taking away
        // 2^52 leaves no fraction bits (for values below 2^52).
        inline double RoundToWhole(double value)
        {
            constexpr double TWO_52 = 4503599627370496.0;
            return (value + TWO_52) - TWO_52;
        }
    }

    // FormatFixed(out, value, 6) inline, for the writers of large files: most
    // floats of a file are "%.6f" with at most four whole digits, the steps
    // of FormatFixedSlow for them (the same product, the same rounding).
    inline char* FormatFixed6(char* out, float value)
    {
        const double scaled = std::fabs(double(value) * 1e6);
        if (scaled < 1e10)
        {
            const uint64_t digits = uint64_t(int64_t(Detail::RoundToWhole(scaled)));
            if (digits < 100000000u)
            {
                return Detail::WriteSixDecimals(out, uint32_t(digits), std::signbit(value));
            }
            if (digits < 10000000000u)
            {
                return Detail::WriteSixDecimalsFrom100(out, digits, std::signbit(value));
            }
        }
        return Detail::FormatFixedSlow(out, value, 6);
    }

    // FormatFixed(out, value, 2) inline: saved games write each float as
    // "%.2f" beside its bits, hundreds of thousands of them in a large game.
    // The steps of FormatFixedSlow for a whole part below 10^8.
    inline char* FormatFixed2(char* out, float value)
    {
        const double scaled = std::fabs(double(value) * 100.0);
        if (scaled < 1e10)
        {
            const uint64_t digits = uint64_t(int64_t(Detail::RoundToWhole(scaled)));
            if (std::signbit(value))
            {
                *out++ = '-';
            }
            const uint32_t whole = uint32_t(digits / 100u);
            out = FormatUnsigned(out, whole);
            out[0] = '.';
            std::memcpy(out + 1, Detail::DIGIT_PAIRS + 2 * (digits - uint64_t(whole) * 100u), 2);
            return out + 3;
        }
        return Detail::FormatFixedSlow(out, value, 2);
    }

    namespace Detail
    {
        // A float magnitude below 32 at d decimals: the magnitude times 10^d
        // (exact: its 24 significant bits and 5^d's fit a double up to d =
        // 12), and half the gaps to its neighbours below and above in the
        // same unit (powers of two times 10^d / 2, exact too). At each
        // further decimal all three are ten times what they were, still
        // exactly, so the shortest-digits search goes on from six decimals
        // with a multiplication each instead of starting over.
        struct ScaledFloat
        {
            double scaled;
            double halfGapBelow;
            double halfGapAbove;
        };

        inline ScaledFloat ScaleFloat(uint32_t magnitudeBits, float magnitude, double unit)
        {
            // A float's gap is 2^(exponent - 150), the subnormals' that of
            // exponent 1; below a power of two the gap is half as wide.
            const uint32_t exponent = magnitudeBits >> 23;
            const uint64_t gapBits = uint64_t(int64_t(exponent < 1 ? 1 : exponent) - 150 + 1023) << 52;
            double gap;
            std::memcpy(&gap, &gapBits, 8);
            const double above = gap * (unit * 0.5);
            const bool powerOfTwo = (magnitudeBits & 0x7FFFFF) == 0 && exponent > 1;
            return {double(magnitude) * unit, powerOfTwo ? above * 0.5 : above, above};
        }

        // Whether rounded, a whole number near the scaled magnitude, reads
        // back as that float once divided by 10^d. The reader rounds
        // correctly, ties to even, so it does when it lies nearer the float
        // than half the gap to the float's neighbour on its side, or exactly
        // halfway and the float is even. Every value here is exact: the test
        // has no rounding of its own and needs no trial read.
        inline bool ReadsBack(const ScaledFloat& at, double rounded, bool even)
        {
            if (rounded >= at.scaled)
            {
                const double distance = rounded - at.scaled;
                return distance < at.halfGapAbove || (distance == at.halfGapAbove && even);
            }
            const double distance = at.scaled - rounded;
            return distance < at.halfGapBelow || (distance == at.halfGapBelow && even);
        }

        // The fewest decimals from seven on that read back as the value,
        // without exponent, for a value below 32 whose six decimals do not
        // (the ScaledFloat at six decimals, as three numbers: they travel in
        // registers); of those the nearest.
        char* FormatShortestFixed(char* out, float value, double scaled, double halfGapBelow, double halfGapAbove);
    }

    inline bool KeepsSixDecimals(float value)
    {
        // From 32 on floats lie more than 2e-6 apart, so the nearest six
        // decimals always read back; NaN and the infinities read back as
        // what they are (NaN without its payload).
        const float magnitude = std::fabs(value);
        if (!(magnitude < 32.0f))
        {
            return true;
        }
        uint32_t bits;
        std::memcpy(&bits, &magnitude, 4);
        const Detail::ScaledFloat six = Detail::ScaleFloat(bits, magnitude, 1e6);
        return Detail::ReadsBack(six, Detail::RoundToWhole(six.scaled), (bits & 1) == 0);
    }

    // One pass: the six decimals' digits are rounded once, tested against the
    // float's gap and written, and only a float that needs more decimals
    // takes the shortest-digits search, which goes on from there.
    __attribute__((always_inline)) inline char* FormatFloat(char* out, float value)
    {
        const float magnitude = std::fabs(value);
        if (!(magnitude < 32.0f))
        {
            return FormatFixed6(out, value);
        }
        uint32_t bits;
        std::memcpy(&bits, &magnitude, 4);
        const Detail::ScaledFloat six = Detail::ScaleFloat(bits, magnitude, 1e6);
        const double rounded = Detail::RoundToWhole(six.scaled);
        if (!Detail::ReadsBack(six, rounded, (bits & 1) == 0))
        {
            return Detail::FormatShortestFixed(out, value, six.scaled, six.halfGapBelow, six.halfGapAbove);
        }
        return Detail::WriteSixDecimals(out, uint32_t(int64_t(rounded)), std::signbit(value));
    }

    inline char* FormatUnsigned(char* out, uint32_t value)
    {
        if (value < 100)
        {
            return Detail::FormatBelow100(out, value);
        }
        // Up to eight digits in one word and one store; the leading zero
        // digits are shifted out of it.
        if (value < 100000000u)
        {
            const uint64_t word = Detail::EightDigits(value);
            // From 100 on some digit is not zero, so nonZero is never 0.
            const uint64_t nonZero = word ^ 0x3030303030303030u;
            const int leadingZeros = __builtin_ctzll(nonZero) / 8;
            const uint64_t text = word >> (8 * leadingZeros);
            std::memcpy(out, &text, 8);
            return out + 8 - leadingZeros;
        }
        const uint32_t top = value / 100000000u;
        const uint32_t rest = value - top * 100000000u;
        // Two bytes always; a one-digit top starts at the pair's second digit.
        const int extra = top >= 10 ? 2 : 1;
        std::memcpy(out, Detail::DIGIT_PAIRS + 2 * top + (2 - extra), 2);
        const uint64_t text = Detail::EightDigits(rest);
        std::memcpy(out + extra, &text, 8);
        return out + extra + 8;
    }

    inline char* FormatInt(char* out, int32_t value)
    {
        if (value < 0)
        {
            *out++ = '-';
            return FormatUnsigned(out, 0u - uint32_t(value));
        }
        return FormatUnsigned(out, uint32_t(value));
    }
}
