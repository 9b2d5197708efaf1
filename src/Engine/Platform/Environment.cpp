/*
 * Reads an environment variable as UTF-8 and gives it as UTF-16 only if the whole text is valid
 * and fits. A first pass validates and measures; the conversion runs only after both checks pass.
 */
#include "Engine/Platform/Environment.h"

#include "Engine/Platform/TextConversion.h"

#include <cstdlib>

namespace Kvar::Platform
{
    EnvironmentResult GetEnvironmentText(const char* name, StringBuffer dest)
    {
        // Emptied first, so a result other than Found leaves an empty string rather than old text.
        if (dest.m_BufferSize > 0)
        {
            dest.m_Buffer[0] = 0;
        }
        const char* value = std::getenv(name);
        // A variable set to nothing counts as missing.
        if (value == nullptr || value[0] == 0)
        {
            return EnvironmentResult::Missing;
        }
        if (dest.m_BufferSize <= 0)
        {
            return EnvironmentResult::TooLong;
        }
        // NarrowToWide cannot tell a cut text from a malformed one, so decode
        // once to learn which it was.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(value);
        const unsigned char* end = p;
        while (*end != 0)
        {
            ++end;
        }
        int units = 0;
        while (p < end)
        {
            char32_t codePoint = 0;
            bool valid = true;
            p += DecodeUtf8(p, end, codePoint, valid);
            if (!valid)
            {
                return EnvironmentResult::Malformed;
            }
            // Code points above 0xFFFF need a surrogate pair.
            units += codePoint > 0xFFFF ? 2 : 1;
        }
        // Equality fails too, because the terminator needs a place: 10 units need a buffer of 11.
        if (units >= dest.m_BufferSize)
        {
            return EnvironmentResult::TooLong;
        }
        NarrowToWide(value, dest.m_Buffer, dest.m_BufferSize);
        return EnvironmentResult::Found;
    }
}
