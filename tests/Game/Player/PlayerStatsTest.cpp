/*
 * Books resource changes, entity counts and single statistics and checks what the getters, the
 * saved text and a reload make of them. Events go in through a player or through static calls that
 * find the player by index or by an entity's owner, which is why many tests first set up a world
 * or a running game. Some figures add up as events arrive, while others are copied from the
 * economy when their refresher is called. The load tests edit saved text to give a list the wrong
 * length. The last test saves and reloads a whole world.
 */
#include "Game/Player/PlayerStats.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Game/Entity/Types/Player.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Player/PlayerEntityCounts.h"
#include "Game/Player/ResourceChangeTotals.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"

#include "EconomyTestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Kvar
{
    using Kvar::Test::TestEntity;
    namespace TestKind = Kvar::Test::TestKind;

    namespace
    {
        using Counts = PlayerEntityCounts;

        // current, built, lost, killed of one type.
        std::array<int, 4> CountsOf(const IPlayer& player, int type)
        {
            const Counts& counts = player.GetPlayerEntityCounts();
            // The order here is the order of the expected arrays in the tests below, so the two
            // have to be changed together.
            return {counts.Get(Counts::CURRENT, type), counts.Get(Counts::BUILT, type), counts.Get(Counts::LOST, type),
                    counts.Get(Counts::KILLED, type)};
        }
    }

    TEST(ResourceChangeTotals, ChangesAreBookedAsMagnitudesOnTheSideOfTheirSign)
    {
        Kvar::Test::ReportCapture capture;
        ResourceChangeTotals totals;
        // The context says what the amount was for, while the sign decides whether it goes into
        // the gained or the lost total. The amount itself is kept without its sign, so -300 reads
        // back as 300.
        PlayerStats::AddResourceChange(ResourceChangeContext::LostToShipPurchase, totals, Resource::Credits, -300.0f);
        PlayerStats::AddResourceChange(ResourceChangeContext::GainedFromPlanetIncome, totals, Resource::Credits, 50.0f);
        // The same change a second time shows that amounts add up: 50 + 50 = 100.
        PlayerStats::AddResourceChange(ResourceChangeContext::GainedFromPlanetIncome, totals, Resource::Credits, 50.0f);
        PlayerStats::AddResourceChange(ResourceChangeContext::LostToModulePurchase, totals, Resource::Metal, -20.0f);
        // Nothing for no context; a change of 0 counts as a loss of nothing.
        PlayerStats::AddResourceChange(ResourceChangeContext::Invalid, totals, Resource::Credits, 999.0f);
        PlayerStats::AddResourceChange(ResourceChangeContext::GainedFromDebug, totals, Resource::Crystal, 0.0f);

        EXPECT_EQ(300.0f, totals.GetAmount(ResourceChangeContext::LostToShipPurchase, Resource::Credits));
        EXPECT_EQ(100.0f, totals.GetAmount(ResourceChangeContext::GainedFromPlanetIncome, Resource::Credits));
        // Contexts are kept apart for each resource. The 20 metal lost belong to the module
        // purchase and do not show up under ships.
        EXPECT_EQ(0.0f, totals.GetAmount(ResourceChangeContext::LostToShipPurchase, Resource::Metal));
        EXPECT_EQ(100.0f, totals.GetTotalGained(Resource::Credits));
        EXPECT_EQ(300.0f, totals.GetTotalLost(Resource::Credits));
        EXPECT_EQ(20.0f, totals.GetTotalLost(Resource::Metal));
        EXPECT_EQ(0.0f, totals.GetTotalLost(Resource::Crystal));

        ResourceChangeTotals sum;
        // Adding the same totals twice has to double both the amounts by context and the totals,
        // for example 2 * 300 = 600 and 2 * 20 = 40.
        sum.Add(totals);
        sum.Add(totals);
        EXPECT_EQ(600.0f, sum.GetAmount(ResourceChangeContext::LostToShipPurchase, Resource::Credits));
        EXPECT_EQ(200.0f, sum.GetTotalGained(Resource::Credits));
        EXPECT_EQ(40.0f, sum.GetTotalLost(Resource::Metal));
        capture.ExpectNone();
    }

    TEST(ResourceChangeTotals, EachContextIsListedAndSharedWithinItsOwnSection)
    {
        Kvar::Test::ReportCapture capture;
        ResourceChangeTotals totals;
        totals.Book(ResourceChangeContext::GainedFromPlanetIncome, Resource::Credits, 300.0f);
        totals.Book(ResourceChangeContext::GainedFromQuest, Resource::Credits, 100.0f);
        totals.Book(ResourceChangeContext::LostToShipPurchase, Resource::Credits, -100.0f);
        totals.Book(ResourceChangeContext::LostToModulePurchase, Resource::Metal, -50.0f);
        // A lost context booked with a positive amount still belongs to the lost section.
        totals.Book(ResourceChangeContext::LostToPlanetIncome, Resource::Crystal, 8.0f);

        // The flag chooses the section: true for gained contexts, false for lost ones. A context
        // is listed if it has an amount in at least one resource, so crystal and metal entries
        // appear next to credits.
        const auto gained = totals.GetChangedContexts(true);
        const auto lost = totals.GetChangedContexts(false);
        EXPECT_EQ((std::vector<int>{ResourceChangeContext::GainedFromPlanetIncome, ResourceChangeContext::GainedFromQuest}),
                  std::vector<int>(gained.begin(), gained.end()));
        // The list follows the order of the contexts and not that of booking: the lost planet
        // income was booked last and still comes first.
        EXPECT_EQ((std::vector<int>{ResourceChangeContext::LostToPlanetIncome, ResourceChangeContext::LostToShipPurchase,
                                    ResourceChangeContext::LostToModulePurchase}),
                  std::vector<int>(lost.begin(), lost.end()));

        // Shares of the gains for gains, of the losses for losses.
        EXPECT_FLOAT_EQ(0.75f, totals.GetPercent(ResourceChangeContext::GainedFromPlanetIncome, Resource::Credits));
        // The 100 credits lost are the whole of the losses. The 400 gained do not enter into it,
        // or the share would be smaller.
        EXPECT_FLOAT_EQ(1.0f, totals.GetPercent(ResourceChangeContext::LostToShipPurchase, Resource::Credits));
        EXPECT_FLOAT_EQ(1.0f, totals.GetPercent(ResourceChangeContext::LostToModulePurchase, Resource::Metal));
        // No metal was gained, so there is no total to divide by, and the share is given as 0.
        EXPECT_EQ(0.0f, totals.GetPercent(ResourceChangeContext::GainedFromQuest, Resource::Metal));
        capture.ExpectNone();
    }

    TEST(ResourceChangeTotals, AmountsAreShownWholeWithTheirShare)
    {
        Kvar::Test::ReportCapture capture;
        ResourceChangeTotals totals;
        // The two amounts add up to 4937.6, of which 1234.4 is exactly a quarter. The fraction is
        // dropped from the text, and the share is shown as a whole percentage.
        totals.Book(ResourceChangeContext::GainedFromBuff, Resource::Metal, 1234.4f);
        totals.Book(ResourceChangeContext::GainedFromQuest, Resource::Metal, 3703.2f);
        EXPECT_EQ(std::u16string(u"1234       (25%)"),
                  totals.FormatAmount(ResourceChangeContext::GainedFromBuff, Resource::Metal).Get());
        // Nothing was booked in credits, so a dash stands in place of an amount and a share.
        EXPECT_EQ(std::u16string(u"-"), totals.FormatAmount(ResourceChangeContext::GainedFromBuff, Resource::Credits).Get());
        capture.ExpectNone();
    }

    namespace
    {
        // The text with the first count line "<countKey> <n>" set to count:
        // items beyond it dropped, or items of the value added after the last.
        std::string Recount(std::string text, const std::string& countKey, int count, const std::string& itemKey,
                            const std::string& value)
        {
            // The space after the key keeps a longer key with the same beginning from matching.
            // Only the first place found is edited, so of several lists with the same key the
            // first one is changed.
            const size_t countAt = text.find(countKey + " ");
            // If the count stands on the first line, rfind finds nothing and returns the largest
            // size, and adding 1 wraps around to 0, the start of the text.
            const size_t lineStart = text.rfind('\n', countAt) + 1;
            // The indent of the count line is reused for added items, so they stand at the same
            // depth as the count.
            const std::string indent = text.substr(lineStart, countAt - lineStart);
            const size_t countEnd = text.find("\r\n", countAt);
            // Reading the number stops at the line end, which gives the count as it was before the
            // next line overwrites it.
            const int written = std::stoi(text.substr(countAt + countKey.size() + 1));
            text.replace(countAt, countEnd - countAt, countKey + " " + std::to_string(count));
            // The position of the line end is looked up again because the new number may be longer
            // or shorter than the old one, as when 45 becomes 11.
            size_t at = text.find("\r\n", countAt) + 2;
            // Steps over the items that stay, one line each. Afterwards the position is the start
            // of the line behind the last item kept, where lines are cut out or put in. Items that
            // take several lines would not work here.
            for (int i = 0; i < std::min(count, written); ++i)
            {
                at = text.find("\r\n", at) + 2;
            }
            if (count < written)
            {
                size_t end = at;
                // Going from 45 to 11, for example, steps over 11 lines above and then collects 34
                // more to cut out in one go.
                for (int i = count; i < written; ++i)
                {
                    end = text.find("\r\n", end) + 2;
                }
                text.erase(at, end - at);
            }
            // This loop runs only when the list grows: from 31 to 33 it adds two lines. Each goes
            // in at the same place, which does no harm since they are all alike.
            for (int i = written; i < count; ++i)
            {
                text.insert(at, indent + itemKey + " " + value + "\r\n");
            }
            return text;
        }

        // Reads a text file into the statistics: whether the read failed.
        bool ReadStats(const std::string& bytes, PlayerStats& stats)
        {
            Kvar::Test::TempFolder folder;
            folder.WriteBytes("stats", bytes);
            FileArchiveSystem archives;
            FileArchive* archive = archives.OpenForRead(folder.Path("stats").c_str(), true);
            EXPECT_NE(nullptr, archive);
            // The expectation above records the failure but does not stop the function, so the
            // null pointer has to be caught here. The result counts as a failed read.
            if (archive == nullptr)
            {
                return true;
            }
            archive->ReadObject(u"stats", stats);
            // The result is fetched before the archive is closed, because the pointer is not to be
            // used after that.
            const bool failed = archive->HasReadFailed();
            archives.CloseArchive(archive);
            return failed;
        }
    }

    TEST(PlayerStats, SavedStatisticsReadBackAsWritten)
    {
        Kvar::Test::ReportCapture capture;
        PlayerStats stats;
        // The amounts used here, such as 7.5, are exact in binary and need few decimals, so
        // nothing is lost by going through text.
        stats.AddResourceChange(ResourceChangeContext::LostToShipPurchase, Resource::Crystal, -7.5f);
        stats.AddResourceChange(ResourceChangeContext::GainedFromQuest, Resource::Metal, 2.0f);
        stats.GetPlayerMiscStats().Add(PlayerStats::MISC_PLANETS_EXPLORED, 3.0f);
        stats.GetPlayerMiscStats().Add(PlayerStats::MISC_USER_ACTIONS, 12.0f);
        Kvar::Test::ExpectArchiveRoundTrip(stats, u"stats", true);
        capture.ExpectNone();
    }

    TEST(PlayerStats, ACountOtherThanTheArraysIsReportedAndKeepsTheRestInStep)
    {
        Kvar::Test::ReportCapture capture;
        PlayerStats stats;
        stats.AddResourceChange(ResourceChangeContext::GainedFromDebug, Resource::Credits, 4.0f);
        stats.AddResourceChange(ResourceChangeContext::LostToShipPurchase, Resource::Metal, -7.5f);
        // Each value is put in a different part of the file, so a reader that loses its place
        // shows up as a wrong number somewhere.
        stats.GetPlayerMiscStats().Set(PlayerStats::MISC_PLANETS_EXPLORED, 3.0f);
        const std::string text = Kvar::Test::WriteArchiveFile(stats, u"stats", ArchiveForm::Text, true);

        // Longer: the first 31 kept, the surplus read aside, what follows
        // (the totals, the metal array) read from its own place.
        PlayerStats longer;
        // The two surplus items carry 99, a value used nowhere else. Were they taken for data, the
        // checks below would read it instead of 4, 7.5 or 3.
        EXPECT_TRUE(ReadStats(Recount(text, "resourceChangeContextCount", 33, "context", "99.000000"), longer));
        capture.ExpectWhat({u"resourceChangeContextCount: the list always holds 31 items, not 33.\n"});
        EXPECT_EQ(4.0f, longer.GetResourceChangeTotals().GetAmount(ResourceChangeContext::GainedFromDebug, Resource::Credits));
        EXPECT_EQ(4.0f, longer.GetResourceChangeTotals().GetTotalGained(Resource::Credits));
        EXPECT_EQ(7.5f, longer.GetResourceChangeTotals().GetTotalLost(Resource::Metal));
        EXPECT_EQ(3.0f, longer.GetMiscStat(PlayerStats::MISC_PLANETS_EXPLORED));

        // Shorter: failed too; what it does not hold stays as it was.
        PlayerStats shorter;
        // The entry for user actions lies beyond the 11 that are left in the text, so the 5 put
        // here beforehand must survive, while the planets explored are among those 11 and are
        // read.
        shorter.GetPlayerMiscStats().Set(PlayerStats::MISC_USER_ACTIONS, 5.0f);
        EXPECT_TRUE(ReadStats(Recount(text, "miscStatCount", 11, "miscStat", "0.000000"), shorter));
        // This takes the report out of the capture, so the final check for silence sees only what
        // was not expected.
        capture.ExpectWhat({u"miscStatCount: the list always holds 45 items, not 11.\n"});
        EXPECT_EQ(3.0f, shorter.GetMiscStat(PlayerStats::MISC_PLANETS_EXPLORED));
        EXPECT_EQ(5.0f, shorter.GetMiscStat(PlayerStats::MISC_USER_ACTIONS));
        capture.ExpectNone();
    }

    TEST(PlayerStats, TheSyncErrorFileLeavesOutTheUserActions)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world;
        PlayerStats stats;
        // The value 17 is used for no other entry, so finding it in the text means the user
        // actions were written.
        stats.GetPlayerMiscStats().Set(PlayerStats::MISC_USER_ACTIONS, 17.0f);
        const std::string normal = Kvar::Test::WriteArchiveFile(stats, u"stats", ArchiveForm::Text, false);
        world.SyncLog().isWritingSyncErrorFile = true;
        const std::string syncError = Kvar::Test::WriteArchiveFile(stats, u"stats", ArchiveForm::Text, false);
        EXPECT_NE(std::string::npos, normal.find("miscStat 17.000000"));
        EXPECT_EQ(std::string::npos, syncError.find("miscStat 17.000000"));
        // The entry is not left out of the list but written as zero: "0.000000" is one character
        // shorter than "17.000000". The number of lines stays the same, and so do the other
        // entries.
        EXPECT_EQ(normal.size() - 1, syncError.size());
        // Only the written text differs. The statistic itself keeps its value.
        EXPECT_EQ(17.0f, stats.GetMiscStat(PlayerStats::MISC_USER_ACTIONS));
        capture.ExpectNone();
    }

    TEST(PlayerStats, AFrigateIsCountedThroughBuildLossAndKill)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestPlayerGame game;
        game.Start(2);
        Kvar::Test::TestWorld& world = game.World();
        TestEntity& scout = world.Create(TestKind::Frigate);
        scout.frigateDefinition.statCountType = EntityCountType::FrigateScout;
        scout.SetPlayerIndex(0, 0);
        TestEntity& hunter = world.Create(TestKind::Frigate);
        hunter.SetPlayerIndex(1, 0);

        // The call is made on player 1, but the scout belongs to player 0. The checks show that
        // the entity's owner gets the count, whichever player is asked to do it.
        game.Player(1).CountEntity(scout);
        // One frigate is entered twice, under its own type and under the total of all frigates,
        // and both have to move together.
        for (const int type : {int(EntityCountType::FrigateScout), int(EntityCountType::AllFrigates)})
        {
            EXPECT_EQ((std::array<int, 4>{1, 1, 0, 0}), CountsOf(game.Player(0), type)) << type;
            EXPECT_EQ((std::array<int, 4>{0, 0, 0, 0}), CountsOf(game.Player(1), type)) << type;
        }
        // The owner's current count goes from 1 to 0 and lost from 0 to 1, while built stays at 1.
        // The kill goes to the owner of the hunter.
        PlayerStats::OnEntityDestroyed(scout, &hunter);
        for (const int type : {int(EntityCountType::FrigateScout), int(EntityCountType::AllFrigates)})
        {
            EXPECT_EQ((std::array<int, 4>{0, 1, 1, 0}), CountsOf(game.Player(0), type)) << type;
            EXPECT_EQ((std::array<int, 4>{0, 0, 0, 1}), CountsOf(game.Player(1), type)) << type;
        }
        // Without a killer only the owner's counts change.
        PlayerStats::OnEntityDestroyed(hunter, nullptr);
        // The hunter was never counted when it was created, so its loss takes the current count
        // from 0 to -1. The counts are plain sums and do not stop at zero. The one kill is the
        // scout from before.
        EXPECT_EQ((std::array<int, 4>{-1, 0, 1, 1}), CountsOf(game.Player(1), EntityCountType::AllFrigates));
        EXPECT_EQ((std::array<int, 4>{0, 1, 1, 0}), CountsOf(game.Player(0), EntityCountType::AllFrigates));

        // An entity without an owner is not counted.
        TestEntity& stray = world.Create(TestKind::Frigate);
        // Without an owner there is nobody to count for. The call is reported and leaves the count
        // of player 0 at the one scout built.
        game.Player(0).CountEntity(stray);
        capture.Expect({u"playerOwner != NULL"});
        EXPECT_EQ(1, game.Player(0).GetPlayerEntityCounts().Get(Counts::BUILT, EntityCountType::AllFrigates));
        capture.ExpectNone();
    }

    TEST(PlayerStats, EachEntityHasItsThreeCountTypes)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world;
        const int none = EntityCountType::Invalid;
        // A row gives the kinds an entity is made of, what is set on it afterwards, and the three
        // count types expected: by exact type, by kind and by module slot. Where one does not
        // apply, Invalid is expected.
        struct Case
        {
            const char* name;
            unsigned kinds;
            std::function<void(TestEntity&)> setUp;
            int specific;
            int kind;
            int moduleSlot;
        } cases[] = {
            {"scout", TestKind::Frigate,
             [](TestEntity& e) { e.frigateDefinition.statCountType = EntityCountType::FrigateScout; },
             EntityCountType::FrigateScout, EntityCountType::AllFrigates, none},
            {"cargo ship", TestKind::Frigate | TestKind::CargoShip,
             [](TestEntity& e) {
                 // Carrying trade credits takes the ship out of the total of all frigates, so only
                 // its own type is left. The next row has the same kinds without a cargo and does
                 // count as a frigate.
                 e.frigateDefinition.statCountType = EntityCountType::FrigateTradeShip;
                 e.cargoType = CargoType::TradeCredits;
             },
             EntityCountType::FrigateTradeShip, none, none},
            {"cargo ship without cargo", TestKind::Frigate | TestKind::CargoShip, [](TestEntity&) {}, none,
             EntityCountType::AllFrigates, none},
            {"module constructor", TestKind::Frigate,
             [](TestEntity& e) {
                 // The role of module constructor also keeps a frigate out of the total, although
                 // it has a count type of its own.
                 e.frigateDefinition.statCountType = EntityCountType::FrigateConstructor;
                 e.frigateDefinition.roles.Add(FrigateRoleType::ModuleConstructor);
             },
             EntityCountType::FrigateConstructor, none, none},
            {"capital ship", TestKind::CapitalShip,
             [](TestEntity& e) { e.capitalShipDefinition.statCountType = EntityCountType::CapitalShipCarrier; },
             EntityCountType::CapitalShipCarrier, EntityCountType::AllCapitalShips, none},
            {"tactical module", TestKind::PlanetModule,
             [](TestEntity& e) {
                 e.planetModuleDefinition.statCountType = EntityCountType::ModuleCannon;
                 e.planetModuleDefinition.planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Tactical;
                 e.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::CANNON;
             },
             EntityCountType::ModuleCannon, EntityCountType::AllModules, EntityCountType::AllTacticalModules},
            {"space mine module", TestKind::PlanetModule,
             [](TestEntity& e) {
                 // The role decides the kind: this module is counted with the mines and not with
                 // the modules, while its slot still makes it a tactical one.
                 e.planetModuleDefinition.planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Tactical;
                 e.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::SPACEMINE;
             },
             none, EntityCountType::AllMines, EntityCountType::AllTacticalModules},
            {"civilian module", TestKind::PlanetModule,
             [](TestEntity& e) {
                 // No count type is set on the definition, so there is none for the exact type,
                 // but kind and slot are still found.
                 e.planetModuleDefinition.planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Civilian;
             },
             none, EntityCountType::AllModules, EntityCountType::AllCivilianModules},
            {"bomber fighter", TestKind::Fighter,
             [](TestEntity& e) { e.fighterDefinition.statCountType = EntityCountType::FighterBomber; },
             EntityCountType::FighterBomber, EntityCountType::AllFighters, none},
            {"space mine", TestKind::SpaceMine, [](TestEntity&) {}, none, EntityCountType::AllMines, none},
            {"star base", TestKind::StarBase, [](TestEntity&) {}, none, EntityCountType::AllStarbases, none},
            {"star", TestKind::Star, [](TestEntity&) {}, none, none, none},
        };
        for (const Case& c : cases)
        {
            TestEntity& entity = world.Create(c.kinds);
            c.setUp(entity);
            EXPECT_EQ(c.specific, PlayerStats::GetSpecificEntityCountType(entity)) << c.name;
            EXPECT_EQ(c.kind, PlayerStats::GetKindEntityCountType(entity)) << c.name;
            EXPECT_EQ(c.moduleSlot, PlayerStats::GetModuleSlotEntityCountType(entity)) << c.name;
        }
        capture.ExpectNone();
    }

    TEST(PlayerStats, KillingThePirateRaidersShipsIsCountedForTheKiller)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(3);
        world.Player(2).isPirateRaider = true;
        TestEntity& raider = world.Create(TestKind::Frigate);
        raider.SetPlayerIndex(2, 0);
        TestEntity& trader = world.Create(TestKind::Frigate);
        trader.SetPlayerIndex(1, 0);
        PlayerDef race;
        // The killer is not one of the world's players. RecordKill needs only the killed ship,
        // whose owner is looked up to see whether it is the pirate raider.
        Kvar::Player killer(race);
        killer.RecordKill(raider);
        killer.RecordKill(trader);
        // Only the raider's ship adds to the pirates killed. The trader's ship counts as an
        // ordinary kill, so the frigates killed come to 2.
        EXPECT_EQ(1.0f, killer.GetMiscStat(PlayerStats::MISC_PIRATES_KILLED));
        EXPECT_EQ(2, killer.GetPlayerEntityCounts().Get(Counts::KILLED, EntityCountType::AllFrigates));
        capture.ExpectNone();
    }

    TEST(PlayerStats, MiscStatisticsAreAddedOnlyWhileTheSimulationRuns)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestPlayerGame game;
        game.Start(2);
        Kvar::Test::TestWorld& world = game.World();
        TestEntity& ship = world.Create(TestKind::Frigate);
        ship.SetPlayerIndex(1, 0);

        // The three calls below reach a player in different ways: by index, through the owner of
        // an entity, and directly. Each has to check by itself that the simulation is running.
        world.isSimulationRunning = false;
        PlayerStats::AddMiscStat(0, 15, 5.0f);
        PlayerStats::AddMiscStatForEntityOwner(&ship, 16, 2.0f);
        game.Player(0).AddMiscStat(17, 1.0f);
        // Events that add directly do so regardless.
        game.Player(0).GetPlayerMiscStats().Add(PlayerStats::MISC_PLANETS_DESTROYED, 1.0f);
        EXPECT_EQ(0.0f, game.Player(0).GetMiscStat(15));
        EXPECT_EQ(0.0f, game.Player(1).GetMiscStat(16));
        EXPECT_EQ(0.0f, game.Player(0).GetMiscStat(17));
        EXPECT_EQ(1.0f, game.Player(0).GetMiscStat(PlayerStats::MISC_PLANETS_DESTROYED));

        world.isSimulationRunning = true;
        // The same calls as before, this time with effect. The results are 5, 2 and 1 and not
        // twice that, so what was dropped while the simulation stood still is not made up for
        // later.
        PlayerStats::AddMiscStat(0, 15, 5.0f);
        PlayerStats::AddMiscStatForEntityOwner(&ship, 16, 2.0f);
        game.Player(0).AddMiscStat(17, 1.0f);
        // No player, no entity: nothing, and nothing reported.
        PlayerStats::AddMiscStat(-1, 15, 5.0f);
        PlayerStats::AddMiscStatForEntityOwner(nullptr, 15, 5.0f);
        EXPECT_EQ(5.0f, game.Player(0).GetMiscStat(15));
        EXPECT_EQ(2.0f, game.Player(1).GetMiscStat(16));
        EXPECT_EQ(1.0f, game.Player(0).GetMiscStat(17));
        capture.ExpectNone();
    }

    TEST(PlayerStats, SummaryListsDropWhatDoesNotFit)
    {
        Kvar::Test::ReportCapture capture;
        PlayerStats stats;
        // Thirty entries are more than either list can hold. The ability numbers start at 100, so
        // an entry that landed in the wrong list would stand out.
        for (int i = 0; i < 30; ++i)
        {
            stats.AddBuiltShipType(i);
            stats.AddUpgradedAbility(100 + i);
        }
        // These two stop the test if they fail, because the lines after them index into the lists.
        ASSERT_EQ(PlayerStats::BUILT_SHIP_CAPACITY, stats.GetBuiltShipTypes().Size());
        ASSERT_EQ(PlayerStats::UPGRADED_ABILITY_CAPACITY, stats.GetUpgradedAbilities().Size());
        // Entry 14 is still 14 and entry 19 is still 119: the first ones are kept in the order
        // they came, and later ones are dropped without a report.
        EXPECT_EQ(14, stats.GetBuiltShipTypes()[14]);
        EXPECT_EQ(119, stats.GetUpgradedAbilities()[19]);
        capture.ExpectNone();
    }

    // Each sample's refreshers copy what the economy holds now: over a few
    // economy ticks every "set" entry follows its source, and only when its
    // refresher runs; the best capital ship level never goes down.
    TEST(PlayerStats, EveryRefresherSetsItsEntriesFromTheEconomyAtEachSample)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::EconomyTestGame game;
        Kvar::Test::TestWorld& world = *game.world;
        Kvar::Test::EconomyPlayer& player = game.Player(0);
        player.research[ResearchFloatModifierType::ShipMaxSlots] = 40.0f;
        player.research[ResearchFloatModifierType::CapitalShipMaxSlots] = 2.0f;
        // Half of the income is lost. This is where the halved rates in the figures worked out by
        // hand come from.
        player.research[ResearchFloatModifierType::IncomePercLost] = 0.5f;
        // Adds a planet with the given incomes to player 0, together with a metal extractor that
        // has the planet as its parent and the same owner.
        const auto addPlanet = [&](float tax, float population, float metal, float crystal) {
            TestEntity& planet = world.Create(TestKind::Planet);
            planet.taxIncome = tax;
            planet.population = population;
            planet.extractionIncome[Resource::Metal] = metal;
            planet.extractionIncome[Resource::Crystal] = crystal;
            planet.SetPlayerIndex(0, 0);
            TestEntity& extractor = world.Create(TestKind::PlanetModule);
            extractor.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::METALEXTRACTOR;
            extractor.SetParent(&planet);
            extractor.SetPlayerIndex(0, 0);
            return &planet;
        };
        TestEntity& flagship = world.Create(TestKind::CapitalShip);
        flagship.SetPlayerIndex(0, 0);
        // Levels are stored counting from 0 and the statistic counts from 1, so 3 here is the 4
        // expected in the table below.
        flagship.SetExperienceLevel(3, false);

        using Refresher = void (PlayerStats::*)();
        using Source = std::function<float()>;
        // A row ties an entry to the refresher that sets it and to a function that reads the
        // current value from the economy. The source is a function because its value changes from
        // tick to tick. A refresher that sets several entries stands in several rows.
        const struct
        {
            const char* name;
            Refresher refresh;
            int entry;
            Source source;
        } rows[] = {
            {"planets owned", &PlayerStats::UpdatePlanetsOwnedStat, PlayerStats::MISC_PLANETS_OWNED,
             [&] { return float(player.GetOwnedPlanets().Size()); }},
            {"population", &PlayerStats::UpdatePopulationStat, PlayerStats::MISC_PLANET_POPULATION,
             [&] { return player.GetPopulation(); }},
            {"best capital ship level", &PlayerStats::UpdateHighestCapitalShipLevelStat,
             PlayerStats::MISC_HIGHEST_CAPITAL_SHIP_LEVEL, [] { return 4.0f; }},
            {"ship slots", &PlayerStats::UpdateShipSlotStats, PlayerStats::MISC_MAX_SHIP_SLOTS,
             [&] { return player.GetShipSlots().maxSupplySlots; }},
            {"capital ship slots", &PlayerStats::UpdateShipSlotStats, PlayerStats::MISC_MAX_CAPITAL_SHIP_SLOTS,
             [&] { return float(player.GetShipSlots().maxCapitalShipSlots); }},
            {"credit income", &PlayerStats::UpdateIncomeStats, PlayerStats::MISC_CREDIT_INCOME_RATE,
             [&] { return player.GetIncomeRate(Resource::Credits, true); }},
            {"metal income", &PlayerStats::UpdateIncomeStats, PlayerStats::MISC_METAL_INCOME_RATE,
             [&] { return player.GetExtractionRate(Resource::Metal, true); }},
            {"crystal income", &PlayerStats::UpdateIncomeStats, PlayerStats::MISC_CRYSTAL_INCOME_RATE,
             [&] { return player.GetExtractionRate(Resource::Crystal, true); }},
            {"credits", &PlayerStats::UpdateResourceStats, PlayerStats::MISC_CREDITS_AVAILABLE,
             [&] { return player.GetResourceAmount(Resource::Credits); }},
            {"metal", &PlayerStats::UpdateResourceStats, PlayerStats::MISC_METAL_AVAILABLE,
             [&] { return player.GetResourceAmount(Resource::Metal); }},
            {"bounty", &PlayerStats::UpdateBountyStat, PlayerStats::MISC_BOUNTY_ON_HEAD,
             [&] { return world.playerSystem.GetBountyOnPlayer(0, UISimulationContext::Simulation); }},
        };
        // Each tick the economy grows: a planet more, then a bounty.
        const std::function<void()> changes[] = {
            [&] { addPlanet(10.0f, 3.0f, 2.0f, 1.0f); },
            [&] { addPlanet(6.0f, 4.5f, 4.0f, 0.0f); },
            [&] { game.Player(1).ChangeBountyOnPlayer(0, 75.0f, false); },
        };
        // The order matters: change the economy, let the players update, then refresh and compare.
        // A refresher run before the update would copy the figures of the tick before.
        for (size_t tick = 0; tick < std::size(changes); ++tick)
        {
            changes[tick]();
            world.playerSystem.UpdatePlayers(1.0f);
            // Some refreshers run two or three times in one tick here. That is harmless because
            // they set their entries and do not add to them.
            for (const auto& row : rows)
            {
                (player.*row.refresh)();
                EXPECT_FLOAT_EQ(row.source(), player.GetMiscStat(row.entry)) << row.name << " at tick " << tick;
            }
        }
        // What the sample saw, worked out by hand: two planets, half the
        // income lost, a bounty of 75.
        EXPECT_FLOAT_EQ(2.0f, player.GetMiscStat(PlayerStats::MISC_PLANETS_OWNED));
        // The populations of the two planets add up: 3 + 4.5 = 7.5. Population is not touched by
        // the loss of income.
        EXPECT_FLOAT_EQ(7.5f, player.GetMiscStat(PlayerStats::MISC_PLANET_POPULATION));
        // Half of the taxes of both planets: (10 + 6) * 0.5 = 8.
        EXPECT_FLOAT_EQ(8.0f, player.GetMiscStat(PlayerStats::MISC_CREDIT_INCOME_RATE));
        // The same for metal, (2 + 4) * 0.5 = 3, and for crystal on the next line, (1 + 0) * 0.5 =
        // 0.5.
        EXPECT_FLOAT_EQ(3.0f, player.GetMiscStat(PlayerStats::MISC_METAL_INCOME_RATE));
        EXPECT_FLOAT_EQ(0.5f, player.GetMiscStat(PlayerStats::MISC_CRYSTAL_INCOME_RATE));
        EXPECT_FLOAT_EQ(75.0f, player.GetMiscStat(PlayerStats::MISC_BOUNTY_ON_HEAD));

        // Entries wait for their refresher; the best level stays when the
        // ship is gone.
        addPlanet(1.0f, 1.0f, 0.0f, 0.0f);
        // The flagship is left without an owner, so the player no longer has a capital ship to
        // take a level from.
        flagship.SetPlayerIndex(-1, 0);
        world.playerSystem.UpdatePlayers(1.0f);
        // There are three planets by now, but updating the players does not touch this entry. It
        // still shows the 2 of the last sample.
        EXPECT_FLOAT_EQ(2.0f, player.GetMiscStat(PlayerStats::MISC_PLANETS_OWNED));
        player.UpdatePlanetsOwnedStat();
        player.UpdateHighestCapitalShipLevelStat();
        EXPECT_FLOAT_EQ(3.0f, player.GetMiscStat(PlayerStats::MISC_PLANETS_OWNED));
        // Unlike the other entries, this one keeps the highest value seen, so the refresher leaves
        // it at 4.
        EXPECT_FLOAT_EQ(4.0f, player.GetMiscStat(PlayerStats::MISC_HIGHEST_CAPITAL_SHIP_LEVEL));
        capture.ExpectNone();
    }

    namespace
    {
        // A lane whose culture the test sets: the player leads the side
        // with the points.
        class CultureLane final : public Entity, public IPlanetConnection
        {
        public:
            CultureLane() : Entity(nullptr) {}
            KVAR_ENTITY_ACCESSORS(IPlanetConnection)
            void Lead(bool fromEndPointA, int playerIndex, float points)
            {
                // A lane has separate culture for each of its two ends, and the flag picks the one
                // to write. Leader and points are both set directly, with no contest between
                // players worked out.
                PlayerCultureInfoWithLeader& side = GetPlayerCultureInfo(fromEndPointA ? Side::A : Side::B);
                side.leaderIndex = playerIndex;
                side.At(playerIndex).culturePoints = points;
            }
        };
    }

    TEST(PlayerStats, CultureIsAShareOfWhatTheLanesHold)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestPlayerGame game;
        game.Start(2);
        Kvar::Test::TestWorld& world = game.World();
        // A value that the update would not produce by itself, so that its survival shows the
        // entry was left alone.
        game.Player(1).GetPlayerMiscStats().Set(PlayerStats::MISC_OVERALL_CULTURE_PERCENTAGE, 9.0f);
        // None: nothing changes.
        PlayerStats::UpdateCulturePercentages(world);
        EXPECT_EQ(9.0f, game.Player(1).GetMiscStat(PlayerStats::MISC_OVERALL_CULTURE_PERCENTAGE));

        // The list is made at its full size and not extended later, so the addresses given to the
        // world below stay valid.
        std::vector<CultureLane> lanes(40);
        // Alternating between the two ends shows that points count from either one. Ten lanes with
        // 100 points make 1000 for player 0.
        for (int i = 0; i < 10; ++i)
        {
            lanes[size_t(i)].Lead(i % 2 == 0, 0, 100.0f);
        }
        lanes[20].Lead(true, 1, 40.0f);
        for (CultureLane& lane : lanes)
        {
            world.planetConnections.PushBack(&lane);
        }
        PlayerStats::UpdateCulturePercentages(world);
        // Each of the 40 lanes counts as 100, led or not, which makes 4000. Player 0 has 1000 of
        // that, or 25 percent, and player 1 has 40, or 1 percent.
        EXPECT_FLOAT_EQ(25.0f, game.Player(0).GetMiscStat(PlayerStats::MISC_OVERALL_CULTURE_PERCENTAGE));
        EXPECT_FLOAT_EQ(1.0f, game.Player(1).GetMiscStat(PlayerStats::MISC_OVERALL_CULTURE_PERCENTAGE));
        // The lanes are destroyed before the game, because they were declared after it. Clearing
        // the list keeps the world from holding pointers to lanes that are gone.
        world.planetConnections.Clear();
        capture.ExpectNone();
    }
}

