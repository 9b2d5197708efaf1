/*
 * Supplies what an archive form inherits unless it overrides it: bit fields stored as whole
 * integers, failures reported by their text alone, and no limit on item counts.
 */
#include "Engine/Archive/Archive.h"

#include "Engine/Debug/Report.h"

#include <cstdint>

namespace Kvar
{
    // Though declared pure, the destructor needs a body because derived destructors call it.
    Archive::~Archive() = default;

    void Archive::ReadBits(const char16_t* label, unsigned int& value, int bitCount)
    {
        (void)bitCount;
        ReadUnsignedInt(label, value);
    }

    void Archive::WriteBits(const char16_t* label, const unsigned int& value, int bitCount)
    {
        (void)bitCount;
        WriteUnsignedInt(label, value);
    }

    void Archive::FailRead(const char16_t* label, const char16_t* text)
    {
        if (!m_ReadFailed)
        {
            m_ReadFailed = true;
            ReportReadFailure(label, text != nullptr ? text : u"");
        }
    }

    void Archive::ReportReadFailure(const char16_t* label, const char16_t* text)
    {
        (void)label;
        // The text is passed as an argument, so percent signs in it are not taken as format codes.
        ReportError(u"%s\n", text);
    }

    int64_t Archive::GetMaxItemsLeft(int, int, int)
    {
        return INT64_MAX;
    }

    bool Archive::HoldsLaterValue(const char16_t*)
    {
        return !m_OmitsLaterValues;
    }
}
