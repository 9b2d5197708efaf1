/*
 * Walks a printf format and compares each conversion letter with the next expected one, skipping
 * flags, digits and length letters. "%5.2f" thus matches "f", and "%lld" matches "d".
 */
#include "Engine/String/FormatConversions.h"

namespace Kvar::FormatConversions
{
    namespace
    {
        bool IsFormatDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
    }

    bool Match(const char16_t* format, const char16_t* conversions)
    {
        const char16_t* expected = conversions;
        for (const char16_t* p = format; *p != 0; ++p)
        {
            if (*p != u'%')
            {
                continue;
            }
            ++p;
            if (*p == u'%')
            {
                continue;
            }
            while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'0' || *p == u'#')
            {
                ++p;
            }
            while (IsFormatDigit(*p))
            {
                ++p;
            }
            if (*p == u'.')
            {
                ++p;
                while (IsFormatDigit(*p))
                {
                    ++p;
                }
            }
            while (*p == u'h' || *p == u'l')
            {
                ++p;
            }
            // The test for 0 stops a format ending in a lone percent sign from matching the
            // terminator of conversions. An extra conversion fails here too, as its letter meets
            // that terminator.
            if (*p == 0 || *p != *expected)
            {
                return false;
            }
            ++expected;
        }
        // Expected letters left over mean the format asks for too few arguments.
        return *expected == 0;
    }
}
