/*
 * Bounds, reads and writes the item count that stands before a container's items, and reports
 * counts or items that do not fit. ReadCount fetches the number and passes it to CheckCount, which
 * weighs it against what the remaining input could hold, so that a caller can size its container
 * from the result. Each failure path hands its message to the archive's FailRead under the key
 * concerned.
 */
#include "Engine/Archive/ArchiveCountedField.h"

#include "Engine/Archive/ArchiveExcessText.h"
#include "Engine/Debug/Report.h"
#include "Engine/Platform/TextConversion.h"

#include <cstdint>

namespace Kvar::ArchiveCountedField
{
    bool CheckCount(Archive& archive, const char16_t* countKey, int count, int smallestItemBytes,
                    int smallestItemLines, const char16_t* itemKey, bool itemLineHoldsValue)
    {
        // Zero items need no room, so this passes without the archive being asked for a bound.
        if (count == 0)
        {
            return true;
        }
        int labelBytes = 1;
        if (itemKey != nullptr && *itemKey != 0)
        {
            char encoded[4];
            labelBytes = 0;
            // Only the length of each encoded unit counts; the bytes in encoded are scratch. The
            // key u"brush" gives 5, and the first line then needs at least 7 bytes when it also
            // holds a value.
            for (const char16_t* k = itemKey; *k != 0; ++k)
            {
                // A surrogate pair is four bytes, two for each half.
                labelBytes += *k >= 0xD800 && *k <= 0xDFFF ? 2 : Platform::EncodeUtf8(*k, encoded);
            }
        }
        // " 0" after the key, at least.
        const int firstLineBytes = labelBytes + (itemLineHoldsValue ? 2 : 0);
        if (count < 0 || count > archive.GetMaxItemsLeft(smallestItemBytes, smallestItemLines, firstLineBytes))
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
        FormatExcessText(text, countKey, count, capacity);
        archive.FailRead(countKey, text.Get());
    }

    bool CheckItemFound(Archive& archive, const char16_t* itemKey)
    {
        if (!archive.WasValueMissing())
        {
            return true;
        }
        archive.FailRead(itemKey, u"Text FileArchive item missing: the file holds fewer items than its count says.");
        return false;
    }

    void ReportFixedCount(Archive& archive, const char16_t* countKey, int count, int fixedCount)
    {
        ReportText text;
        String::Format(text, u"%s: the list always holds %d items, not %d.", countKey, fixedCount, count);
        archive.FailRead(countKey, text.Get());
    }

    int ReadCount(Archive& archive, const char16_t* countKey, int smallestItemBytes, int smallestItemLines,
                  const char16_t* itemKey, bool itemLineHoldsValue)
    {
        unsigned int stored = 0;
        archive.ReadUnsignedInt(countKey, stored);
        // A stored number above 2147483647 turns negative here, 0xFFFFFFFF becoming -1 for
        // instance, and CheckCount refuses it. The -1 returned on refusal makes a caller's loop
        // from 0 run no pass.
        const int count = static_cast<int>(stored);
        return CheckCount(archive, countKey, count, smallestItemBytes, smallestItemLines, itemKey, itemLineHoldsValue)
                   ? count
                   : -1;
    }

    void WriteCount(Archive& archive, const char16_t* countKey, int count)
    {
        archive.WriteUnsignedInt(countKey, static_cast<unsigned int>(count));
    }
}
