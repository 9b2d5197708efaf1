#include "Game/Entity/Interfaces/IPipCloudDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IPipCloudDef::Transfer(IO& io)
    {
        io.Enum(u"pipCloudType", pipCloudType);
        // "empireWindowPipIcon" (a brush reference) belongs here, once brush
        // references exist.
        io.IntRect(u"mainViewIconAreaOffsetFromCenter", mainViewIconAreaOffsetFromCenter);
        // "mainViewOverlay" and "mainViewOverlayUnderCursor" (brush
        // references) belong here, once brush references exist.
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
