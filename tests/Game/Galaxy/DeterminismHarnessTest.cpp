// The lockstep properties on the harness's scenes: two runs agree tick by
// tick, a run saved, loaded and gone on with agrees with the whole run, and
// what a load gives saves to the same bytes.

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstantsSystem.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/DamageInfo.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/Market.h"
#include "Game/Galaxy/MarketDef.h"
#include "Game/Galaxy/PirateRaidDef.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Space/GalaxyPosition.h"

#include "Support/ConstantsDataFolder.h"
#include "Support/DeterminismHarness.h"
#include "Support/EndOfGameIgnoredSwitches.h"
#include "Support/ReportCapture.h"
#include "Support/SanitizerBuild.h"
#include "Support/TestConstants.h"
#include "Support/TestGalaxy.h"
#include "Support/TestGalaxyRecords.h"
#include "Support/TestGameOptions.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Long in an optimised build; short under the sanitizers and in debug builds.
#if defined(NDEBUG)
        constexpr int DETERMINISM_TICKS = UNDER_SANITIZERS ? 300 : 20000;
#else
        constexpr int DETERMINISM_TICKS = 300;
#endif

        RandomStream& SkirmishDraws() { return g_Core.GetDeterministicRandomStream(); }

        GalaxyPosition SkirmishPosition()
        {
            const float x = SkirmishDraws().RandomFloat(-2000.0f, 2000.0f);
            const float z = SkirmishDraws().RandomFloat(-2000.0f, 2000.0f);
            return GalaxyPosition(0, 0, 0, Vector3(x, 0.0f, z));
        }

        // Two players researching, a star and two planets, frigates of both
        // players. Before the ticks: hits on random frigates (deaths follow),
        // a buff, a jump out and in again, moves, new frigates, and the dead
        // released now and then.
        class SkirmishScene final : public DeterminismScene
        {
        public:
            // The local viewer's player (-1 for none), which no simulated
            // state may depend on.
            explicit SkirmishScene(int activePlayer = -1) : m_ActivePlayer(activePlayer) {}

            void Build(TestGalaxy& galaxy) override
            {
                TestGalaxyRecords::AddPlayers(galaxy, 2);
                if (m_ActivePlayer != -1)
                {
                    // The choice is announced; not the scene's business.
                    ReportCapture announcement;
                    galaxy.GetPlayerSystem()->SetActivePlayerIndex(m_ActivePlayer);
                    announcement.TakeAll();
                }
                Entity& star = TestGalaxyRecords::Place(galaxy, u"StarA", SkirmishPosition());
                Entity& first = TestGalaxyRecords::Place(galaxy, u"PlanetA", SkirmishPosition());
                Entity& second = TestGalaxyRecords::Place(galaxy, u"PlanetA", SkirmishPosition());
                for (int i = 0; i < 8; ++i)
                {
                    AddFrigate(galaxy, i % 2);
                }
                galaxy.FlushCreatedEntities();
                // Every planet lies in a star's system, as the generator's do:
                // the computer players' sensor summary counts ships by star.
                for (Entity* planet : {&first, &second})
                {
                    planet->GetIChildPtr()->SetParent(&star);
                }
            }

            void Act(TestGalaxy& galaxy, int tick) override
            {
                const std::vector<Entity*> frigates = Listed(galaxy, EntityType::Frigate);
                const std::vector<Entity*> planets = Listed(galaxy, EntityType::Planet);
                if (tick % 7 == 3 && !frigates.empty())
                {
                    Entity& target = *frigates[size_t(SkirmishDraws().RandomIndex(int(frigates.size())))];
                    if (IDamage* damage = target.GetIDamagePtr(); !damage->IsDead())
                    {
                        damage->ApplyDamage(nullptr, SkirmishDraws().RandomFloat(5.0f, 30.0f), true, false, DamageInfo());
                    }
                }
                if (tick % 40 == 20)
                {
                    AddFrigate(galaxy, (tick / 40) % 2);
                }
                if (tick % 90 == 25 && !frigates.empty())
                {
                    frigates.front()->GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"BuffA"), nullptr, nullptr,
                                                                         nullptr, nullptr, 0, 0.0f, 0.0f);
                }
                // A dead frigate waits for its release and takes no orders.
                if (tick % 60 == 11 && frigates.size() > 2 && !IDamage::IsEntityDead(frigates[2]))
                {
                    frigates[2]->GetIOrderPtr()->PushMoveArbitraryOrder(Vector3(100.0f, 0.0f, 0.0f), planets.front(), 0);
                }
                Jump(galaxy, tick, frigates, planets);
                if (tick % 50 == 49)
                {
                    for (Entity* dead : Listed(galaxy.GetSystems()->damage.GetDeadEntities()))
                    {
                        galaxy.ReleaseEntity(*dead);
                    }
                }
            }

        private:
            static void AddFrigate(TestGalaxy& galaxy, int owner)
            {
                TestGalaxyRecords::PlaceFrigate(galaxy, owner, SkirmishPosition());
            }

            // The last living frigate jumps towards the last planet and
            // drops out there 80 ticks later.
            static void Jump(TestGalaxy& galaxy, int tick, const std::vector<Entity*>& frigates,
                             const std::vector<Entity*>& planets)
            {
                const EntityList& travelling = galaxy.GetSystems()->orbit.GetShipsInHyperspace();
                if (tick % 100 == 30 && travelling.IsEmpty())
                {
                    for (auto i = frigates.rbegin(); i != frigates.rend(); ++i)
                    {
                        if (!(*i)->GetIDamagePtr()->IsDead())
                        {
                            galaxy.AddShipInHyperspace(**i, planets.back());
                            break;
                        }
                    }
                }
                if (tick % 100 == 10 && !travelling.IsEmpty())
                {
                    galaxy.RemoveShipInHyperspace(*Listed(travelling).front(), *planets.back());
                }
                // The jump is scripted, not flown: its move segment, which
                // the sensors read the destination from, is put back each
                // tick the ship's moves have finished it.
                for (Entity* ship : travelling)
                {
                    IMove* move = ship->GetIMovePtr();
                    if (move->GetHyperspaceMoveSegment() == nullptr)
                    {
                        move->PushHyperspaceToPosition(planets.back(), nullptr, false, false);
                    }
                }
            }

            static std::vector<Entity*> Listed(const EntityList& list) { return {list.begin(), list.end()}; }
            static std::vector<Entity*> Listed(TestGalaxy& galaxy, EntityType::Enum type)
            {
                return Listed(*galaxy.GetEntityListOfType(type));
            }

            int m_ActivePlayer;
        };
    }

    namespace
    {
        // Two runs agree; saved mid-way through the slow steps' intervals,
        // and late, in both forms, a loaded run agrees with the whole run
        // and saves the bytes it loaded.
        void ExpectLockstep(DeterminismScene& scene)
        {
            DeterminismHarness harness(scene, 7, DETERMINISM_TICKS);
            const DeterminismTrace whole = harness.Run();
            ASSERT_EQ(size_t(DETERMINISM_TICKS), whole.checkSums.size());
            // The scene changes its state: a harness that sums nothing proves nothing.
            EXPECT_NE(whole.checkSums.front(), whole.checkSums.back());
            EXPECT_TRUE(whole == harness.Run());
            for (const int saveTick : {57, DETERMINISM_TICKS * 2 / 3 + 1})
            {
                for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
                {
                    SCOPED_TRACE(std::to_string(saveTick) + (form == ArchiveForm::Text ? " text" : " binary"));
                    bool resaved = false;
                    const DeterminismTrace reloaded = harness.RunWithReload(saveTick, form, resaved);
                    EXPECT_TRUE(resaved);
                    ASSERT_EQ(whole.checkSums.size(), reloaded.checkSums.size());
                    for (size_t tick = 0; tick < whole.checkSums.size(); ++tick)
                    {
                        ASSERT_EQ(whole.checkSums[tick], reloaded.checkSums[tick]) << "tick " << tick;
                        ASSERT_EQ(whole.dumps[tick], reloaded.dumps[tick]) << "tick " << tick;
                    }
                }
            }
        }

        // Three players with stocks trade at the market every few ticks and
        // park and take back metal and crystal at drawn prices; the
        // thresholds are low and the legs short, so booms, crashes and many
        // legs fall within the run.
        class MarketScene final : public DeterminismScene
        {
        public:
            MarketScene()
            {
                m_Def.sellPrice = 10.0f;
                m_Def.buyPrice = 20.0f;
                m_Def.priceIncreaseAtMaxShift = 30.0f;
                m_Def.minTimeForMarketChange = 0.1f;
                m_Def.maxTimeForMarketChange = 0.4f;
                m_Def.minTimeToCrashOrBoom = 0.05f;
                m_Def.maxTimeToCrashOrBoom = 0.1f;
                m_Def.minLengthOfCrashOrBoom = 0.3f;
                m_Def.maxLengthOfCrashOrBoom = 0.8f;
                m_Def.normalMarketMinShift = 0.3f;
                m_Def.normalMarketMaxShift = 0.7f;
                m_Def.boomThresholdPerPlayer = 20.0f;
                m_Def.crashThresholdPerPlayer = -20.0f;
                m_Def.boomMinShift = 0.8f;
                m_Def.crashMaxShift = 0.2f;
                m_Def.netChangeForCrash = -0.05f;
                m_Def.netChangeForBoom = 0.05f;
                m_Options.constants.marketDef = &m_Def;
            }

            void Prepare(TestGalaxy& galaxy) override
            {
                galaxy.SetGameOptions(&m_Options);
                galaxy.SetDebugSwitches(&m_Switches);
                // The slots taking part, which the market's thresholds count,
                // are not saved until the galaxy setup's row holds them (E4).
                PlayerSetup setup;
                for (int i = 0; i < 3; ++i)
                {
                    setup.GetSlot(i).status = PlayerSetupSlotStatus::AI;
                }
                galaxy.GetPlayerSystem()->SetPlayerSetup(setup);
            }

            void Build(TestGalaxy& galaxy) override
            {
                TestGalaxyRecords::AddPlayers(galaxy, 3);
                for (int i = 0; i < 3; ++i)
                {
                    IPlayer& player = Trader(galaxy, i);
                    player.AddResourceAmount(Resource::Credits, 5000.0f, ResourceChangeContext::Invalid);
                    player.AddResourceAmount(Resource::Metal, 300.0f, ResourceChangeContext::Invalid);
                    player.AddResourceAmount(Resource::Crystal, 300.0f, ResourceChangeContext::Invalid);
                }
                galaxy.FlushCreatedEntities();
            }

            void Act(TestGalaxy& galaxy, int tick) override
            {
                Market& market = *galaxy.GetMarket();
                const int trader = tick % 3;
                const Resource::Enum resource = (tick / 3) % 2 == 0 ? Resource::Metal : Resource::Crystal;
                PlayerMarketBucket& bucket = Trader(galaxy, trader).GetMarketBucket();
                if (tick % 5 == 1)
                {
                    market.BuyResource(trader, resource, SkirmishDraws().RandomFloat(0.0f, 40.0f));
                }
                if (tick % 7 == 2)
                {
                    market.SellResource(trader, resource, SkirmishDraws().RandomFloat(0.0f, 40.0f));
                }
                if (tick % 11 == 3)
                {
                    bucket.ChangeBucketAmount(resource, SkirmishDraws().RandomFloat(-10.0f, 20.0f), tick % 2 == 0);
                }
                if (tick % 13 == 4)
                {
                    bucket.ChangeBucketPricePerc(resource, SkirmishDraws().RandomFloat(-0.4f, 0.4f));
                }
            }

        private:
            static IPlayer& Trader(TestGalaxy& galaxy, int index)
            {
                return *galaxy.GetPlayerSystem()->GetNormalPlayer(index)->GetIPlayerPtr();
            }

            MarketDef m_Def;
            TestGameOptions m_Options;
            // The traders hold no planet, and a defeated player may not trade.
            EndOfGameIgnoredSwitches m_Switches;
        };

        // The game's setup, which tells who is in the game (the neutral game
        // has none: no player would be, and no raid would find a target).
        class SetupGame final : public GalaxyGame
        {
        public:
            const PlayerSetup* GetPlayerSetup() const override { return &setup; }

            PlayerSetup setup;
        };

        // Ten players in the game and the pirates (player 10, researching),
        // players 0 to 2 and the pirates each holding a planet at full
        // health. Player 0 has a bounty on its head from the start and
        // bounties change later (each change asks for a new target). Every
        // warning is overdue at the raid step that gives it and its raid
        // leaves in the same step: the first, at tick 0, buys the pirates
        // research and sends a fleet from the pirates' planet against player
        // 0's, so pirate ships fly before tick 50, when player 0 pays for a
        // quest on the pirates' own planet, whose fleet leaves from there.
        class PirateScene final : public DeterminismScene
        {
        public:
            PirateScene()
            {
                // Room for the dearer frigate at least: every fleet has a ship.
                m_Def.minSupply = 3.0f;
                m_Def.maxSupply = 6.0f;
                m_Def.strengthPerOwnedPlanet = 0.2f;
                m_Def.strengthPerBounty = 0.01f;
                m_Def.firstWarningTime = -0.5f;
                m_Def.normalWarningTime = 0.5f;
                m_Def.minSendRaidTime = -0.6f;
                m_Def.maxSendRaidTime = -0.2f;
                m_Def.pirateQuestCooldownTime = 1.5f;
                m_Def.maxNumUpgradesPerRaid = 1;
                for (int i = 0; i < PirateRaidDef::LEVEL_COUNT; ++i)
                {
                    m_Def.raidStrengthThreshold[i] = 0.25f * float(i);
                    m_Def.raidCost[i] = 10 * (i + 1);
                    for (const char16_t* type : {u"FrigateB", u"FrigateC"})
                    {
                        SpawnShipsRandomEntity& entry = m_Def.pirateRaidComposition[i].randomShips.AddEmpty();
                        entry.type = EntityDefName(type);
                        entry.weight = 1;
                    }
                }
                m_Options.constants.pirateRaidDef = &m_Def;
                for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
                {
                    m_Game.setup.GetSlot(i).status = PlayerSetupSlotStatus::AI;
                }
            }

            void Prepare(TestGalaxy& galaxy) override
            {
                galaxy.SetGameOptions(&m_Options);
                galaxy.SetDebugSwitches(&m_Switches);
                galaxy.SetGame(&m_Game);
            }

            void Build(TestGalaxy& galaxy) override
            {
                TestGalaxyRecords::AddPlayers(galaxy, PlayerSystem::NORMAL_PLAYER_COUNT, 1);
                IPlayer& pirate = Player(galaxy, PIRATE_INDEX);
                pirate.SetPirateRaider(true);
                pirate.CreateResearchSubjects();
                pirate.AddResourceAmount(Resource::Credits, 100.0f, ResourceChangeContext::Invalid);
                // The planets lie in one star system, as the computer players'
                // sensor summary counts ships by star.
                Entity& star = TestGalaxyRecords::Place(galaxy, u"StarA", SkirmishPosition());
                std::vector<Entity*> planets;
                for (int i = 0; i < 4; ++i)
                {
                    planets.push_back(&TestGalaxyRecords::Place(galaxy, u"PlanetA", SkirmishPosition()));
                }
                galaxy.FlushCreatedEntities();
                for (int i = 0; i < 4; ++i)
                {
                    planets[size_t(i)]->GetIChildPtr()->SetParent(&star);
                    planets[size_t(i)]->GetIPlayerOwnedPtr()->SetPlayerIndex(i < 3 ? i : PIRATE_INDEX, 0);
                    // Owned from the start, as the generator's planets are
                    // loyal and whole: with no allegiance or no health their
                    // owners lose them at once.
                    IPlanet& planet = *planets[size_t(i)]->GetIPlanetPtr();
                    planet.AdjustAllegiance(planet.GetMaxAllegiance());
                    planet.AdjustHealth(planet.GetMaxHealth() - planet.GetHealth());
                }
                Player(galaxy, 1).ChangeBountyOnPlayer(0, 10.0f, false);
                // The pirates' planet leads to the players' planets in a row:
                // every target is in reach of a raid.
                for (size_t i : {3, 0, 1})
                {
                    TestGalaxyRecords::AddExploredLane(galaxy, *planets[i], *planets[i == 3 ? 0 : i + 1], {0, 1, 2});
                }
                galaxy.FlushCreatedEntities();
                // The game installs its constants before start-up; here they
                // came after it, so the raids start again.
                galaxy.GetSystems()->pirateRaids.Start();
            }

            void Act(TestGalaxy& galaxy, int tick) override
            {
                if (tick % 40 == 3)
                {
                    const int placer = (tick / 40) % 3;
                    Player(galaxy, placer).ChangeBountyOnPlayer((placer + 1) % 3, SkirmishDraws().RandomFloat(0.0f, 20.0f),
                                                                false);
                }
                if (tick == 49)
                {
                    EXPECT_GT(PirateShipCount(galaxy), 0) << "no raid before the quest";
                }
                if (tick == 50)
                {
                    Entity* piratePlanet = *Player(galaxy, PIRATE_INDEX).GetOwnedPlanets().begin();
                    galaxy.GetPirateRaidSystem()->StartPirateQuest(0, piratePlanet, 1000.0f);
                }
            }

        private:
            static constexpr int PIRATE_INDEX = PlayerSystem::NORMAL_PLAYER_COUNT;

            static IPlayer& Player(TestGalaxy& galaxy, int index)
            {
                return *galaxy.GetPlayerSystem()->GetAnyPlayer(index)->GetIPlayerPtr();
            }

            static int PirateShipCount(TestGalaxy& galaxy)
            {
                int count = 0;
                for (const Entity* ship : *galaxy.GetEntityListOfType(EntityType::Frigate))
                {
                    count += IPlayerOwned::GetEntityPlayerOwnerIndex(ship) == PIRATE_INDEX ? 1 : 0;
                }
                return count;
            }

            PirateRaidDef m_Def;
            TestGameOptions m_Options;
            // Seven of the players hold no planet.
            EndOfGameIgnoredSwitches m_Switches;
            SetupGame m_Game;
        };
    }

    TEST(DeterminismHarness, TheSkirmishHoldsLockstepAcrossRunsAndLoads)
    {
        ReportCapture capture;
        TestGalaxyRecords records;
        // Neither player holds a planet: the end-of-game rules defeat both at
        // the first tick and post the defeats to the chat.
        TestStringTable strings{{{"IDS_GALAXYSKIRMISH_PLAYERHASBEENDEFEATED", "%s has been defeated"}}};
        SkirmishScene scene;
        ExpectLockstep(scene);
        // Stars and planets without their meshes say so as they register;
        // nothing else may be reported.
        TestGalaxyRecords::TakeMeshReports(capture);
    }

    // The skirmish on the constants the game reads from its file (the
    // hand-written full one): culture, allegiance, damage tables, speeds and
    // the rest at work hold lockstep too.
    TEST(DeterminismHarness, TheSkirmishHoldsLockstepOnTheConstantsFile)
    {
        ReportCapture capture;
        TestGalaxyRecords records;
        TestStringTable strings{{{"IDS_GALAXYSKIRMISH_PLAYERHASBEENDEFEATED", "%s has been defeated"}}};
        SkirmishScene scene;
        const DeterminismTrace neutral = DeterminismHarness(scene, 7, DETERMINISM_TICKS).Run();
        ConstantsDataFolder data(ConstantsDataFolder::ReadFixture());
        g_GameplayConstantsSystem.StartUp();
        ExpectLockstep(scene);
        EXPECT_NE(neutral.checkSums, DeterminismHarness(scene, 7, DETERMINISM_TICKS).Run().checkSums)
            << "the constants are at work";
        g_GameplayConstantsSystem.ShutDown();
        TestGalaxyRecords::TakeMeshReports(capture);
    }

    // What the local viewer sees is never simulated: runs that differ only
    // in the local player give the same checksums and dumps at every tick.
    TEST(DeterminismHarness, TheLocalPlayerChangesNoChecksum)
    {
        ReportCapture capture;
        TestGalaxyRecords records;
        TestStringTable strings{{{"IDS_GALAXYSKIRMISH_PLAYERHASBEENDEFEATED", "%s has been defeated"}}};
        SkirmishScene noViewer;
        const DeterminismTrace unseen = DeterminismHarness(noViewer, 7, 300).Run();
        for (const int local : {0, 1})
        {
            SkirmishScene viewer(local);
            const DeterminismTrace seen = DeterminismHarness(viewer, 7, 300).Run();
            ASSERT_EQ(unseen.checkSums.size(), seen.checkSums.size());
            for (size_t tick = 0; tick < seen.checkSums.size(); ++tick)
            {
                ASSERT_EQ(unseen.checkSums[tick], seen.checkSums[tick]) << local << " tick " << tick;
                ASSERT_EQ(unseen.dumps[tick], seen.dumps[tick]) << local << " tick " << tick;
            }
        }
        TestGalaxyRecords::TakeMeshReports(capture);
    }

    // Trades, buckets, booms and crashes: the market's rows, its checksum
    // terms and the players' stocks hold lockstep too.
    TEST(DeterminismHarness, TradesAtTheMarketHoldLockstepAcrossRunsAndLoads)
    {
        ReportCapture capture;
        TestGalaxyRecords records;
        MarketScene scene;
        ExpectLockstep(scene);
        TestGalaxyRecords::TakeMeshReports(capture);
    }

    // Warnings, raids with their research purchases and fleets, and a paid
    // quest: the raids' row, their checksum term and the pirates' research
    // and fleets hold lockstep too.
    TEST(DeterminismHarness, PirateRaidsAndQuestsHoldLockstepAcrossRunsAndLoads)
    {
        ReportCapture capture;
        TestGalaxyRecords records;
        PirateScene scene;
        ExpectLockstep(scene);
        TestGalaxyRecords::TakeMeshReports(capture);
    }
}
