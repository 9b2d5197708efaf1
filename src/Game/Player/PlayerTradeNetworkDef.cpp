/*
 * Moves the bonus per route node between the object and an archive. Read and Write share one
 * Transfer, so the field name cannot differ between loading and saving.
 */
#include "Game/Player/PlayerTradeNetworkDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void PlayerTradeNetworkDef::Transfer(IO& io)
    {
        io.Float(u"incomeRateBonusPerLongestNodeDistanceNode", incomeRateBonusPerLongestNodeDistanceNode);
    }

    void PlayerTradeNetworkDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerTradeNetworkDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
