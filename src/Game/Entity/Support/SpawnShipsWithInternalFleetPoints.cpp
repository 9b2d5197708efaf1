/*
 * Reads and writes through a single Transfer, so both directions use the same keys in the same
 * order: the two budget values, then the ships.
 */
#include "Game/Entity/Support/SpawnShipsWithInternalFleetPoints.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    void SpawnShipsWithInternalFleetPoints::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SpawnShipsWithInternalFleetPoints::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
