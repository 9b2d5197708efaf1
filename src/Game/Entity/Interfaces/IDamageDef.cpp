#include "Game/Entity/Interfaces/IDamageDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IDamageDef::Transfer(IO& io)
    {
        io.UnsignedInt(u"numRandomDebrisLarge", numRandomDebrisLarge);
        io.UnsignedInt(u"numRandomDebrisSmall", numRandomDebrisSmall);
        io.Counted(u"numSpecificDebris", u"specificDebrisMeshName", specificDebrisMeshNames);
        io.Enum(u"armorType", armorType);
    }

    void IDamageDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IDamageDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
