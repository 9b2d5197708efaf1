/*
 * Reads and writes a star base upgrade's stage list through one shared field routine, so both
 * directions use the same keys in the same order.
 */
#include "Game/Entity/Interfaces/IStarBaseUpgradeDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IStarBaseUpgradeDef::Transfer(IO& io)
    {
        io.Counted(u"stageCount", u"stage", stages);
        // The check runs after the list is transferred, because only then is the stage count
        // known.
        ArchiveValueReport::ReportIf(io, stages.Size() == 0, u"stageCount",
                                     u"A star base upgrade has no stages (kept as read).");
    }

    void IStarBaseUpgradeDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IStarBaseUpgradeDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
