/*
 * Reduces a file name read from a data file to its last part, or refuses it. The whole name is
 * checked before any folder is cut off, so a bad folder part is reported rather than dropped
 * unseen.
 */
#include "Engine/File/DataFileName.h"

#include "Engine/Debug/Report.h"
#include "Engine/File/FileSystem.h"

namespace Kvar
{
    namespace
    {
        bool IsAbsolute(const char16_t* name)
        {
            // The second character is read only when the first is not the terminator, so an empty
            // name is not read past its end.
            return FileSystem::IsPathSeparator(name[0]) || (name[0] != 0 && name[1] == u':');
        }

        bool HasParentPart(const char16_t* name)
        {
            const char16_t* part = name;
            for (const char16_t* p = name;; ++p)
            {
                if (*p == 0 || FileSystem::IsPathSeparator(*p))
                {
                    // Only a part of exactly two dots counts: "a\..\b" is refused, "a..b" passes.
                    if (p - part == 2 && part[0] == u'.' && part[1] == u'.')
                    {
                        return true;
                    }
                    if (*p == 0)
                    {
                        return false;
                    }
                    part = p + 1;
                }
            }
        }
    }

    bool DataFileName::Clean(const char16_t* name, FixedString<260>& result, const char16_t* sourceFile,
                             const char16_t* key)
    {
        result = u"";
        if (name == nullptr)
        {
            return true;
        }
        if (IsAbsolute(name) || HasParentPart(name))
        {
            ReportError(u"%s: the %s '%s' is not a plain file name; it is ignored.\n", sourceFile, key, name);
            return false;
        }
        // "ui\a.tga" gives "a.tga"; a name ending in a separator gives an empty result.
        const char16_t* base = name;
        for (const char16_t* p = name; *p != 0; ++p)
        {
            if (FileSystem::IsPathSeparator(*p))
            {
                base = p + 1;
            }
        }
        result = base;
        return true;
    }
}
