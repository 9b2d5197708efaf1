/*
 * Moves the two kinds of scenario connection between memory and an archive. In each class Read and
 * Write wrap the archive in a reader or a writer and pass it to the same Transfer template, so a
 * field added, renamed or moved there changes both directions at once.
 */
#include "Game/Galaxy/GalaxyScenarioConnection.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void GalaxyScenarioConnection::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"planetIndexA", planetIndexA);
        IntAsUnsigned(io, u"planetIndexB", planetIndexB);
        io.Float(u"spawnProbability", spawnProbability);
        io.Enum(u"type", type);
    }

    void GalaxyScenarioConnection::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioConnection::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Each star index comes directly before the planet index it qualifies, because a planet index
    // alone is ambiguous once two stars are involved.
    template <class IO>
    void GalaxyScenarioInterStarConnection::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"starIndexA", starIndexA);
        IntAsUnsigned(io, u"planetIndexA", planetIndexA);
        IntAsUnsigned(io, u"starIndexB", starIndexB);
        IntAsUnsigned(io, u"planetIndexB", planetIndexB);
        io.Float(u"spawnProbability", spawnProbability);
        io.Enum(u"type", type);
    }

    void GalaxyScenarioInterStarConnection::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioInterStarConnection::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
