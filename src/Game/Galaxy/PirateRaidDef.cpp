/*
 * Moves the raid tuning values between an archive and the object. Read and Write wrap the archive
 * in a reader or a writer and hand it to the one Transfer template, which names each field once
 * and so keeps both directions in step. The values per level are separate entries whose keys are
 * built in loops.
 */
#include "Game/Galaxy/PirateRaidDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* PIRATE_RAID_DEF_INVERTED_RANGE = u"The range's maximum is below its minimum.";
    }

    PirateRaidDef::PirateRaidDef()
    {
        // The arrays of plain numbers have no initializer in the class, so they are zeroed here;
        // pirateRaidComposition is left to the construction of its own elements.
        for (int i = 0; i < LEVEL_COUNT; ++i)
        {
            raidStrengthThreshold[i] = 0.0f;
            fleetStrengthLevel[i] = 0.0f;
            raidCost[i] = 0;
        }
    }

    template <class IO>
    void PirateRaidDef::Transfer(IO& io)
    {
        io.Float(u"arrivalDelayTime", arrivalDelayTime);
        io.Float(u"minSupply", minSupply);
        io.Float(u"maxSupply", maxSupply);
        io.Float(u"strengthPerOwnedPlanet", strengthPerOwnedPlanet);
        io.Float(u"strengthPerCargoShip", strengthPerCargoShip);
        io.Float(u"strengthPerBounty", strengthPerBounty);
        io.Float(u"firstWarningTime", firstWarningTime);
        io.Float(u"normalWarningTime", normalWarningTime);
        io.Float(u"minSendRaidTime", minSendRaidTime);
        // The range check has to follow both transfers because it compares the values just read.
        // An inverted pair is reported but not changed here.
        io.Float(u"maxSendRaidTime", maxSendRaidTime);
        // The raid's moment is drawn from this range.
        ArchiveValueReport::ReportIf(io, maxSendRaidTime < minSendRaidTime, u"maxSendRaidTime",
                                     PIRATE_RAID_DEF_INVERTED_RANGE);
        io.Float(u"pirateQuestCooldownTime", pirateQuestCooldownTime);
        io.Float(u"minQuestCredits", minQuestCredits);
        io.Float(u"maxQuestCredits", maxQuestCredits);
        io.Int(u"maxNumUpgradesPerRaid", maxNumUpgradesPerRaid);
        io.Int(u"juicyPlanetModuleThreshold", juicyPlanetModuleThreshold);
        FixedString<64> key;
        for (int i = 0; i < LEVEL_COUNT; ++i)
        {
            String::Format(key, u"raidStrengthThreshold:%d", i);
            io.Float(key.Get(), raidStrengthThreshold[i]);
        }
        for (int i = 0; i < LEVEL_COUNT; ++i)
        {
            String::Format(key, u"pirateRaidComposition:%d", i);
            io.Object(key.Get(), pirateRaidComposition[i]);
        }
        for (int i = 0; i < LEVEL_COUNT; ++i)
        {
            // These keys carry the level's name, not its number: level 0 is stored under
            // "fleetStrengthLevel:Weak". Changing a name in PirateFleetStrength therefore changes
            // the key.
            String::Format(key, u"fleetStrengthLevel:%s", PirateFleetStrength::ToString(i));
            io.Float(key.Get(), fleetStrengthLevel[i]);
        }
        for (int i = 0; i < LEVEL_COUNT; ++i)
        {
            String::Format(key, u"raidCost:%d", i);
            io.Int(key.Get(), raidCost[i]);
        }
    }

    void PirateRaidDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PirateRaidDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
