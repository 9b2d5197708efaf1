/*
 * Loads a label's relative area and font, which ScreenLabel uses from its own record or from a
 * shared one.
 */
#include "Game/Window/ScreenLabelInternals.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"

namespace Kvar
{
    void ScreenLabelInternals::Read(Archive& archive)
    {
        // "area" is read before "fontId"; until then fontId is -1.
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.Enum(u"fontId", fontId, FontID{});
    }

    void ScreenLabelInternals::Write(Archive&)
    {
        Verify(false);
    }
}
