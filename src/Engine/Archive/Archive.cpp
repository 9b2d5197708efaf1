#include "Engine/Archive/Archive.h"

#include <cstdint>

namespace Kvar
{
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

    int64_t Archive::GetMaxItemsLeft(int smallestItemBytes)
    {
        (void)smallestItemBytes;
        return INT64_MAX;
    }
}
