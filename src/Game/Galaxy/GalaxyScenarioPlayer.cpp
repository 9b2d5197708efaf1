#include "Game/Galaxy/GalaxyScenarioPlayer.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void GalaxyScenarioPlayer::Transfer(IO& io)
    {
        nameInfo.Transfer(io);
        io.String(u"overrideRaceName", overrideRaceName);
        io.IntAsUnsigned(u"teamIndex", teamIndex);
        io.IntAsUnsigned(u"startingCredits", startingCredits);
        io.IntAsUnsigned(u"startingMetal", startingMetal);
        io.IntAsUnsigned(u"startingCrystal", startingCrystal);
        io.Bool(u"isNormalPlayer", isNormalPlayer);
        io.Bool(u"isRaidingPlayer", isRaidingPlayer);
        io.Bool(u"isInsurgentPlayer", isInsurgentPlayer);
        io.String(u"themeGroup", themeGroup);
        io.IntAsUnsigned(u"themeIndex", themeIndex);
        io.String(u"pictureGroup", pictureGroup);
        io.IntAsUnsigned(u"pictureIndex", pictureIndex);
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
