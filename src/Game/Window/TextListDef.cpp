/*
 * Reads the look of the text lists by field name, first the measures and then the two brushes;
 * writing stores nothing and only reports.
 */
#include "Game/Window/TextListDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    void TextListDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        // The measures land in plain int members but are read as unsigned fields, unlike the
        // brushes below, which are single-line values.
        UnsignedIntField(io, u"itemTextOffsetFromLeft", itemTextOffsetFromLeft);
        UnsignedIntField(io, u"contentMarginTop", contentMarginTop);
        UnsignedIntField(io, u"contentMarginBottom", contentMarginBottom);
        UnsignedIntField(io, u"contentMarginLeft", contentMarginLeft);
        UnsignedIntField(io, u"contentMarginRight", contentMarginRight);
        UnsignedIntField(io, u"scrollBarWidth", scrollBarWidth);
        UnsignedIntField(io, u"scrollWheelPositionMovement", scrollWheelPositionMovement);
        io.SingleLine(u"backdropBrush", backdropBrush);
        io.SingleLine(u"itemSelectedBackdropBrush", itemSelectedBackdropBrush);
    }

    void TextListDef::Write(Archive&)
    {
        Verify(false);
    }
}
