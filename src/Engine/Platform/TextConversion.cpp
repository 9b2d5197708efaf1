/*
 * Converts text one code point at a time: a decoder yields a code point and a validity flag, then
 * an encoder or a surrogate split writes it out. The bounded forms carry on past malformed input
 * but return 0 at the end, so 0 alone does not tell malformed text from text that did not fit. The
 * unbounded forms drop the flag and keep the replacement characters. Sources must not be null, as
 * they are read unchecked.
 */
#include "Engine/Platform/TextConversion.h"

namespace Kvar::Platform
{
    namespace
    {
        constexpr char32_t REPLACEMENT = 0xFFFD;

        // Reads one code point from UTF-16; a lone surrogate gives U+FFFD.
        const char16_t* NextCodePoint(const char16_t* p, char32_t& codePoint, bool& valid)
        {
            char16_t unit = *p++;
            valid = true;
            if (unit >= 0xD800 && unit <= 0xDBFF)
            {
                // The unit after a high surrogate may be the terminator. It lies outside the low
                // range, so it is not consumed and the caller's loop still stops at it.
                if (*p >= 0xDC00 && *p <= 0xDFFF)
                {
                    // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                    // 0x1F600.
                    codePoint = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(*p) - 0xDC00);
                    return p + 1;
                }
                valid = false;
                codePoint = REPLACEMENT;
                return p;
            }
            if (unit >= 0xDC00 && unit <= 0xDFFF)
            {
                valid = false;
                codePoint = REPLACEMENT;
                return p;
            }
            codePoint = unit;
            return p;
        }
    }

    int DecodeUtf8(const unsigned char* p, const unsigned char* end, char32_t& codePoint, bool& valid)
    {
        const unsigned char lead = p[0];
        valid = true;
        if (lead < 0x80)
        {
            codePoint = lead;
            return 1;
        }
        int length = 0;
        char32_t value = 0;
        // The smallest value that needs this length. A smaller result is an overlong form: C0 80
        // decodes to 0, below 0x80, and is refused.
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) { length = 2; value = lead & 0x1F; minimum = 0x80; }
        else if ((lead & 0xF0) == 0xE0) { length = 3; value = lead & 0x0F; minimum = 0x800; }
        else if ((lead & 0xF8) == 0xF0) { length = 4; value = lead & 0x07; minimum = 0x10000; }
        // A length of 0 means a stray continuation byte or a lead of F8 and above. The second test
        // keeps a sequence cut off by the end from being read past it.
        if (length == 0 || end - p < length)
        {
            valid = false;
            codePoint = REPLACEMENT;
            return 1;
        }
        for (int i = 1; i < length; ++i)
        {
            // Only the lead is consumed on failure, so decoding resumes at the next byte and a
            // valid character there is kept: E2 41 gives U+FFFD and then "A".
            if ((p[i] & 0xC0) != 0x80)
            {
                valid = false;
                codePoint = REPLACEMENT;
                return 1;
            }
            // Each continuation byte adds 6 bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            value = (value << 6) | (p[i] & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        {
            valid = false;
            codePoint = REPLACEMENT;
            return 1;
        }
        codePoint = value;
        return length;
    }

    // The value is not checked here, so a surrogate or a number above 0x10FFFF must be kept out by
    // the caller. The decoders above hand out neither.
    int EncodeUtf8(char32_t codePoint, char* out)
    {
        if (codePoint < 0x80)
        {
            out[0] = char(codePoint);
            return 1;
        }
        if (codePoint < 0x800)
        {
            out[0] = char(0xC0 | (codePoint >> 6));
            out[1] = char(0x80 | (codePoint & 0x3F));
            return 2;
        }
        if (codePoint < 0x10000)
        {
            out[0] = char(0xE0 | (codePoint >> 12));
            out[1] = char(0x80 | ((codePoint >> 6) & 0x3F));
            out[2] = char(0x80 | (codePoint & 0x3F));
            return 3;
        }
        out[0] = char(0xF0 | (codePoint >> 18));
        out[1] = char(0x80 | ((codePoint >> 12) & 0x3F));
        out[2] = char(0x80 | ((codePoint >> 6) & 0x3F));
        out[3] = char(0x80 | (codePoint & 0x3F));
        return 4;
    }

    int NarrowToWide(const char* source, char16_t* dest, int destinationSize)
    {
        if (destinationSize < 1)
        {
            return 0;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(source);
        const unsigned char* end = p + std::char_traits<char>::length(source);
        int written = 0;
        bool allValid = true;
        while (p < end)
        {
            char32_t codePoint;
            bool valid;
            p += DecodeUtf8(p, end, codePoint, valid);
            allValid = allValid && valid;
            const int units = codePoint >= 0x10000 ? 2 : 1;
            // One unit is held back for the terminator. Testing both units of a pair together
            // means a cut-off result never ends in half a pair.
            if (written + units > destinationSize - 1)
            {
                dest[written] = 0;
                return 0;
            }
            if (units == 2)
            {
                // The reverse of the pair decoding: 0x1F600 leaves 0xF600, whose upper bits 0x3D
                // give D83D and lower bits 0x200 give DE00.
                dest[written++] = char16_t(0xD800 + ((codePoint - 0x10000) >> 10));
                dest[written++] = char16_t(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
            }
            else
            {
                dest[written++] = char16_t(codePoint);
            }
        }
        dest[written] = 0;
        return allValid ? written + 1 : 0;
    }

    int WideToNarrow(const char16_t* source, char* dest, int destinationSize)
    {
        if (destinationSize < 1)
        {
            return 0;
        }
        int written = 0;
        bool allValid = true;
        while (*source != 0)
        {
            char32_t codePoint;
            bool valid;
            source = NextCodePoint(source, codePoint, valid);
            allValid = allValid && valid;
            char bytes[4];
            const int count = EncodeUtf8(codePoint, bytes);
            // The bytes go through a local array so that a character is written whole or not at
            // all, and the text kept on overflow stays valid UTF-8.
            if (written + count > destinationSize - 1)
            {
                dest[written] = 0;
                return 0;
            }
            for (int i = 0; i < count; ++i)
            {
                dest[written++] = bytes[i];
            }
        }
        dest[written] = 0;
        return allValid ? written + 1 : 0;
    }

    std::string ToUtf8(const char16_t* source)
    {
        std::string result;
        while (*source != 0)
        {
            char32_t codePoint;
            bool valid;
            source = NextCodePoint(source, codePoint, valid);
            char bytes[4];
            result.append(bytes, size_t(EncodeUtf8(codePoint, bytes)));
        }
        return result;
    }

    std::u16string ToUtf16(const char* source)
    {
        std::u16string result;
        const auto* p = reinterpret_cast<const unsigned char*>(source);
        const unsigned char* end = p + std::char_traits<char>::length(source);
        while (p < end)
        {
            char32_t codePoint;
            bool valid;
            p += DecodeUtf8(p, end, codePoint, valid);
            if (codePoint >= 0x10000)
            {
                result.push_back(char16_t(0xD800 + ((codePoint - 0x10000) >> 10)));
                result.push_back(char16_t(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
            }
            else
            {
                result.push_back(char16_t(codePoint));
            }
        }
        return result;
    }
}
