/*
 * Loads the two fonts ScreenTextEntry::Paint uses: one to draw the label, the other to hand to the
 * child entry.
 */
#include "Game/Window/ScreenTextEntryDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"

namespace Kvar
{
    void ScreenTextEntryDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Enum(u"labelFontId", labelFontId, FontID{});
        io.Enum(u"textEntryFontId", textEntryFontId, FontID{});
    }

    void ScreenTextEntryDef::Write(Archive&)
    {
        Verify(false);
    }
}
