/*
 * Loads and saves the label font and label width that ScreenScrollBar reads through its def
 * pointer for layout and painting.
 */
#include "Game/Window/ScreenScrollBarDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    // Shared by Read and Write, so what is written has the same keys in the same order as what is
    // read.
    template <class IO>
    void ScreenScrollBarDef::Transfer(IO& io)
    {
        io.Enum(u"labelFontId", labelFontId, FontID{});
        UnsignedIntField(io, u"labelWidth", labelWidth);
    }

    void ScreenScrollBarDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ScreenScrollBarDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
