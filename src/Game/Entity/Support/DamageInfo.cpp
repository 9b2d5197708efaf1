/*
 * Loads and saves a portion of damage by running the header's Transfer with a reading or a writing
 * adapter.
 */
#include "Game/Entity/Support/DamageInfo.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    void DamageInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void DamageInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
