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

#include <cstdint>

namespace Kvar::NumberText
{
    // Room that any FormatFixed result with at most 9 decimals fits in
    // (the largest double has 309 integer digits).
    constexpr int MAX_FIXED_LENGTH = 330;
    constexpr int MAX_INT_LENGTH = 21;

    char* FormatUnsigned(char* out, uint32_t value);
    char* FormatInt(char* out, int32_t value);
    char* FormatInt64(char* out, int64_t value);
    char* FormatFixed(char* out, double value, int decimals);
    char* FormatFixed(char* out, float value, int decimals);
    char* FormatHex(char* out, uint32_t value);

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
    const char* ParseFixedFloat(const char* p, float& value);
    // The same for the writer's unsigned numbers: one to seven digits, no
    // sign or white space first; the value ParseDecimal gives, or NULL.
    const char* ParseFixedUnsigned(const char* p, uint32_t& value);

    // The same fields as their sign and magnitude (clamped to 2^64 - 1),
    // for readers that refuse a number outside their type's range rather
    // than let it wrap.
    const char* ParseDecimal(const char* p, const char* end, bool& negative, uint64_t& magnitude, bool padded = false);
    const char* ParseHexadecimal(const char* p, const char* end, bool& negative, uint64_t& magnitude);
}
