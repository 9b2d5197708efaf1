/*
 * Reads the look of a button from its definition; there is no way to write it back.
 */
#include "Game/Window/ScreenButtonInternals.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    void ScreenButtonInternals::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        // When false the key is not asked for, and area keeps the value it had.
        if (readsArea)
        {
            io.IntRect(u"area", area);
        }
        io.Enum(u"fontId", fontId, FontID{});
        // The offsets are signed fields, so they go through this helper.
        UnsignedIntField(io, u"iconOffsetFromLeft", iconOffsetFromLeft);
        UnsignedIntField(io, u"textOffsetFromLeft", textOffsetFromLeft);
        io.SingleLine(u"underlay", underlay);
        io.SingleLine(u"overlay", overlay);
    }

    void ScreenButtonInternals::Write(Archive&)
    {
        Verify(false);
    }
}
