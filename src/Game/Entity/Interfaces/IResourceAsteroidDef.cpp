#include "Game/Entity/Interfaces/IResourceAsteroidDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IResourceAsteroidDef::Transfer(IO& io)
    {
        io.Enum(u"resource", resource);
        io.SingleLine(u"hudIcon", hudIcon);
        io.SingleLine(u"smallHudIcon", smallHudIcon);
        io.SingleLine(u"infoCardIcon", infoCardIcon);
        io.SingleLine(u"mainViewIcon", mainViewIcon);
        io.SingleLine(u"picture", picture);
        io.Counted(u"meshNameCount", u"meshName", meshNames);
        io.String(u"nameStringID", nameStringID);
        io.String(u"descStringID", descStringID);
        io.Float(u"nearPlacementDistOffset", nearPlacementDistOffset);
        io.Float(u"farPlacementDistOffset", farPlacementDistOffset);
    }

    void IResourceAsteroidDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        VerifyText(nearPlacementDistOffset >= 0.0f, u"nearPlacementDistOffset >= 0.f");
        VerifyText(farPlacementDistOffset >= 0.0f, u"farPlacementDistOffset >= 0.f");
    }

    void IResourceAsteroidDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
