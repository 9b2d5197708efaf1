/*
 * Archives a star through one field list, Transfer, which Read runs with a reader and Write with a
 * writer, so both agree on labels and order.
 */
#include "Game/Galaxy/GalaxyScenarioStar.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    // The order of the calls is the order in the archive, whatever the order of the members; a
    // field added here also changes the smallest item sizes in the header.
    template <class IO>
    void GalaxyScenarioStar::Transfer(IO& io)
    {
        nameInfo.Transfer(io);
        io.String(u"type", type);
        io.IntPoint(u"pos", pos);
        io.Float(u"radius", radius);
        io.Counted(u"planetCount", u"planet", planets);
        io.Counted(u"connectionCount", u"connection", connections);
        io.Float(u"spawnProbability", spawnProbability);
    }

    void GalaxyScenarioStar::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioStar::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
