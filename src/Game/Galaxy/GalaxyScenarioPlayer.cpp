/*
 * Loads and saves a scenario player through one Transfer, which Read runs with a reader and Write
 * with a writer, so both use the same keys in the same order.
 */
#include "Game/Galaxy/GalaxyScenarioPlayer.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void GalaxyScenarioPlayer::Transfer(IO& io)
    {
        nameInfo.Transfer(io);
        io.String(u"overrideRaceName", overrideRaceName);
        // The index keeps its default of -1 until something sets it, so this call can be handed a
        // negative value.
        IntAsUnsigned(io, u"teamIndex", teamIndex);
        IntAsUnsigned(io, u"startingCredits", startingCredits);
        IntAsUnsigned(io, u"startingMetal", startingMetal);
        IntAsUnsigned(io, u"startingCrystal", startingCrystal);
        // Militia has no key of its own: a player stored with all three flags false is one.
        io.Bool(u"isNormalPlayer", isNormalPlayer);
        io.Bool(u"isRaidingPlayer", isRaidingPlayer);
        io.Bool(u"isInsurgentPlayer", isInsurgentPlayer);
        io.String(u"themeGroup", themeGroup);
        IntAsUnsigned(io, u"themeIndex", themeIndex);
        io.String(u"pictureGroup", pictureGroup);
        IntAsUnsigned(io, u"pictureIndex", pictureIndex);
    }

    void GalaxyScenarioPlayer::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyScenarioPlayer::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
