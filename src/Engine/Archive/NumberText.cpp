#include "Engine/Archive/NumberText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Kvar::NumberText
{
    using namespace Detail;

    // Digits are gathered and taken apart in words, first digit in the lowest byte.
    static_assert(std::endian::native == std::endian::little);

    namespace
    {



        // Exactly `count` digits of value (which is below 10^count), leading zeros kept.
        void WritePaddedDigits(char* out, uint32_t value, int count)
        {
            char* p = out + count;
            while (count >= 2)
            {
                p -= 2;
                std::memcpy(p, DIGIT_PAIRS + 2 * (value % 100), 2);
                value /= 100;
                count -= 2;
            }
            if (count == 1)
            {
                *--p = char('0' + value % 10);
            }
        }



        // Eight bytes always: callers give room for the longest form.
        inline void StoreWord(char* out, uint64_t word) { std::memcpy(out, &word, 8); }

        char* WriteSpecial(char* out, double value)
        {
            const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
            const size_t length = std::strlen(text);
            std::memcpy(out, text, length);
            return out + length;
        }

        const char* SkipSpace(const char* p, const char* end)
        {
            while (p < end && IsSpace(*p))
            {
                ++p;
            }
            return p;
        }

        // The sign of strtoull's reading, after leading white space.
        const char* SkipSpaceAndSign(const char* p, const char* end, bool& negative)
        {
            p = SkipSpace(p, end);
            negative = false;
            if (p < end && (*p == '-' || *p == '+'))
            {
                negative = *p == '-';
                ++p;
            }
            return p;
        }

        // strtoull's reading of a sign and decimal digits: a magnitude that
        // overflows is clamped, a minus sign negates modulo 2^64. The common
        // case by hand (from_chars' generic loop is slower), in a function of
        // its own so that it carries nothing of the other bases: up to eight
        // digits in one step; longer numbers go on digit by digit, nineteen
        // digits without overflow, then clamped.
        inline const char* ParseDecimalParts(const char* p, const char* end, bool& negative, uint64_t& magnitudeOut,
                                             bool padded)
        {
            p = SkipSpaceAndSign(p, end, negative);
            uint64_t magnitude = 0;
            const int run = DigitRun(p, end, padded, magnitude);
            if (run == 0)
            {
                return nullptr;
            }
            p += run;
            // Fewer than eight: DigitRun stopped at the first non-digit (or the end).
            if (run == 8)
            {
                const char* fastEnd = end - p > 11 ? p + 11 : end;
                while (p < fastEnd && unsigned(*p - '0') < 10)
                {
                    magnitude = magnitude * 10 + uint64_t(*p - '0');
                    ++p;
                }
                while (p < end && unsigned(*p - '0') < 10)
                {
                    const uint64_t digit = uint64_t(*p - '0');
                    magnitude = magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10
                                    ? std::numeric_limits<uint64_t>::max()
                                    : magnitude * 10 + digit;
                    ++p;
                }
            }
            magnitudeOut = magnitude;
            return p;
        }

        const char* ParseDecimalWrapped(const char* p, const char* end, uint64_t& bits, bool padded)
        {
            bool negative;
            uint64_t magnitude = 0;
            p = ParseDecimalParts(p, end, negative, magnitude, padded);
            if (p != nullptr)
            {
                bits = negative ? 0 - magnitude : magnitude;
            }
            return p;
        }

        // The same for hexadecimal digits, with an optional 0x.
        const char* ParseHexParts(const char* p, const char* end, bool& negative, uint64_t& magnitudeOut)
        {
            p = SkipSpaceAndSign(p, end, negative);
            if (end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
            {
                uint64_t probe = 0;
                const std::from_chars_result r = std::from_chars(p + 2, end, probe, 16);
                if (r.ptr != p + 2)
                {
                    p += 2;
                }
            }
            uint64_t magnitude = 0;
            const std::from_chars_result r = std::from_chars(p, end, magnitude, 16);
            if (r.ptr == p)
            {
                return nullptr;
            }
            if (r.ec == std::errc::result_out_of_range)
            {
                magnitude = std::numeric_limits<uint64_t>::max();
            }
            magnitudeOut = magnitude;
            return r.ptr;
        }

        const char* ParseHexWrapped(const char* p, const char* end, uint64_t& bits)
        {
            bool negative;
            uint64_t magnitude = 0;
            p = ParseHexParts(p, end, negative, magnitude);
            if (p != nullptr)
            {
                bits = negative ? 0 - magnitude : magnitude;
            }
            return p;
        }

        // from_chars leaves the value unset when it is out of range; strtod
        // then gives infinity or the correctly rounded tiny value, as the
        // scanner stores it. Such text is rare, so the copy does not matter.
        template <class T>
        T ParseOutOfRange(const char* p, const char* end)
        {
            char text[400];
            const size_t length = size_t(end - p) < sizeof(text) - 1 ? size_t(end - p) : sizeof(text) - 1;
            std::memcpy(text, p, length);
            text[length] = 0;
            if constexpr (std::is_same_v<T, float>)
            {
                return std::strtof(text, nullptr);
            }
            else
            {
                return std::strtod(text, nullptr);
            }
        }



        // The text form's own numbers ("-220.324524": digits, one point, no
        // exponent) without from_chars. With at most 19 digits the mantissa
        // M is exact in a uint64, and below 2^53 exact in a double; 10^k for
        // k <= 22 is exact too, so M / 10^k is the correctly rounded double.
        // A float midpoint is a double, so no midpoint can lie strictly
        // between the exact value and that double: rounding it to float is
        // correct unless it is itself a midpoint, which goes to from_chars.
        // False when the text is not of that shape.
        template <class T>
        bool ParseSimpleDecimal(const char* p, const char* end, T& value, const char*& after, bool padded)
        {
            const bool negative = p < end && *p == '-';
            p += negative ? 1 : 0;
            uint64_t mantissa = 0;
            int digits = 0;
            int decimals = 0;
            // The whole part and the fraction, up to eight digits each, in one
            // step each; anything longer is read digit by digit below.
            uint64_t whole = 0;
            const int wholeDigits = DigitRun(p, end, padded, whole);
            const char* q = p + wholeDigits;
            if (wholeDigits < 8)
            {
                uint64_t fraction = 0;
                int fractionDigits = 0;
                bool point = q < end && *q == '.';
                if (point)
                {
                    fractionDigits = DigitRun(q + 1, end, padded, fraction);
                }
                if (fractionDigits < 8)
                {
                    mantissa = whole * POWERS_OF_TEN[fractionDigits] + fraction;
                    digits = wholeDigits + fractionDigits;
                    decimals = fractionDigits;
                    p = point ? q + 1 + fractionDigits : q;
                    goto done;
                }
            }
            {
                bool point = false;
                for (; p < end; ++p)
                {
                    const unsigned digit = unsigned(*p - '0');
                    if (digit < 10)
                    {
                        mantissa = mantissa * 10 + digit;
                        ++digits;
                        decimals += point ? 1 : 0;
                        continue;
                    }
                    if (*p == '.' && !point)
                    {
                        point = true;
                        continue;
                    }
                    break;
                }
            }
        done:
            if (digits == 0 || digits > 19 || decimals > 22 || mantissa >= (uint64_t(1) << 53) ||
                (p < end && (*p == 'e' || *p == 'E')))
            {
                return false;
            }
            if constexpr (std::is_same_v<T, float>)
            {
                if (!DecimalToFloat(mantissa, decimals, negative, value))
                {
                    return false;
                }
            }
            else
            {
                const double result = double(mantissa) / EXACT_POWERS_OF_TEN[decimals];
                value = negative ? -result : result;
            }
            after = p;
            return true;
        }

        template <class T>
        const char* ParseReal(const char* p, const char* end, T& value, bool padded)
        {
            p = SkipSpace(p, end);
            // from_chars takes a minus sign but no plus sign.
            if (p < end && *p == '+')
            {
                ++p;
                if (p < end && *p == '-')
                {
                    return nullptr;
                }
            }
            const char* after = nullptr;
            if (ParseSimpleDecimal(p, end, value, after, padded))
            {
                return after;
            }
            T result = 0;
            const std::from_chars_result r = std::from_chars(p, end, result, std::chars_format::general);
            if (r.ptr == p)
            {
                return nullptr;
            }
            value = r.ec == std::errc::result_out_of_range ? ParseOutOfRange<T>(p, r.ptr) : result;
            return r.ptr;
        }
    }


    char* FormatInt64(char* out, int64_t value)
    {
        return std::to_chars(out, out + MAX_INT_LENGTH, value).ptr;
    }

    char* FormatFixed(char* out, double value, int decimals)
    {
        if (!std::isfinite(value))
        {
            return WriteSpecial(out, value);
        }
        return std::to_chars(out, out + MAX_FIXED_LENGTH, value, std::chars_format::fixed, decimals).ptr;
    }

    namespace Detail
    {
        char* FormatFixedSlow(char* out, float value, int decimals)
        {
            // The product of a float (24 significant bits) and 10^d for d <= 6
            // (10^6 = 2^6 x 15625, 14 more bits) fits the 53 bits of a double,
            // so it is exact and one rounding gives the digits of "%.*f".
            if (decimals < 0 || decimals > 6)
            {
                return FormatFixed(out, double(value), decimals);
            }
            const double scaled = std::fabs(double(value) * double(POWERS_OF_TEN[decimals]));
            if (!(scaled < 9.0e18))
            {
                return FormatFixed(out, double(value), decimals);
            }
            // Nearest, ties to even, in the current rounding mode as printf
            // rounds: adding and taking away 2^52 leaves no fraction bits. From
            // 2^52 on the value is already a whole number.
            constexpr double TWO_52 = 4503599627370496.0;
            const double rounded = scaled < TWO_52 ? (scaled + TWO_52) - TWO_52 : scaled;
            // Below 9e18 the signed conversion is exact and cheaper than the unsigned one.
            const uint64_t digits = uint64_t(int64_t(rounded));
            if (decimals == 6 && digits - 100000000u < 10000000000u - 100000000u)
            {
                return WriteSixDecimalsFrom100(out, digits, std::signbit(value));
            }
            if (std::signbit(value))
            {
                *out++ = '-';
            }
            if (decimals == 6)
            {
                // A constant divisor, and the six fraction digits
                // (eight with two leading zeros, shifted out) stored at once
                // right after the point.
                const uint64_t whole = digits / 1000000u;
                const uint32_t fraction = uint32_t(digits - whole * 1000000u);
                out = whole < 100           ? FormatBelow100(out, uint32_t(whole))
                      : whole < 0x100000000u ? FormatUnsigned(out, uint32_t(whole))
                                             : std::to_chars(out, out + MAX_INT_LENGTH, whole).ptr;
                out[0] = '.';
                StoreWord(out + 1, EightDigits(fraction) >> 16);
                return out + 7;
            }
            const uint64_t unit = POWERS_OF_TEN[decimals];
            const uint64_t whole = digits / unit;
            out = whole < 0x100000000u ? FormatUnsigned(out, uint32_t(whole))
                                       : std::to_chars(out, out + MAX_INT_LENGTH, whole).ptr;
            if (decimals > 0)
            {
                *out++ = '.';
                WritePaddedDigits(out, uint32_t(digits - whole * unit), decimals);
                out += decimals;
            }
            return out;
        }
    }

    namespace Detail
    {
        char* FormatShortestFixed(char* out, float value, double scaled, double halfGapBelow, double halfGapAbove)
        {
            // Seven decimals on, each count's nearest decimals tested as six
            // were: the shortest text that reads back, and of those the
            // nearest, with no trial formatting. Below a power of two the
            // float's gap is narrower on the lower side, so when the nearest
            // lies below and outside it, the one above may still read back.
            // Past twelve decimals (values below about 10^-5) a float times
            // 10^d is no longer exact in a double: the library's
            // shortest-digits conversion writes those.
            const float magnitude = std::fabs(value);
            uint32_t bits;
            std::memcpy(&bits, &magnitude, 4);
            const bool even = (bits & 1) == 0;
            ScaledFloat at{scaled, halfGapBelow, halfGapAbove};
            for (int decimals = 7; decimals <= 12; ++decimals)
            {
                at.scaled *= 10.0;
                at.halfGapBelow *= 10.0;
                at.halfGapAbove *= 10.0;
                double rounded = RoundToWhole(at.scaled);
                bool isBack = ReadsBack(at, rounded, even);
                if (!isBack && rounded < at.scaled)
                {
                    rounded += 1.0;
                    isBack = ReadsBack(at, rounded, even);
                }
                if (!isBack)
                {
                    continue;
                }
                const double unit = EXACT_POWERS_OF_TEN[decimals];
                if (std::signbit(value))
                {
                    *out++ = '-';
                }
                const uint64_t digits = uint64_t(int64_t(rounded));
                const uint64_t power = uint64_t(int64_t(unit));
                if (digits < power && decimals <= 8)
                {
                    // Most of them: below 1 (normals, texture coordinates)
                    // with seven or eight decimals, "0." and one word.
                    std::memcpy(out, "0.", 2);
                    StoreWord(out + 2, EightDigits(uint32_t(digits)) >> (8 * (8 - decimals)));
                    return out + 2 + decimals;
                }
                // The whole part is the magnitude's, or one more where the
                // decimals rounded up to it: no division by a varying power.
                uint64_t whole = uint64_t(int64_t(magnitude));
                uint64_t fraction = digits - whole * power;
                if (fraction >= power)
                {
                    ++whole;
                    fraction -= power;
                }
                out = FormatBelow100(out, uint32_t(whole));
                *out++ = '.';
                int left = decimals;
                if (left > 8)
                {
                    // The first one to four decimals, then eight.
                    const uint64_t high = fraction / 100000000u;
                    fraction -= high * 100000000u;
                    const uint32_t word = FOUR_DIGITS.words[high] >> (8 * (12 - left));
                    std::memcpy(out, &word, 4);
                    out += left - 8;
                    left = 8;
                }
                StoreWord(out, EightDigits(uint32_t(fraction)) >> (8 * (8 - left)));
                return out + left;
            }
            return std::to_chars(out, out + MAX_FLOAT_LENGTH, value, std::chars_format::fixed).ptr;
        }
    }

    char* FormatDouble(char* out, double value)
    {
        char* const end = FormatFixed(out, value, 6);
        double back = 0.0;
        if (!std::isfinite(value) || (ParseDouble(out, end, back) == end && back == value))
        {
            return end;
        }
        return std::to_chars(out, out + MAX_FIXED_LENGTH, value, std::chars_format::fixed).ptr;
    }

    char* FormatFixed(char* out, float value, int decimals)
    {
        return decimals == 6 ? FormatFixed6(out, value)
               : decimals == 2 ? FormatFixed2(out, value)
                               : FormatFixedSlow(out, value, decimals);
    }

    char* FormatHex(char* out, uint32_t value)
    {
        // The eight nibbles spread to a byte each, the first digit in the
        // lowest byte, made digits without a jump per digit, and stored at
        // once with the leading zeros shifted out (a colour is one per line
        // of a mesh's vertices).
        uint64_t nibbles = value;
        nibbles = (nibbles | (nibbles << 16)) & 0x0000FFFF0000FFFFu;
        nibbles = (nibbles | (nibbles << 8)) & 0x00FF00FF00FF00FFu;
        nibbles = (nibbles | (nibbles << 4)) & 0x0F0F0F0F0F0F0F0Fu;
        nibbles = __builtin_bswap64(nibbles);
        const uint64_t letters = ((nibbles + 0x0606060606060606u) >> 4) & 0x0101010101010101u;
        const uint64_t text = nibbles + 0x3030303030303030u + letters * uint64_t('a' - '0' - 10);
        const int digits = value == 0 ? 1 : (35 - __builtin_clz(value)) / 4;
        StoreWord(out, text >> (8 * (8 - digits)));
        return out + digits;
    }

    const char* ParseInt32(const char* p, const char* end, int32_t& value, bool padded)
    {
        uint64_t bits = 0;
        const char* after = ParseDecimalWrapped(p, end, bits, padded);
        if (after != nullptr)
        {
            value = int32_t(uint32_t(bits));
        }
        return after;
    }

    const char* ParseInt64(const char* p, const char* end, int64_t& value, bool padded)
    {
        uint64_t bits = 0;
        const char* after = ParseDecimalWrapped(p, end, bits, padded);
        if (after != nullptr)
        {
            value = int64_t(bits);
        }
        return after;
    }

    const char* ParseDecimal(const char* p, const char* end, bool& negative, uint64_t& magnitude, bool padded)
    {
        return ParseDecimalParts(p, end, negative, magnitude, padded);
    }

    const char* ParseHexadecimal(const char* p, const char* end, bool& negative, uint64_t& magnitude)
    {
        return ParseHexParts(p, end, negative, magnitude);
    }

    const char* ParseHex(const char* p, const char* end, uint32_t& value)
    {
        uint64_t bits = 0;
        const char* after = ParseHexWrapped(p, end, bits);
        if (after != nullptr)
        {
            value = uint32_t(bits);
        }
        return after;
    }

    const char* ParseFloat(const char* p, const char* end, float& value, bool padded)
    {
        return ParseReal(p, end, value, padded);
    }


    const char* ParseDouble(const char* p, const char* end, double& value, bool padded)
    {
        return ParseReal(p, end, value, padded);
    }
}
