/*
 * Loads the empire window's layout numbers, sizes, brushes and nested definitions from an archive.
 * Each value is matched by its field name, and the nested objects at the end read their own parts,
 * so a new setting needs both a member with a default and a line here.
 */
#include "Game/HUD/EmpireWindowDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    void EmpireWindowDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        UnsignedIntField(io, u"width", width);
        UnsignedIntField(io, u"maxRowIconCount", maxRowIconCount);
        UnsignedIntField(io, u"rowHeight", rowHeight);
        UnsignedIntField(io, u"itemOffsetFromTop", itemOffsetFromTop);
        UnsignedIntField(io, u"rowScrollBarUnitHeight", rowScrollBarUnitHeight);
        UnsignedIntField(io, u"scrollBarOffsetFromLeft", scrollBarOffsetFromLeft);
        UnsignedIntField(io, u"scrollBarOffsetFromTop", scrollBarOffsetFromTop);
        UnsignedIntField(io, u"scrollBarWidth", scrollBarWidth);
        UnsignedIntField(io, u"toggleButtonIndent", toggleButtonIndent);
        UnsignedIntField(io, u"parentIconIndent", parentIconIndent);
        UnsignedIntField(io, u"childIconIndent", childIconIndent);
        UnsignedIntField(io, u"iconTextSpacing", iconTextSpacing);
        UnsignedIntField(io, u"iconIconSpacing", iconIconSpacing);
        UnsignedIntField(io, u"tutorialAreaHeightOffset", tutorialAreaHeightOffset);
        io.IntVector2(u"toggleButtonSize", toggleButtonSize);
        io.IntVector2(u"iconSize", iconSize);
        io.IntVector2(u"textSize", textSize);
        // The member is a plain int that starts at -1, so the FontID argument is what tells the
        // reader which enum the value belongs to.
        io.Enum(u"nameFontId", nameFontId, FontID{});
        io.SingleLine(u"toggleButtonIconOn", toggleButtonIconOn);
        io.SingleLine(u"toggleButtonIconOff", toggleButtonIconOff);
        io.SingleLine(u"isPinnedIconOverlay", isPinnedIconOverlay);
        io.Object(u"iconOverlayDef", iconOverlayDef);
        // This also reads the three option buttons, which are members of that definition and are
        // the same objects the strip shows as children.
        io.Object(u"optionsWindowDef", optionsWindowDef);
        io.Object(u"selectionWindowDef", selectionWindowDef);
        io.Object(u"pipCloudEmpireWindowRenderDef", pipCloudEmpireWindowRenderDef);
    }
}
