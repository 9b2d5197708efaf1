/*
 * Joins path text in place, measuring both parts before the first write so that a refusal leaves
 * the buffer untouched.
 */
#include "Engine/Platform/PathText.h"

namespace Kvar::Platform
{
    bool AppendPath(StringBuffer path, const char16_t* more)
    {
        if (path.m_Buffer == nullptr || more == nullptr || path.m_BufferSize < 1)
        {
            return false;
        }
        while (*more == u'\\')
        {
            ++more;
        }
        int length = 0;
        while (path.m_Buffer[length] != 0)
        {
            ++length;
        }
        const bool needsSeparator = length > 0 && path.m_Buffer[length - 1] != u'\\' && *more != 0;
        int moreLength = 0;
        while (more[moreLength] != 0)
        {
            ++moreLength;
        }
        const int total = length + (needsSeparator ? 1 : 0) + moreLength;
        // An equal total is refused because the terminator needs a unit too: "C:\a" plus "b" makes
        // 4 + 1 + 1 = 6 and needs a buffer of 7.
        if (total >= path.m_BufferSize)
        {
            return false;
        }
        if (needsSeparator)
        {
            path.m_Buffer[length++] = u'\\';
        }
        for (int i = 0; i <= moreLength; ++i)
        {
            path.m_Buffer[length + i] = more[i];
        }
        return true;
    }
}
