/*
 * Archives a buff effect through one shared Transfer, so reading and writing keep the same keys
 * and order.
 */
#include "Game/Entity/Support/BuffEffectInfo.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    void BuffEffectInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuffEffectInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
