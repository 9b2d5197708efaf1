#include "Engine/Archive/ArchiveCountedField.h"

namespace Kvar::ArchiveCountedField
{
    bool CheckCount(Archive& archive, const char16_t* countKey, int count, int smallestItemBytes)
    {
        // Zero needs no look at the input (the text form counts its lines once,
        // at the first count that needs them).
        if (count == 0)
        {
            return true;
        }
        if (count < 0 || count > archive.GetMaxItemsLeft(smallestItemBytes))
        {
            ReportError(u"Invalid count '%s' = %d: negative, or more items than the rest of the input can hold.\n",
                        countKey, count);
            archive.SetReadFailed();
            return false;
        }
        return true;
    }

    int ReadCount(Archive& archive, const char16_t* countKey, int smallestItemBytes)
    {
        unsigned int stored = 0;
        archive.ReadUnsignedInt(countKey, stored);
        const int count = static_cast<int>(stored);
        return CheckCount(archive, countKey, count, smallestItemBytes) ? count : -1;
    }

    void WriteCount(Archive& archive, const char16_t* countKey, int count)
    {
        archive.WriteUnsignedInt(countKey, static_cast<unsigned int>(count));
    }
}
