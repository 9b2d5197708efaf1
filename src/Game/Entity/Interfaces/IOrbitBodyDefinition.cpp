/*
 * Carries an orbit body's limits to and from an archive; Read and Write differ only in the adapter
 * they hand to Transfer.
 */
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    // One list of keys serves both directions, so a field added here is read and written alike.
    template <class IO>
    void IOrbitBodyDefinition::Transfer(IO& io)
    {
        io.Float(u"moveAreaRadius", moveAreaRadius);
        io.Float(u"hyperspaceExitRadius", hyperspaceExitRadius);
        io.Bool(u"isWormhole", isWormhole);
        io.UnsignedInt(u"maxStarBaseCountPerPlayer", maxStarBaseCountPerPlayer);
        io.UnsignedInt(u"maxSpaceMineCountPerPlayer", maxSpaceMineCountPerPlayer);
    }

    void IOrbitBodyDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IOrbitBodyDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
