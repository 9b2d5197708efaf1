/*
 * Moves a pip cloud definition to and from an archive, with Read and Write both going through one
 * list of keys in Transfer.
 */
#include "Game/Entity/Interfaces/IPipCloudDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    // Compiled once for each direction. A new field needs one line here, and its place decides its
    // position for both reading and writing.
    template <class IO>
    void IPipCloudDef::Transfer(IO& io)
    {
        io.Enum(u"pipCloudType", pipCloudType);
        io.SingleLine(u"empireWindowPipIcon", empireWindowPipIcon);
        io.IntRect(u"mainViewIconAreaOffsetFromCenter", mainViewIconAreaOffsetFromCenter);
        io.SingleLine(u"mainViewOverlay", mainViewOverlay);
        io.SingleLine(u"mainViewOverlayUnderCursor", mainViewOverlayUnderCursor);
        io.UnsignedInt(u"mainViewIconMaxEntityCount", mainViewIconMaxEntityCount);
    }

    void IPipCloudDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IPipCloudDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
