/*
 * Reads the check box look, the scroll bar look and the anchor offset under their three keys, and
 * reports a failed check when asked to write.
 */
#include "Game/Window/Screens/OptionsScreenSharedDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    void OptionsScreenSharedDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"screenCheckBoxDef", screenCheckBoxDef);
        io.Object(u"screenScrollBarDef", screenScrollBarDef);
        io.IntPoint(u"anchorOffset", anchorOffset);
    }

    void OptionsScreenSharedDef::Write(Archive&)
    {
        Verify(false);
    }
}
