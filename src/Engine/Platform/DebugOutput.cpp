/*
 * Converts UTF-16 reports to UTF-8 piece by piece on their way to standard error, and system error
 * codes to UTF-16 text. Each non-empty write also updates the line-start flag that callers can
 * query.
 */
#include "Engine/Platform/DebugOutput.h"

#include "Engine/Platform/TextConversion.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace Kvar::Platform
{
    namespace
    {
        bool s_IsAtLineStart = true;
    }

    bool IsDebugOutputAtLineStart()
    {
        return s_IsAtLineStart;
    }

    void OutputDebugString(const char16_t* text)
    {
        if (*text != 0)
        {
            s_IsAtLineStart = text[std::char_traits<char16_t>::length(text) - 1] == u'\n';
        }
        // Reports must work when the heap is exhausted: encode through a stack buffer.
        char chunk[1024];
        int used = 0;
        while (*text != 0)
        {
            // A code point takes at most four bytes in UTF-8, so the margin of 8 keeps the next
            // one inside the chunk.
            if (used > int(sizeof(chunk)) - 8)
            {
                std::fwrite(chunk, 1, size_t(used), stderr);
                used = 0;
            }
            char32_t codePoint = *text++;
            // If a high surrogate ends the text, *text is the terminator, which fails the range
            // test and is not consumed.
            if (codePoint >= 0xD800 && codePoint <= 0xDBFF && *text >= 0xDC00 && *text <= 0xDFFF)
            {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (char32_t(*text++) - 0xDC00);
            }
            else if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            {
                // Half a pair has no UTF-8 form, so U+FFFD, the replacement character, stands in.
                codePoint = 0xFFFD;
            }
            used += EncodeUtf8(codePoint, chunk + used);
        }
        std::fwrite(chunk, 1, size_t(used), stderr);
        std::fflush(stderr);
    }

    bool IsDebuggerPresent()
    {
        return false;
    }

    void GetSystemErrorText(unsigned errorCode, char16_t* dest, int destinationSize)
    {
        char narrow[512];
        const char* text = narrow;
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
        // The GNU version may return a fixed string and leave narrow unfilled, so its return value
        // must be used. The POSIX version below returns a status instead.
        text = strerror_r(int(errorCode), narrow, sizeof(narrow));
#else
        if (strerror_r(int(errorCode), narrow, sizeof(narrow)) != 0)
        {
            std::snprintf(narrow, sizeof(narrow), "Unknown error %u", errorCode);
        }
#endif
        NarrowToWide(text, dest, destinationSize);
    }
}
