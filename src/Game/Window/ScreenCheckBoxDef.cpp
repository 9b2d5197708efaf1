/*
 * Loads the shared look that ScreenCheckBox::Paint reads through its def pointer. Paint looks the
 * values up each time, so a definition read after the check boxes were built still takes effect.
 */
#include "Game/Window/ScreenCheckBoxDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    void ScreenCheckBoxDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        UnsignedIntField(io, u"boxWidth", boxWidth);
        io.Enum(u"textFontId", textFontId, FontID{});
        UnsignedIntField(io, u"textLeftOffset", textLeftOffset);
        io.SingleLine(u"boxBackdrop", boxBackdrop);
        io.SingleLine(u"boxOverlayWhenOn", boxOverlayWhenOn);
        io.SingleLine(u"boxOverlayWhenOff", boxOverlayWhenOff);
    }

    void ScreenCheckBoxDef::Write(Archive&)
    {
        // Nothing is written to the archive; the call only reports a failed check.
        Verify(false);
    }
}
