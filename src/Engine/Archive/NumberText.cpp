#include "Engine/Archive/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Kvar::NumberText
{
    namespace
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

        constexpr uint64_t POWERS_OF_TEN[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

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

        // strtoull's reading of a sign and digits: a magnitude that overflows
        // is clamped, a minus sign negates modulo 2^64.
        const char* ParseWrapped(const char* p, const char* end, int base, uint64_t& bits)
        {
            p = SkipSpace(p, end);
            bool negative = false;
            if (p < end && (*p == '-' || *p == '+'))
            {
                negative = *p == '-';
                ++p;
            }
            if (base == 16 && end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
            {
                uint64_t probe = 0;
                const std::from_chars_result r = std::from_chars(p + 2, end, probe, 16);
                if (r.ptr != p + 2)
                {
                    p += 2;
                }
            }
            uint64_t magnitude = 0;
            const std::from_chars_result r = std::from_chars(p, end, magnitude, base);
            if (r.ptr == p)
            {
                return nullptr;
            }
            if (r.ec == std::errc::result_out_of_range)
            {
                magnitude = std::numeric_limits<uint64_t>::max();
            }
            bits = negative ? 0 - magnitude : magnitude;
            return r.ptr;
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

        template <class T>
        const char* ParseReal(const char* p, const char* end, T& value)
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

    char* FormatInt(char* out, int32_t value)
    {
        return std::to_chars(out, out + MAX_INT_LENGTH, value).ptr;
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

    char* FormatFixed(char* out, float value, int decimals)
    {
        // The product of a float (24 significant bits) and 10^d for d <= 6
        // (10^6 = 2^6 x 15625, 14 more bits) fits the 53 bits of a double,
        // so it is exact and one rounding gives the digits of "%.*f".
        const double scale = double(POWERS_OF_TEN[decimals < 0 || decimals > 6 ? 0 : decimals]);
        const double scaled = double(value) * scale;
        if (decimals < 0 || decimals > 6 || !(std::fabs(scaled) < 9.0e18))
        {
            return FormatFixed(out, double(value), decimals);
        }
        // Nearest, ties to even: the rounding of the C library's printf.
        const uint64_t digits = uint64_t(std::fabs(std::nearbyint(scaled)));
        if (std::signbit(value))
        {
            *out++ = '-';
        }
        const uint64_t unit = POWERS_OF_TEN[decimals];
        out = std::to_chars(out, out + MAX_INT_LENGTH, digits / unit).ptr;
        if (decimals > 0)
        {
            *out++ = '.';
            WritePaddedDigits(out, uint32_t(digits % unit), decimals);
            out += decimals;
        }
        return out;
    }

    char* FormatHex(char* out, uint32_t value)
    {
        return std::to_chars(out, out + 8, value, 16).ptr;
    }

    const char* ParseInt32(const char* p, const char* end, int32_t& value)
    {
        uint64_t bits = 0;
        const char* after = ParseWrapped(p, end, 10, bits);
        if (after != nullptr)
        {
            value = int32_t(uint32_t(bits));
        }
        return after;
    }

    const char* ParseInt64(const char* p, const char* end, int64_t& value)
    {
        uint64_t bits = 0;
        const char* after = ParseWrapped(p, end, 10, bits);
        if (after != nullptr)
        {
            value = int64_t(bits);
        }
        return after;
    }

    const char* ParseHex(const char* p, const char* end, uint32_t& value)
    {
        uint64_t bits = 0;
        const char* after = ParseWrapped(p, end, 16, bits);
        if (after != nullptr)
        {
            value = uint32_t(bits);
        }
        return after;
    }

    const char* ParseFloat(const char* p, const char* end, float& value)
    {
        return ParseReal(p, end, value);
    }

    const char* ParseDouble(const char* p, const char* end, double& value)
    {
        return ParseReal(p, end, value);
    }
}
