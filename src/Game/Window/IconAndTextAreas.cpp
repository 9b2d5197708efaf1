/*
 * Reads, writes and places an icon area with its text area. Read and Write both run the one
 * Transfer template, so the keys and their order stay the same in both directions.
 */
#include "Game/Window/IconAndTextAreas.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    void IconAndTextAreas::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IconAndTextAreas::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void IconAndTextAreas::Transfer(IO& io)
    {
        io.IntRect(u"area", area);
        io.UnsignedInt(u"textOffsetFromLeft", textOffsetFromLeft);
    }

    Rectangle IconAndTextAreas::GetIconArea(const Point& origin) const
    {
        Rectangle placed = area;
        placed.Offset(origin);
        return placed;
    }

    Rectangle IconAndTextAreas::GetTextArea(const Point& origin) const
    {
        // With area from 10 to 110 and a textOffsetFromLeft of 30, the text spans 40 to 110,
        // before the origin is added.
        Rectangle placed = GetIconArea(origin);
        placed.left += static_cast<int>(textOffsetFromLeft);
        return placed;
    }
}
