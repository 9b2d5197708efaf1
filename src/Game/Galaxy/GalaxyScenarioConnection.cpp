#include "Game/Galaxy/GalaxyScenarioConnection.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void GalaxyScenarioConnection::Transfer(IO& io)
    {
        io.IntAsUnsigned(u"planetIndexA", planetIndexA);
        io.IntAsUnsigned(u"planetIndexB", planetIndexB);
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

    template <class IO>
    void GalaxyScenarioInterStarConnection::Transfer(IO& io)
    {
        io.IntAsUnsigned(u"starIndexA", starIndexA);
        io.IntAsUnsigned(u"planetIndexA", planetIndexA);
        io.IntAsUnsigned(u"starIndexB", starIndexB);
        io.IntAsUnsigned(u"planetIndexB", planetIndexB);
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
