/*
 * Reads the shared look of the emblem buttons, four brushes and two offsets, each stored under a
 * key spelled like its field.
 */
#include "Game/Window/Screens/PlayerThemeButtonDef.h"

#include "Engine/Archive/ArchiveReader.h"

namespace Kvar
{
    void PlayerThemeButtonDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"underlayOn", underlayOn);
        io.SingleLine(u"underlayOff", underlayOff);
        io.SingleLine(u"overlayOn", overlayOn);
        io.SingleLine(u"overlayOff", overlayOff);
        io.IntPoint(u"themeOffset", themeOffset);
        io.IntPoint(u"themeOffsetWhenButtonDown", themeOffsetWhenButtonDown);
    }
}
