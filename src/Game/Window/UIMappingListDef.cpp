/*
 * Reads the look of the key bindings list by field name: the area, the font, the measures and the
 * selected row's brush.
 */
#include "Game/Window/UIMappingListDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    void UIMappingListDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.Enum(u"fontId", fontId, FontID{});
        // Rows look this up through their pointer to the definition whenever their height is asked
        // for, so a new value reaches existing rows without a rebuild.
        UnsignedIntField(io, u"itemHeight", itemHeight);
        UnsignedIntField(io, u"itemTextOffsetFromLeft", itemTextOffsetFromLeft);
        UnsignedIntField(io, u"nameWidth", nameWidth);
        UnsignedIntField(io, u"scrollBarWidth", scrollBarWidth);
        UnsignedIntField(io, u"scrollWheelDelta", scrollWheelDelta);
        UnsignedIntField(io, u"scrollBarDelta", scrollBarDelta);
        io.SingleLine(u"selectedItemBackdrop", selectedItemBackdrop);
    }

    // The list's look is only ever read from its definition file.
    void UIMappingListDef::Write(Archive&)
    {
    }
}
