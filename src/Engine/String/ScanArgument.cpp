/*
 * Reads values out of 16-bit text in the manner of sscanf, moving through the format and the input
 * side by side. White space and literal units are matched directly. For a number, TakeNumberText
 * copies the plausible prefix into a narrow buffer, the C library parses it, and the input
 * advances by what the library really used. Values are stored through tagged pointers in order.
 * The result is the number of values stored, or -1 when the input ended before any conversion was
 * tried.
 */
#include "Engine/String/ScanArgument.h"

#include "Engine/Debug/Verify.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Kvar
{
    namespace
    {
        bool IsSpace(char16_t c)
        {
            return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
        }

        // Copies the longest prefix that can belong to a number of the given
        // conversion into a narrow buffer (bounded by width and the buffer).
        int TakeNumberText(const char16_t* p, int width, bool isFloat, int base, char* out, int outSize)
        {
            // One place is kept for the terminator, so the 400-char buffer of the caller takes at
            // most 399 units. A width of 0 means no width was given.
            const int limit = width > 0 && width < outSize - 1 ? width : outSize - 1;
            int n = 0;
            // Takes the unit at n if it qualifies and there is room. It moves n itself, so the
            // loops below need no body, and an optional part is simply a call whose result is
            // ignored.
            auto accept = [&](bool ok) {
                if (ok && n < limit)
                {
                    out[n] = char(p[n]);
                    ++n;
                    return true;
                }
                return false;
            };
            accept(p[n] == u'+' || p[n] == u'-');
            if (!isFloat)
            {
                // The prefix is taken whole or not at all: with a width of 1, "0x1F" yields just
                // the "0". Reading p[n + 1] is in bounds because p[n] is not the terminator.
                if (base == 16 && p[n] == u'0' && (p[n + 1] == u'x' || p[n + 1] == u'X') && n + 2 <= limit)
                {
                    accept(true);
                    accept(true);
                }
                while (accept((p[n] >= u'0' && p[n] <= u'9') ||
                              (base == 16 && ((p[n] >= u'a' && p[n] <= u'f') || (p[n] >= u'A' && p[n] <= u'F')))))
                {
                }
            }
            else
            {
                // Leave special words (inf, nan) to the library's parser as well.
                if ((p[n] == u'i' || p[n] == u'I' || p[n] == u'n' || p[n] == u'N'))
                {
                    // This may take more than the number, as in "info". strtod then stops after
                    // "inf", and the caller advances by those three units only.
                    while (accept((p[n] >= u'a' && p[n] <= u'z') || (p[n] >= u'A' && p[n] <= u'Z') || p[n] == u'(' ||
                                  p[n] == u')' || p[n] == u'_' || (p[n] >= u'0' && p[n] <= u'9')))
                    {
                    }
                }
                else
                {
                    while (accept(p[n] >= u'0' && p[n] <= u'9'))
                    {
                    }
                    if (accept(p[n] == u'.'))
                    {
                        while (accept(p[n] >= u'0' && p[n] <= u'9'))
                        {
                        }
                    }
                    if ((p[n] == u'e' || p[n] == u'E') && n > 0)
                    {
                        // An exponent counts only if digits follow it. For "2em" the e is taken,
                        // no digit comes, and n returns to the mark, so "2" is parsed and "em"
                        // stays in the input.
                        const int mark = n;
                        accept(true);
                        accept(p[n] == u'+' || p[n] == u'-');
                        const int digitsStart = n;
                        while (accept(p[n] >= u'0' && p[n] <= u'9'))
                        {
                        }
                        if (n == digitsStart)
                        {
                            n = mark;
                        }
                    }
                }
            }
            out[n] = 0;
            return n;
        }
    }

    int ScanArguments(const char16_t* input, const char16_t* format, const ScanArgument* arguments, int argumentCount)
    {
        const char16_t* in = input;
        int converted = 0;
        int next = 0;
        bool anyConversionAttempted = false;
        for (const char16_t* f = format; *f != 0;)
        {
            // One run of white space in the format matches any run in the input, including none.
            if (IsSpace(*f))
            {
                while (IsSpace(*f)) ++f;
                while (IsSpace(*in)) ++in;
                continue;
            }
            // A literal unit, or "%%". For the latter f moves to the second percent sign, which is
            // then compared like any other literal, after skipping white space in the input.
            if (*f != u'%' || f[1] == u'%')
            {
                if (*f == u'%')
                {
                    ++f;
                    while (IsSpace(*in)) ++in;
                }
                if (*in == 0)
                {
                    // End of input gives -1 only while no conversion has been tried. Scanning an
                    // empty text with "%d" returns -1, while scanning "x" returns 0.
                    return anyConversionAttempted || converted > 0 ? converted : -1;
                }
                if (*in != *f)
                {
                    return converted;
                }
                ++in;
                ++f;
                continue;
            }
            ++f;
            bool suppress = false;
            // A star reads and skips a value: it takes no destination and is not counted in the
            // result.
            if (*f == u'*')
            {
                suppress = true;
                ++f;
            }
            int width = 0;
            while (*f >= u'0' && *f <= u'9')
            {
                width = width * 10 + (*f++ - u'0');
            }
            int longCount = 0;
            while (*f == u'l' || *f == u'h')
            {
                longCount += *f == u'l' ? 1 : 0;
                ++f;
            }
            const char16_t conversion = *f;
            if (conversion == 0)
            {
                break;
            }
            ++f;

            const ScanArgument* destination = nullptr;
            if (!suppress)
            {
                // Checked before this conversion touches the input, so a missing destination ends
                // the scan with the count so far.
                if (!VerifyText(next < argumentCount, u"scan has a destination for every conversion"))
                {
                    return converted;
                }
                destination = &arguments[next++];
            }

            // Stores how many units have been read, without reading or counting anything: "%d%n"
            // on "12 a" stores 2. It comes before the end-of-input tests so that it also works
            // once the input is used up.
            if (conversion == u'n')
            {
                if (destination != nullptr && VerifyText(destination->kind == ScanArgument::Kind::Int32, u"scan destination matches its conversion"))
                {
                    *static_cast<int32_t*>(destination->p) = int32_t(in - input);
                }
                continue;
            }
            // Unlike the numbers below, this does not skip white space first, so a space is a
            // valid result. It takes one unit whatever the width.
            if (conversion == u'c')
            {
                if (*in == 0)
                {
                    return converted > 0 || anyConversionAttempted ? converted : -1;
                }
                anyConversionAttempted = true;
                if (destination != nullptr)
                {
                    if (!VerifyText(destination->kind == ScanArgument::Kind::Char, u"scan destination matches its conversion"))
                    {
                        return converted;
                    }
                    *static_cast<char16_t*>(destination->p) = *in;
                    ++converted;
                }
                ++in;
                continue;
            }

            while (IsSpace(*in)) ++in;
            if (*in == 0)
            {
                return converted > 0 || anyConversionAttempted ? converted : -1;
            }
            anyConversionAttempted = true;

            const bool isFloat = conversion == u'f' || conversion == u'e' || conversion == u'g' || conversion == u'E' ||
                                 conversion == u'G' || conversion == u'F';
            const bool isInteger = conversion == u'd' || conversion == u'i' || conversion == u'u' || conversion == u'x' ||
                                   conversion == u'X';
            // Other letters, "%s" among them, are reported and end the scan.
            if (!VerifyText(isFloat || isInteger, u"scan conversion is known"))
            {
                return converted;
            }
            const int base = (conversion == u'x' || conversion == u'X') ? 16 : (conversion == u'i' ? 0 : 10);
            char text[400];
            const int length = TakeNumberText(in, width, isFloat, base == 0 ? 10 : base, text, int(sizeof(text)));
            if (length == 0)
            {
                return converted;
            }
            char* end = nullptr;
            if (isFloat)
            {
                const double value = std::strtod(text, &end);
                // Characters were taken but form no number, such as a lone "-" or ".".
                if (end == text)
                {
                    return converted;
                }
                in += end - text;
                if (destination != nullptr)
                {
                    // The value is parsed as double either way; the kind of the destination
                    // decides whether it is narrowed to float.
                    if (destination->kind == ScanArgument::Kind::Float)
                        *static_cast<float*>(destination->p) = float(value);
                    else if (VerifyText(destination->kind == ScanArgument::Kind::Double, u"scan destination matches its conversion"))
                        *static_cast<double*>(destination->p) = value;
                    else
                        return converted;
                    ++converted;
                }
                continue;
            }
            errno = 0;
            const bool negative = text[0] == '-';
            // The sign is stepped over and applied afterwards, so one unsigned parse covers the
            // full range of both signed and unsigned 64-bit values. With a sign and no digits, end
            // stays at the start and the scan stops below.
            const unsigned long long magnitude = std::strtoull(text + (text[0] == '-' || text[0] == '+' ? 1 : 0), &end, base);
            if (end == text + (text[0] == '-' || text[0] == '+' ? 1 : 0))
            {
                return converted;
            }
            in += end - text;
            // Subtracting from zero wraps to the two's complement pattern. For "-5" the low 32
            // bits are 0xFFFFFFFB, which an int32_t reads as -5.
            const unsigned long long bits = negative ? 0ULL - magnitude : magnitude;
            if (destination != nullptr)
            {
                // The kind of the destination, not "l" or "h" in the format, decides how many
                // bytes are written. Signed and unsigned share a case because their bit patterns
                // are the same. A 32-bit destination receives the low 32 bits.
                switch (destination->kind)
                {
                case ScanArgument::Kind::Int32:
                case ScanArgument::Kind::UInt32:
                    *static_cast<uint32_t*>(destination->p) = uint32_t(bits);
                    break;
                case ScanArgument::Kind::Int64:
                case ScanArgument::Kind::UInt64:
                    *static_cast<uint64_t*>(destination->p) = uint64_t(bits);
                    break;
                // A float, double or char destination cannot take an integer conversion. The scan
                // ends with this value neither stored nor counted.
                default:
                    VerifyText(false, u"scan destination matches its conversion");
                    return converted;
                }
                (void)longCount;
                ++converted;
            }
        }
        return converted;
    }
}
