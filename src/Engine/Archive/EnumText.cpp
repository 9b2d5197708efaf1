/*
 * Converts between enum values and names by using the value as an index into the caller's name
 * list, so the list's order must match the values.
 */
#include "Engine/Archive/EnumText.h"

#include "Engine/Debug/Report.h"

namespace Kvar::EnumText
{
    const char16_t* ToText(const char16_t* const* names, int count, int value, InvalidName invalidName,
                           OutOfRange outOfRange, const char16_t* file, int line)
    {
        if (value >= 0 && value < count)
        {
            return names[value];
        }
        // With Unnamed, -1 falls through to the out-of-range handling below.
        if (value == -1 && invalidName == InvalidName::Named)
        {
            return u"Invalid";
        }
        if (outOfRange == OutOfRange::Report)
        {
            Detail::VerifyCheck(false, u"false", file, line);
        }
        return nullptr;
    }

    int Find(const char16_t* const* names, int count, const char16_t* text)
    {
        // The list is searched before "Invalid", so an entry with that name would give its index,
        // not -1.
        for (int i = 0; i < count; ++i)
        {
            if (String::IsEqual(text, names[i]))
            {
                return i;
            }
        }
        return String::IsEqual(text, u"Invalid") ? -1 : NOT_FOUND;
    }

    int FromText(const char16_t* const* names, int count, const char16_t* text)
    {
        const int found = Find(names, count, text);
        if (found == NOT_FOUND)
        {
            // The caller gets -1 here as for "Invalid"; only the report tells them apart.
            ReportError(u"Failed to convert '%s' to an enum value.\n", text);
            return -1;
        }
        return found;
    }
}
