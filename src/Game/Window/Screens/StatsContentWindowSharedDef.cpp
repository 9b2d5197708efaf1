/*
 * Loads the layout and brushes common to the statistics pages from a definition archive, one key
 * per field, each key spelled like its field. StatsScreen::Read runs it before reading the pages,
 * which all hold a reference to the one object, so a value read here reaches every page without
 * copying.
 */
#include "Game/Window/Screens/StatsContentWindowSharedDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    // A new field needs its own line here, otherwise it keeps its default: 0 for the gap and the
    // line spacing.
    void StatsContentWindowSharedDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"gameStatTypeListArea", gameStatTypeListArea);
        io.UnsignedInt(u"gameStatTypeListItemGap", gameStatTypeListItemGap);
        io.IntRect(u"minValueArea", minValueArea);
        io.IntRect(u"maxValueArea", maxValueArea);
        io.IntRect(u"maxTimeArea", maxTimeArea);
        io.IntRect(u"graphArea", graphArea);
        io.IntRect(u"graphBackdropArea", graphBackdropArea);
        io.IntPoint(u"showPlayerButtonTopLeft", showPlayerButtonTopLeft);
        io.IntVector2(u"showPlayerButtonSize", showPlayerButtonSize);
        io.IntVector2(u"showPlayerButtonStride", showPlayerButtonStride);
        io.UnsignedInt(u"spacingBetweenGraphLines", spacingBetweenGraphLines);
        io.SingleLine(u"minValueUnderlay", minValueUnderlay);
        io.SingleLine(u"minValueOverlay", minValueOverlay);
        io.SingleLine(u"maxValueUnderlay", maxValueUnderlay);
        io.SingleLine(u"maxValueOverlay", maxValueOverlay);
        io.SingleLine(u"maxTimeUnderlay", maxTimeUnderlay);
        io.SingleLine(u"maxTimeOverlay", maxTimeOverlay);
        io.SingleLine(u"graphUnderlay", graphUnderlay);
        io.SingleLine(u"graphOverlay", graphOverlay);
    }

    void StatsContentWindowSharedDef::Write(Archive&)
    {
        // Nothing is put into the archive.
        Verify(false);
    }
}
