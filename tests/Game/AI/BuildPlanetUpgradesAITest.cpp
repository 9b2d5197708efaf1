// The planet upgrades updater on real planets and players: what enters
// its two lists, the planet each path type goes to, buying a stage with the
// market's help, the draws it makes, and its saved form.

#include "Game/AI/BuildAI.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Galaxy/Market.h"
#include "Game/Galaxy/MarketDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAIStyle.h"
#include "Game/Player/PlayerAIStyleEntry.h"
#include "Game/Player/Price.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/MissionGame.h"
#include "Support/TempFolder.h"
#include "Support/TestCultureStep.h"
#include "Support/TestMarketDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using PathType = PlanetUpgradePathType;

        // Stage 1 of every path costs 50 credits, stage 2 the given metal
        // and stage 3 200 credits; a population stage past the first costs
        // 5 credits a second in upkeep.
        void AddUpgradePlanets(RecordDefinitions& records, float stageTwoMetal)
        {
            PlanetDef& planet = records.Add<PlanetDef>(EntityType::Planet, u"PlanetU");
            planet.orbitBodyDef.moveAreaRadius = 6000.0f;
            planet.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
            // Indexed by stage, with stage 0 as the free starting state. Only the step from stage
            // 1 to 2 costs metal, and this is the price that the test on market prices varies.
            const Price prices[] = {Price(), Price(50.0f, 0.0f, 0.0f), Price(0.0f, stageTwoMetal, 0.0f),
                                    Price(200.0f, 0.0f, 0.0f)};
            for (int path = 0; path < PathType::EnumSize; ++path)
            {
                PlanetUpgradePathDef& stages = planet.planetDef.planetUpgradeDef.GetPath(PathType::Enum(path));
                for (int stage = 0; stage < 4; ++stage)
                {
                    PlanetUpgradePathStageDef& made = stages.stages.AddEmpty();
                    made = PlanetUpgradePathStageDef(PathType::Enum(path));
                    made.price = prices[stage];
                    // Population stages 1 to 3 each bring -5, so a planet is in debt as soon as it
                    // leaves stage 0. Stage 0 itself stays neutral.
                    made.creditsIncomeValue = path == PathType::Population && stage > 0 ? -5.0f : 0.0f;
                    // Health comes from the infrastructure path alone, and without it Bomb would
                    // have no health to restore before the attack.
                    made.maxHealth = path == PathType::Infrastructure ? 100.0f : 0.0f;
                }
            }
            // A planet on which only the artifact level can be dug.
            PlanetDef& artifact = records.Add<PlanetDef>(EntityType::Planet, u"PlanetArtifact");
            artifact.orbitBodyDef.moveAreaRadius = 6000.0f;
            artifact.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
            PlanetUpgradePathDef& dig = artifact.planetDef.planetUpgradeDef.GetPath(PathType::ArtifactLevel);
            // Stage 0 is the starting state, which leaves two levels to dig. The other paths of
            // this record get no stages, so no other type can compete for the planet.
            for (int stage = 0; stage < 3; ++stage)
            {
                dig.stages.AddEmpty() = PlanetUpgradePathStageDef(PathType::ArtifactLevel);
            }
        }

        // Player 0 of the mission game with planets that can be upgraded,
        // a real market, and its style's extra-list weights.
        class UpgradeGame
        {
        public:
            explicit UpgradeGame(float stageTwoMetal = 1.0f)
                : m(MissionGame::AttackClass::Real,
                    [stageTwoMetal](RecordDefinitions& records) { AddUpgradePlanets(records, stageTwoMetal); })
            {
                SetGameTimeQuietly(100, 1.0);
                marketDef = MakeTestMarketDef();
                // The world keeps plain pointers to the definition and to the market, both owned
                // by this object. The definition is in place before the market is constructed and
                // reset.
                m.World().constants.marketDef = &marketDef;
                market = std::make_unique<Market>(&m.World());
                m.World().market = market.get();
                market->Reset();
                m.World().playerSetup.GetSlot(0).aiStyle = PlayerAIStyle::Aggressive;
                // Zero weights at the start, so that a test raises only the types it wants in the
                // extra list.
                SetStyle(0, 0, 0);
                m.capture.TakeAll();
            }
            ~UpgradeGame()
            {
                // Members are destroyed in reverse order, the market and its definition before m.
                // Without clearing the pointers the world would be left holding two dangling ones
                // while it is torn down.
                m.World().market = nullptr;
                m.World().constants.marketDef = nullptr;
                SetGameTimeQuietly(0, 0.0);
                m.capture.TakeAll();
            }

            // Writes the Aggressive table, which reaches player 0 only because the constructor
            // gave slot 0 that style.
            void SetStyle(int population, int artifactLevel, int infrastructure)
            {
                auto& values = m.World().constants.playerAISharedDef.tables[PlayerAIStyle::Aggressive].values;
                values[PlayerAIStyleEntry::UpgradePlanetPopulation] = population;
                values[PlayerAIStyleEntry::UpgradePlanetArtifactLevel] = artifactLevel;
                values[PlayerAIStyleEntry::UpgradePlanetInfastructure] = infrastructure;
            }

            // A planet of the record owned by player 0, its population path
            // at the stage given.
            Entity& Planet(int populationStage = 0, const char16_t* record = u"PlanetU")
            {
                // The type needs its namespace because the member function of the same name hides
                // it inside this class.
                Kvar::Planet& planet = m.World().Create<Kvar::Planet>(record);
                EntityList players;
                for (int i = 0; i < 3; ++i)
                {
                    players.PushBack(m.World().GetPlayer(i));
                }
                planet.GetAllPlayerOrbitBodyInfo()->Init(players);
                planet.SetPlayerIndex(0, 0);
                // Moves the path on directly, without price or queue. A PlanetArtifact has no
                // population stages, so for that record the stage must stay 0.
                Path(planet, PathType::Population).AdvanceStages(populationStage);
                m.capture.TakeAll();
                return planet;
            }

            // Bombed a moment ago, left standing; it counts as bombed for 60 s.
            void Bomb(Entity& planet)
            {
                // This is a constant of the whole world, not of the planet; setting it back to 0
                // later ends the bombed state at once without moving the clock.
                m.World().constants.considerBeingBombedTimeForPopulationGrowth = 60.0f;
                // Health is raised before the attack because the planet has to survive the hit to
                // remain a candidate.
                planet.GetIPlanetPtr()->AdjustHealth(100.0f);
                planet.GetIPlanetPtr()->ApplyBombing(nullptr, 1.0f, 0.0f);
                m.capture.TakeAll();
            }

            static PlanetUpgradePath& Path(Entity& planet, PathType::Enum type)
            {
                return planet.GetIPlanetPtr()->GetPlanetUpgrade()->GetPath(type);
            }

            IPlayer& Player() { return m.game.Player(0); }
            BuildAI& Build() { return Player().GetBuildAI(); }
            BuildPlanetUpgradesAI& Upgrades() { return Build().GetPlanetUpgradesAI(); }
            void Give(float credits)
            {
                Player().AddResourceAmount(Resource::Credits, credits, ResourceChangeContext::Invalid);
            }

            MissionGame m;
            MarketDef marketDef;
            std::unique_ptr<Market> market;
        };

        // Copies into a vector, which can be compared with an expected list in one statement.
        std::vector<PathType::Enum> Types(const BuildPlanetUpgradesAI::PathList& list)
        {
            return std::vector<PathType::Enum>(list.begin(), list.end());
        }
    }

    TEST(BuildPlanetUpgradesAI, ALostHomeLeadsThePriorityListAndANewFirstEntryEndsTheSkip)
    {
        UpgradeGame g;
        // In debt (population stage 1) and bombed a moment ago.
        Entity& indebted = g.Planet(1);
        // The bombed planet is what brings Infrastructure into the priority list in the checks
        // below.
        g.Bomb(g.Planet());
        BuildPlanetUpgradesAI& upgrades = g.Upgrades();

        // Without a home planet whatever came before Home is dropped; only
        // Infrastructure, the last type, may follow it.
        upgrades.Refresh();
        EXPECT_EQ(Types(upgrades.GetPriorityList()), (std::vector<PathType::Enum>{PathType::Home, PathType::Infrastructure}));
        EXPECT_TRUE(upgrades.WantsToRun());

        // Having a home planet takes Home off the list, and Population leads because the indebted
        // planet's income is -5. The first entry has changed, so the skip set on the next line
        // must be cleared by Refresh.
        g.Player().SetHomePlanet(&indebted);
        upgrades.SetStateSkipped(true);
        upgrades.Refresh();
        EXPECT_EQ(Types(upgrades.GetPriorityList()),
                  (std::vector<PathType::Enum>{PathType::Population, PathType::Infrastructure}));
        EXPECT_FALSE(upgrades.IsStateSkipped());

        // The same first entry keeps the skip; an empty list counts as
        // Population, so a list that empties keeps it too.
        upgrades.SetStateSkipped(true);
        upgrades.Refresh();
        EXPECT_TRUE(upgrades.IsStateSkipped());
        g.m.World().constants.considerBeingBombedTimeForPopulationGrowth = 0.0f;
        // Two stages on from stage 1 is stage 3, the last, so the debt can no longer be answered
        // with an upgrade. With the bombing period at 0 as well, neither type has a reason to be
        // listed.
        UpgradeGame::Path(indebted, PathType::Population).AdvanceStages(2);
        upgrades.Refresh();
        EXPECT_TRUE(upgrades.GetPriorityList().IsEmpty());
        EXPECT_TRUE(upgrades.IsStateSkipped());
        EXPECT_FALSE(upgrades.WantsToRun());
    }

    TEST(BuildPlanetUpgradesAI, PopulationGoesToAnIndebtedPlanetFirstAndNeverToAQueuedOrFinishedPath)
    {
        UpgradeGame g;
        Entity& finished = g.Planet(3);
        Entity& queued = g.Planet(1);
        g.Give(1000.0f);
        // The queued planet's next stage, the second, is paid in metal, so credits alone would not
        // let it into the queue.
        g.Player().AddResourceAmount(Resource::Metal, 100.0f, ResourceChangeContext::Invalid);
        ASSERT_TRUE(UpgradeGame::Path(queued, PathType::Population).QueueNextStage());
        Entity& fresh = g.Planet();
        BuildPlanetUpgradesAI& upgrades = g.Upgrades();
        // Each search shuffles the candidates anew; the filter holds whatever the order.
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(upgrades.FindPlanetToUpgrade(PathType::Population, false), &fresh) << i;
            // Its income is not negative: nothing for the priority list.
            EXPECT_EQ(upgrades.FindPlanetToUpgrade(PathType::Population, true), nullptr) << i;
        }
        // At stage 1 the income turns to -5 and the same planet now qualifies for the priority
        // search, while the queued and the finished one are still passed over.
        UpgradeGame::Path(fresh, PathType::Population).AdvanceStages(1);
        EXPECT_EQ(upgrades.FindPlanetToUpgrade(PathType::Population, true), &fresh);
        EXPECT_NE(&finished, &queued);
    }

    TEST(BuildPlanetUpgradesAI, TheCheapestStageIsWeighedInCreditsAtMarketPrices)
    {
        // One planet's next stage costs 50 credits, the other's only metal.
        const struct
        {
            float metal;
            bool metalWins;
        } cases[] = {{1.0f, true}, {30.0f, false}};
        for (const auto& c : cases)
        {
            UpgradeGame g(c.metal);
            // At stage 0 the next step costs 50 credits; the planet after it stands at stage 1, so
            // its next step costs the case's metal.
            Entity& credits = g.Planet(0);
            Entity& metal = g.Planet(1);
            const float metalWorth =
                g.Player().GetPriceValueInCredits(UpgradeGame::Path(metal, PathType::Population)
                                                      .GetNextQueuePrice(UISimulationContext::Simulation));
            // Checks the premise first: if the test market priced metal differently, the case
            // itself would be wrong, not the search.
            ASSERT_EQ(metalWorth < 50.0f, c.metalWins) << c.metal << " metal are worth " << metalWorth;
            // Repeated because the candidates are shuffled on each search; the cheaper stage has
            // to win from either position.
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_EQ(g.Upgrades().FindPlanetToUpgrade(PathType::Population, false), c.metalWins ? &metal : &credits)
                    << c.metal << " " << i;
            }
        }
    }

    TEST(BuildPlanetUpgradesAI, TheArtifactLevelEntersPastTheGateOnADrawOfAtMostOneHalf)
    {
        // The planet offers nothing but the artifact level: the extra list's
        // draws are the candidates' shuffle, then the entry draw once past
        // the gate (6 planets or 90 minutes), then the list's own shuffle.
        std::set<bool> seen;
        // With a single planet only time can open the gate: 60 seconds stays before it, and 5401
        // lies one second past 90 minutes, which is 5400.
        for (const double seconds : {60.0, 5401.0})
        {
            for (int seed = 1; seed <= 6; ++seed)
            {
                UpgradeGame g;
                g.Planet(0, u"PlanetArtifact");
                g.SetStyle(0, 1, 0);
                SetGameTimeQuietly(int(seconds * 100.0), seconds);
                g_Core.GetDeterministicRandomStream().Seed(uint32_t(seed));
                // Taken after the game is set up and seeded, this copy replays the expected draws
                // beside the real stream. It must follow the updater's order exactly, since a draw
                // in another place would give another value.
                RandomStream expected = g_Core.GetDeterministicRandomStream();
                // Shuffling a single candidate changes nothing but still uses up a draw, so it has
                // to be replayed.
                expected.RandomIndex(1);
                bool enters = false;
                if (seconds > 5400.0)
                {
                    enters = expected.NextUnit() <= 0.5f;
                    seen.insert(enters);
                }
                // The closing shuffle is replayed only when the list has its one entry; an empty
                // list draws nothing for it.
                if (enters)
                {
                    expected.RandomIndex(1);
                }
                g.Upgrades().Begin();
                EXPECT_EQ(Types(g.Upgrades().GetExtraList()),
                          enters ? std::vector<PathType::Enum>{PathType::ArtifactLevel} : std::vector<PathType::Enum>{})
                    << seconds << " " << seed;
                // Equal next values show that both streams stand at the same point, so the updater
                // made neither more nor fewer draws than the replay.
                EXPECT_EQ(g_Core.GetDeterministicRandomStream().NextUnit(), expected.NextUnit()) << seconds << " " << seed;
            }
        }
        EXPECT_EQ(seen.size(), 2u) << "the seeds should draw on both sides of one half";
    }

    TEST(BuildPlanetUpgradesAI, ListsHoldEachTypeOnceAndNeitherTheOtherListsType)
    {
        for (int seed = 1; seed <= 5; ++seed)
        {
            UpgradeGame g;
            g.Planet(1);
            g.Planet(0);
            g.Bomb(g.Planet(2));
            // Weights of 4 offer each type several times over, so the lists would hold duplicates
            // if entries were not checked on the way in.
            g.SetStyle(4, 4, 4);
            // 6000 seconds lies past the 5400 of the time gate, so the artifact level may enter
            // the extra list too.
            SetGameTimeQuietly(600000, 6000.0);
            g.m.capture.TakeAll();
            g_Core.GetDeterministicRandomStream().Seed(uint32_t(seed));
            BuildPlanetUpgradesAI& upgrades = g.Upgrades();
            upgrades.Begin();
            upgrades.Refresh();
            // Pairs each list with the type that belongs to the other one: Home is only for the
            // priority list, the artifact level only for the extra list.
            for (const auto& [list, banned] : {std::pair{&upgrades.GetExtraList(), PathType::Home},
                                               std::pair{&upgrades.GetPriorityList(), PathType::ArtifactLevel}})
            {
                const std::vector<PathType::Enum> types = Types(*list);
                EXPECT_EQ(std::set<PathType::Enum>(types.begin(), types.end()).size(), types.size()) << seed;
                EXPECT_LE(types.size(), 6u);
                EXPECT_EQ(std::count(types.begin(), types.end(), banned), 0) << seed;
            }
            EXPECT_FALSE(upgrades.GetExtraList().IsEmpty()) << seed;
        }
    }

    TEST(BuildPlanetUpgradesAI, InfrastructureJoinsTheExtraListOnlyWithAnEnemyBomberInSight)
    {
        // Player 0's planet, explored, next to a planet of player 1: threatened.
        for (const char16_t* ship : {u"FrigateBomber", u"FrigateScout"})
        {
            UpgradeGame g;
            Entity& own = g.Planet();
            Entity& enemy = g.m.Planet(1, 5000.0f);
            AddPlanetConnection(g.m.World(), own, enemy);
            for (Entity* body : {&own, &enemy})
            {
                PlayerOrbitBodyInfo* known = body->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0);
                known->SetExplored(true);
                known->SetLastDetectedPlayerOwnerIndex(body == &enemy ? 1 : 0);
            }
            ASSERT_TRUE(BuildPlanetModulesAI::IsPlanetThreatened(own, g.m.World().GetPlayer(0)));
            // In the well, the ship is among what player 0 may attack there.
            g.m.Ship(ship, 1, &own);
            // The scout passes this check as well, so an attackable enemy is present in both runs
            // and only the kind of ship can explain the different lists.
            ASSERT_EQ(own.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->GetAttackableEnemyChildCount(), 1);
            g.SetStyle(0, 0, 1);
            g.Upgrades().Begin();
            const bool isBomber = std::u16string(ship) == u"FrigateBomber";
            EXPECT_EQ(Types(g.Upgrades().GetExtraList()),
                      isBomber ? std::vector<PathType::Enum>{PathType::Infrastructure} : std::vector<PathType::Enum>{})
                << isBomber;
            g.m.capture.TakeAll();
        }
    }

    TEST(BuildPlanetUpgradesAI, AStageIsBoughtWhenPaidForAndMoneyShortKeepsTheUpdaterCurrent)
    {
        UpgradeGame g;
        Entity& planet = g.Planet();
        BuildPlanetUpgradesAI& upgrades = g.Upgrades();
        // No home planet is set, so Home enters the list although the planet has neither debt nor
        // bombing.
        upgrades.Refresh();
        ASSERT_EQ(Types(upgrades.GetPriorityList()), std::vector<PathType::Enum>{PathType::Home});
        // 50 credits short, nothing to sell: wait for the money.
        EXPECT_FALSE(upgrades.Step());
        EXPECT_EQ(upgrades.GetPriorityList().Size(), 1);
        EXPECT_EQ(UpgradeGame::Path(planet, PathType::Home).GetQueuedStageCount(UISimulationContext::Simulation), 0);
        g.Give(60.0f);
        // The price of 50 is taken from 60 credits, which leaves the 10 checked below. The entry
        // leaves the list and the stage goes into the planet's queue, so Step reports the updater
        // as done.
        EXPECT_TRUE(upgrades.Step());
        EXPECT_TRUE(upgrades.GetPriorityList().IsEmpty());
        EXPECT_EQ(UpgradeGame::Path(planet, PathType::Home).GetQueuedStageCount(UISimulationContext::Simulation), 1);
        EXPECT_EQ(g.Build().GetSpending(BuildSpendingType::PlanetUpgrade), 50.0f);
        EXPECT_EQ(g.Player().GetResourceAmount(Resource::Credits), 10.0f);
        // Its stage queued, the planet is no candidate for Home any longer.
        EXPECT_EQ(upgrades.FindPlanetToUpgrade(PathType::Home, true), nullptr);
    }

    TEST(BuildPlanetUpgradesAI, ListsSaveLoadAndSaveAlikeAndAddToTheChecksum)
    {
        UpgradeGame g;
        // One stage of population gives debt, and the player has no home planet, so the priority
        // list is sure of an entry; the style weight set next supplies the extra one.
        g.Planet(1);
        g.SetStyle(1, 0, 0);
        BuildPlanetUpgradesAI& upgrades = g.Upgrades();
        upgrades.Begin();
        upgrades.Refresh();
        ASSERT_FALSE(upgrades.GetPriorityList().IsEmpty());
        ASSERT_FALSE(upgrades.GetExtraList().IsEmpty());
        uint32_t expected = 0;
        for (const auto* list : {&upgrades.GetPriorityList(), &upgrades.GetExtraList()})
        {
            for (const PathType::Enum type : *list)
            {
                // Adds up the types' numeric values over both lists. The skip state then adds 1,
                // as the last checksum check shows.
                expected += uint32_t(type);
            }
        }
        EXPECT_EQ(upgrades.GetCheckSum(), expected);
        upgrades.SetStateSkipped(true);
        EXPECT_EQ(upgrades.GetCheckSum(), expected + 1u);
        ExpectSaveLoadSave(g.m.World());
    }

    TEST(BuildPlanetUpgradesAI, ASavedListOfEightIsRefusedAndReadsPastInStep)
    {
        ReportCapture capture;
        BuildPlanetUpgradesAI written;
        std::string text = WriteArchiveFile(written, u"upgrades", ArchiveForm::Text, false);
        // The default object writes both of its lists empty, so this key occurs twice, first for
        // one list and then for the other. Both are replaced in the text below.
        const std::string countKey = "NumPlanetUpgradePathTypes 0";
        const size_t first = text.find(countKey);
        ASSERT_NE(first, std::string::npos);
        const size_t lineStart = text.rfind('\n', first) + 1;
        // The leading blanks of the count's line are reused for the inserted item lines, so they
        // sit at the same depth as the count they belong to.
        const std::string indent = text.substr(lineStart, first - lineStart);
        std::string items = "NumPlanetUpgradePathTypes 8";
        // Eight valid names, with Home and Population repeated, so the list can be refused only
        // for its length and not for an unknown type.
        const char* names[] = {"Population", "CivilianModules", "TacticalModules", "Home",
                               "ArtifactLevel", "Infrastructure", "Home", "Population"};
        for (const char* name : names)
        {
            items += "\r\n" + indent + "PlanetUpgradePathType \"" + name + "\"";
        }
        text.replace(first, countKey.size(), items);
        // The search starts after the inserted items, so it finds the other list's count.
        const size_t second = text.find(countKey, first + items.size());
        ASSERT_NE(second, std::string::npos);
        // The second list is valid and holds one entry. The reader reaches it correctly only if it
        // has consumed all eight items of the list before it.
        text.replace(second, countKey.size(),
                     "NumPlanetUpgradePathTypes 1\r\n" + indent + "PlanetUpgradePathType \"Infrastructure\"");

        TempFolder folder;
        folder.WriteBytes("record", text);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("record").c_str(), false);
        ASSERT_NE(archive, nullptr);
        BuildPlanetUpgradesAI read;
        archive->ReadObject(u"upgrades", read);
        // The game never writes such a list: the read is refused with its one
        // worded report, no assertion, and still reads past the surplus.
        EXPECT_FALSE(archive->HasUnreadInput());
        EXPECT_TRUE(archive->HasReadFailed());
        archives.CloseArchive(archive);
        capture.ExpectWhat({u"More items than the list holds.\n"});
    }
}