namespace Kvar
{
    TEST(PlayerStats, StatisticsRouteAndRankingsSaveLoadAndSaveAlike)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestPlayerGame game;
        game.Start(2);
        Kvar::Test::TestWorld& world = game.World();
        Kvar::Test::TestEntity& a = world.Create(Kvar::Test::TestKind::Planet);
        Kvar::Test::TestEntity& b = world.Create(Kvar::Test::TestKind::Planet);
        // Stands in for the real path search: it adds only the destination and answers 0. The
        // start is not added here, yet the longest path below has two entries.
        world.findPath = [&](EntityList& route, const PathFinderParams&) {
            route.PushBack(&b);
            return 0;
        };
        EntityList ports;
        ports.PushBack(&a);
        ports.PushBack(&b);
        game.Player(0).UpdateLongestPath(ports);
        // Stops the test if there is no route, since saving an empty one would prove little.
        ASSERT_EQ(2, game.Player(0).GetLongestPath().Size());
        // Both players get different values in different places, so data saved for the wrong
        // player, or not saved at all, would change the second save.
        game.Player(0).AddResourceChange(ResourceChangeContext::GainedFromQuest, Resource::Metal, 12.5f);
        game.Player(1).AddResourceChange(ResourceChangeContext::LostToBountyIncrease, Resource::Credits, -3.0f);
        game.Player(1).GetPlayerMiscStats().Add(PlayerStats::MISC_PLANETS_EXPLORED, 2.0f);
        Kvar::Test::TestEntity& ship = world.Create(Kvar::Test::TestKind::Frigate);
        ship.SetPlayerIndex(1, 0);
        game.Player(1).CountEntity(ship);
        // The rankings are worked out from the statistics, so this comes after the changes above
        // and before the save.
        PlayerRanking::UpdateRankings(world);
        // Saves the world, loads it and saves again. The two saves have to be alike, which covers
        // all that is written without naming each field.
        Kvar::Test::ExpectSaveLoadSave(world);
        capture.ExpectNone();
    }
}
