/*
 * Loads the look of the action grid from an archive, each value under a key spelled like its
 * member: the points straight from the archive, the bar numbers, animation names and overlay
 * through a reader.
 */
#include "Game/HUD/UserInputGridDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    void UserInputGridDef::Read(Archive& archive)
    {
        // Wraps the same archive the direct calls use, so both kinds of read draw on one source.
        ArchiveReader io{archive};
        archive.ReadIntVector2(u"slotSize", slotSize);
        archive.ReadIntVector2(u"slotGap", slotGap);
        UnsignedIntField(io, u"barOffsetFromTop", barOffsetFromTop);
        UnsignedIntField(io, u"barWidthModifier", barWidthModifier);
        archive.ReadIntVector2(u"actionInProgressIconOffsetFromCenter", actionInProgressIconOffsetFromCenter);
        archive.ReadIntVector2(u"autoCastIconOffsetFromCenter", autoCastIconOffsetFromCenter);
        io.String(u"actionInProgressBrushAnimation", actionInProgressBrushAnimation);
        io.String(u"autoCastBrushAnimation", autoCastBrushAnimation);
        io.SingleLine(u"passiveAbilityOverlay", passiveAbilityOverlay);
    }
}
