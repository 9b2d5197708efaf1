/*
 * Words the report for an enumeration name that matched no value and fails the read under its
 * label.
 */
#include "Engine/Archive/ArchiveEnumField.h"

#include "Engine/Debug/Report.h"

namespace Kvar::ArchiveEnumField
{
    void FailUnknownName(Archive& archive, const char16_t* label, const char16_t* name)
    {
        ReportText text;
        String::Format(text, u"Failed to convert '%s' to an enum value.", name);
        archive.FailRead(label, text.Get());
    }
}
