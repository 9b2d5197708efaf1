#include "Engine/Archive/ArchiveCountedField.h"

#include "Engine/Debug/Report.h"

#include <cstdint>

namespace Kvar::ArchiveCountedField
{
    bool CheckCount(Archive& archive, const char16_t* countKey, int count, int smallestItemBytes,
                    int smallestItemLines)
    {
        // Zero needs no look at the input (the text form counts its lines once,
        // at the first count that needs them).
        if (count == 0)
        {
            return true;
        }
        // The archive bounds items of one line (text) or of a number of bytes
        // (binary); an item of L lines and B bytes is asked for as L items of
        // B / L bytes each, which bounds both forms at once.
        const int lines = smallestItemLines > 1 ? smallestItemLines : 1;
        const int bytesPerLine = smallestItemBytes / lines > 1 ? smallestItemBytes / lines : 1;
        if (count < 0 || int64_t(count) * lines > archive.GetMaxItemsLeft(bytesPerLine))
        {
            ReportText text;
            String::Format(text, u"Invalid count '%s' = %d: negative, or more items than the rest of the input can hold.",
                           countKey, count);
            archive.FailRead(countKey, text.Get());
            return false;
        }
        return true;
    }

    void ReportExcess(Archive& archive, const char16_t* countKey, int count, int capacity)
    {
        ReportText text;
        String::Format(text,
                       u"%s exceeds the maximum allowed. %d requested but only %d allowed. If a larger number is "
                       u"needed bug a programmer!",
                       countKey, count, capacity);
        archive.FailRead(countKey, text.Get());
    }

    int ReadCount(Archive& archive, const char16_t* countKey, int smallestItemBytes, int smallestItemLines)
    {
        unsigned int stored = 0;
        archive.ReadUnsignedInt(countKey, stored);
        const int count = static_cast<int>(stored);
        return CheckCount(archive, countKey, count, smallestItemBytes, smallestItemLines) ? count : -1;
    }

    void WriteCount(Archive& archive, const char16_t* countKey, int count)
    {
        archive.WriteUnsignedInt(countKey, static_cast<unsigned int>(count));
    }
}
