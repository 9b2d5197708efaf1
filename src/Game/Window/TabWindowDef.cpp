/*
 * Fills a tab window's look from an archive field by field, each under its own name, ending with
 * the two button looks, which are nested objects. Writing only reports the call and puts nothing
 * into the archive.
 */
#include "Game/Window/TabWindowDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"

namespace Kvar
{
    void TabWindowDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntPoint(u"topLeftOffset", topLeftOffset);
        io.IntPoint(u"buttonTopLeftOffset", buttonTopLeftOffset);
        io.IntVector2(u"buttonSize", buttonSize);
        io.IntRect(u"buttonIndicatorArea", buttonIndicatorArea);
        io.SingleLine(u"buttonIndicatorBackdrop", buttonIndicatorBackdrop);
        io.String(u"titleStringId", titleStringId);
        io.Enum(u"titleFontId", titleFontId, FontID{});
        io.IntRect(u"titleArea", titleArea);
        io.IntRect(u"titleOverlayArea", titleOverlayArea);
        io.SingleLine(u"titleOverlay", titleOverlay);
        io.IntRect(u"buttonsBackdropArea", buttonsBackdropArea);
        io.IntRect(u"buttonsBackdropDetailArea", buttonsBackdropDetailArea);
        io.IntRect(u"contentArea", contentArea);
        io.SingleLine(u"buttonsBackdrop", buttonsBackdrop);
        io.SingleLine(u"buttonsBackdropDetail", buttonsBackdropDetail);
        io.SingleLine(u"contentBackdrop", contentBackdrop);
        // Tab buttons take the address of this member when they are constructed, so it has to stay
        // in place while they exist, and a second Read changes what they already point to.
        io.Object(u"nonActiveButtonInternals", nonActiveButtonInternals);
        io.Object(u"activeButtonInternals", activeButtonInternals);
    }

    void TabWindowDef::Write(Archive&)
    {
        Verify(false);
    }
}
