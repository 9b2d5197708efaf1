/*
 * Fills the achievement definitions from an archive in one pass: the entity names first, then the
 * thresholds, and last the nested block with a title, description and icon per achievement. The
 * same archive is handed down through the nested reads, so each level takes its values where the
 * level above stopped. Reading is the only direction supported; a Write call fails its check and
 * puts nothing in the archive.
 */
#include "Game/Core/AchievementsDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    void AchievementsDef::AchievementsUIInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.String(u"name", name);
        io.String(u"desc", desc);
        io.SingleLine(u"icon", icon);
    }

    // The definitions ship with the game; nothing writes them.
    void AchievementsDef::AchievementsUIInfo::Write(Archive&) { Verify(false); }

    void AchievementsDef::AchievementsUIInfoArray::Read(Archive& archive)
    {
        // The type's name is the label and its number the slot, so the entry labelled with the
        // name of type 5 lands in slot 5, where lookups by type find it.
        for (int type = 0; type < AchievementType::EnumSize; ++type)
        {
            archive.ReadObject(AchievementType::ToName(type), (*this)[type]);
        }
    }

    void AchievementsDef::AchievementsUIInfoArray::Write(Archive&) { Verify(false); }

    void AchievementsDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"techName", techName);
        io.SingleLine(u"psiName", psiName);
        io.SingleLine(u"phaseName", phaseName);
        io.SingleLine(u"pirateBaseName", pirateBaseName);
        // From here on, each value read replaces a default too high to reach; counts go through
        // UnsignedInt and amounts through Float, matching the member types.
        io.UnsignedInt(u"squadsBuilt", squadsBuilt);
        io.UnsignedInt(u"questsCompleted", questsCompleted);
        io.Float(u"giveAmountCredits", giveAmountCredits);
        io.Float(u"giveAmountMetal", giveAmountMetal);
        io.Float(u"giveAmountCrystal", giveAmountCrystal);
        io.Float(u"population", population);
        io.Float(u"taxIncome", taxIncome);
        io.Float(u"tradeIncome", tradeIncome);
        io.Float(u"metalIncome", metalIncome);
        io.Float(u"crystalIncome", crystalIncome);
        io.Float(u"refineryIncome", refineryIncome);
        io.Float(u"galaxyCulturePerc", galaxyCulturePerc);
        io.Float(u"planetBombingDamage", planetBombingDamage);
        io.UnsignedInt(u"frigatesKilled", frigatesKilled);
        io.UnsignedInt(u"capitalShipsKilled", capitalShipsKilled);
        io.UnsignedInt(u"modulesKilled", modulesKilled);
        io.UnsignedInt(u"fightersKilled", fightersKilled);
        io.UnsignedInt(u"piratesKilled", piratesKilled);
        // These three kill counts are read here although the struct declares them last; the order
        // of these calls decides the reading order, not the member order.
        io.UnsignedInt(u"tradeShipsKilled", tradeShipsKilled);
        io.UnsignedInt(u"refineryShipsKilled", refineryShipsKilled);
        io.UnsignedInt(u"moduleConstructorShipsKilled", moduleConstructorShipsKilled);
        io.Float(u"metalBought", metalBought);
        io.Float(u"metalSoldToMarket", metalSoldToMarket);
        io.Float(u"crystalBought", crystalBought);
        io.Float(u"crystalSoldToMarket", crystalSoldToMarket);
        io.Float(u"creditsFromSellingToPlayers", creditsFromSellingToPlayers);
        io.Float(u"bountyIncreased", bountyIncreased);
        io.UnsignedInt(u"planetsColonized", planetsColonized);
        io.Object(u"uiInfo", uiInfo);
    }

    void AchievementsDef::Write(Archive&) { Verify(false); }
}
