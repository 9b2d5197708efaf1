/*
 * Fills the icon layout from an archive, looking each value up under a key that equals the
 * member's name. The outer Read takes the bar, theme icon and number measurements, then hands each
 * nested frame, fill and busy block to ReadObject, which fills that block by its own Read. The
 * nested readers hold only brush references, so one frame reader serves three states and one fill
 * reader serves two.
 */
#include "Game/HUD/HUDIconDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    void HUDIconDef::FrameDef::Read(Archive& archive)
    {
        // The reader wraps the caller's archive and lives only for this call, so what it reads
        // comes from the block the caller is in.
        ArchiveReader io{archive};
        io.SingleLine(u"hudIconUnderlay", hudIconUnderlay);
        io.SingleLine(u"mainViewIconUnderlayOther", mainViewIconUnderlayOther);
        io.SingleLine(u"mainViewIconUnderlayStar", mainViewIconUnderlayStar);
        io.SingleLine(u"mainViewIconUnderlayStarBase", mainViewIconUnderlayStarBase);
    }

    void HUDIconDef::FillDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"hudIconUnderlayWithAntiMatter", hudIconUnderlayWithAntiMatter);
        io.SingleLine(u"hudIconUnderlayWithoutAntiMatter", hudIconUnderlayWithoutAntiMatter);
        io.SingleLine(u"hudIconUnderlayNoBars", hudIconUnderlayNoBars);
        io.SingleLine(u"mainViewIconUnderlayOther", mainViewIconUnderlayOther);
        io.SingleLine(u"mainViewIconUnderlayStar", mainViewIconUnderlayStar);
        io.SingleLine(u"mainViewIconUnderlayStarBase", mainViewIconUnderlayStarBase);
    }

    // The busy brushes divide the main view differently from the frames and fills, with a brush
    // for planets and none for stars.
    void HUDIconDef::IsBusyDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"hudIconUnderlay", hudIconUnderlay);
        io.SingleLine(u"mainViewIconUnderlayPlanet", mainViewIconUnderlayPlanet);
        io.SingleLine(u"mainViewIconUnderlayStarBase", mainViewIconUnderlayStarBase);
        io.SingleLine(u"mainViewIconUnderlayOther", mainViewIconUnderlayOther);
    }

    void HUDIconDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        // The measurements are plain int members that start at 0 but are read as unsigned fields.
        UnsignedIntField(io, u"barsOffsetFromIconBottom", barsOffsetFromIconBottom);
        UnsignedIntField(io, u"barsOffsetFromIconEdge", barsOffsetFromIconEdge);
        UnsignedIntField(io, u"barHeight", barHeight);
        UnsignedIntField(io, u"barVerticalGap", barVerticalGap);
        UnsignedIntField(io, u"barHorizontalGap", barHorizontalGap);
        // Points and nested blocks are read from the archive directly and the other values through
        // io. Both work on the same archive, so these calls belong in one sequence.
        archive.ReadIntVector2(u"playerThemeIconOffsetFromIconCenter", playerThemeIconOffsetFromIconCenter);
        archive.ReadIntVector2(u"playerThemeIconSize", playerThemeIconSize);
        archive.ReadIntVector2(u"numberOffsetFromIconCorner", numberOffsetFromIconCorner);
        archive.ReadIntVector2(u"numberOffsetFromSmallIconCorner", numberOffsetFromSmallIconCorner);
        UnsignedIntField(io, u"smallIconWidth", smallIconWidth);
        // The three frame blocks use the same inner keys and differ only in the block name given
        // here.
        archive.ReadObject(u"frameDefUnderCursor", frameDefUnderCursor);
        archive.ReadObject(u"frameDefSubSelected", frameDefSubSelected);
        archive.ReadObject(u"frameDefSelected", frameDefSelected);
        archive.ReadObject(u"fillDefSubSelected", fillDefSubSelected);
        archive.ReadObject(u"fillDefSelected", fillDefSelected);
        archive.ReadObject(u"isBusyDef", isBusyDef);
    }
}
