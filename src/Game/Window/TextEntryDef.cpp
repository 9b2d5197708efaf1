/*
 * Reads the look of the text entries by field name, both widths as unsigned numbers and the
 * backdrop as a single line; writing stores nothing and only reports.
 */
#include "Game/Window/TextEntryDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    void TextEntryDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        UnsignedIntField(io, u"caretWidth", caretWidth);
        UnsignedIntField(io, u"selectionAreaShrinkWidth", selectionAreaShrinkWidth);
        io.SingleLine(u"backdropBrush", backdropBrush);
    }

    void TextEntryDef::Write(Archive&)
    {
        Verify(false);
    }
}
