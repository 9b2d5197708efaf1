/*
 * Reads and writes the definition of a space mine through one shared walk over its fields, so the
 * keys and their order cannot differ between the two directions. A new field goes into Transfer
 * once and then serves both.
 */
#include "Game/Entity/Interfaces/ISpaceMineDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void ISpaceMineDef::Transfer(IO& io)
    {
        io.Float(u"spawnActivationDelay", spawnActivationDelay);
        io.Float(u"targetStartFollowRange", targetStartFollowRange);
        io.Float(u"targetMaxFollowRange", targetMaxFollowRange);
        io.String(u"nameStringID", nameStringID);
        io.Object(u"scuttleValue", scuttleValue);
        io.Float(u"baseScuttleTime", baseScuttleTime);
    }

    void ISpaceMineDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ISpaceMineDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
