/*
 * Checks names one UTF-16 unit at a time, rejecting empty and dot names before the character scan.
 */
#include "Engine/Window/PlainFileName.h"

namespace Kvar
{
    bool IsFileNameCharacter(char16_t c)
    {
        // Control characters, the terminator 0 included.
        if (c <= 31)
        {
            return false;
        }
        switch (c)
        {
        case u'\\':
        case u'"':
        case u'*':
        case u'/':
        case u':':
        case u'<':
        case u'>':
        case u'?':
        case u'|':
            return false;
        default:
            return true;
        }
    }

    bool IsPlainFileName(const char16_t* name)
    {
        if (name == nullptr || name[0] == 0)
        {
            return false;
        }
        // Each test stops at the terminator, so nothing past it is read; "..." and ".a" go on to
        // the scan.
        const bool isDots = name[0] == u'.' && (name[1] == 0 || (name[1] == u'.' && name[2] == 0));
        if (isDots)
        {
            return false;
        }
        for (const char16_t* c = name; *c != 0; ++c)
        {
            if (!IsFileNameCharacter(*c))
            {
                return false;
            }
        }
        return true;
    }
}
