// The pirate raids on real normal players: the countdowns, the warning and
// the launch with its events, statistic, fleet and mission, the choice of
// target by bounty, the strength and its levels, the quest costs, the
// quests themselves and what a peer may not ask, the research the pirates
// buy, and the saved state with its checksum.
//
// The pirate player is the test player (it records its raid missions)
// unless a scene needs its research, when it is a real player of the race.

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameEvent.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Player.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Entity/Types/ResearchSubject.h"
#include "Game/Entity/Types/ResearchSubjectDef.h"
#include "Game/Galaxy/PirateFleetStrength.h"
#include "Game/Galaxy/PirateRaidDef.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerStats.h"
#include "Game/Player/PlayerSystem.h"

#include "Support/RecordDefinitions.h"
#include "Support/ReportCapture.h"
#include "Support/TestCultureStep.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // A warning 10 s after the start, the raid 5 to 8 s after it, the
        // next warning 30 s after a raid; a quest cools down for 20 s. The
        // levels start at strength 0, 0.2, 0.4, 0.6 and 0.8 and cost 100,
        // 200, 400, 800 and 1600. A planet of the players adds 0.1, a credit
        // of bounty 0.001. The fleets are empty unless a test fills them.
        PirateRaidDef MakePirateRaidDef()
        {
            PirateRaidDef def;
            def.minSupply = 2.0f;
            def.maxSupply = 12.0f;
            def.strengthPerOwnedPlanet = 0.1f;
            def.strengthPerBounty = 0.001f;
            def.firstWarningTime = 10.0f;
            def.normalWarningTime = 30.0f;
            def.minSendRaidTime = 5.0f;
            def.maxSendRaidTime = 8.0f;
            def.pirateQuestCooldownTime = 20.0f;
            def.maxNumUpgradesPerRaid = 1;
            def.juicyPlanetModuleThreshold = 2;
            for (int i = 0; i < PirateRaidDef::LEVEL_COUNT; ++i)
            {
                def.raidStrengthThreshold[i] = 0.2f * float(i);
                def.raidCost[i] = 100 << i;
            }
            return def;
        }

        void SetPirateTestTime(double seconds)
        {
            ReportCapture announcement;
            g_TimeSystem.SetGameTime(int(std::lround(seconds * 100.0)), seconds);
            announcement.TakeAll();
        }

        // Normal players 0 to count - 1 of RaceA in AI slots (the others of
        // the ten in no slot), named "P<i>", and the pirate player of index
        // 10; the raids' texts; raids of the galaxy's kind that the world
        // answers, started at game time 0.
        class PirateGame
        {
        public:
            explicit PirateGame(int playerCount, bool isRealPirate = false)
                : m_Strings({{"IDS_GAMEMESSAGE_PIRATERAIDIMMINENT", "Pirates!"},
                             {"IDS_GAMEMESSAGE_PIRATERAIDIMMINENT_DETAILS", "They go for %s."},
                             {"IDS_GAMEMESSAGE_PIRATERAIDIMMINENT_DETAILS_ACTIVEPLAYER", "They go for you, %s."},
                             {"IDS_GAMEMESSAGE_PIRATERAIDLAUNCHED", "Raid!"},
                             // A text that asks for a number gets no name.
                             {"IDS_GAMEMESSAGE_PIRATERAIDLAUNCHED_DETAILS", "Raid on %d"},
                             {"IDS_GAMEMESSAGE_PIRATERAIDLAUNCHED_DETAILS_ACTIVEPLAYER", "Raid on you"},
                             {"IDS_GAMEMESSAGE_PLAYERPIRATEQUESTCOMPLETED", "Done."}})
                , m_PlayerCount(playerCount)
            {
                m_Records.Register<Kvar::Player, PlayerDef>(EntityType::Player);
                m_Records.Register<ResearchSubject, ResearchSubjectDef>(EntityType::ResearchSubject);
                race = &m_Records.Add<PlayerDef>(EntityType::Player, u"RaceA");
                m_IsRealPirate = isRealPirate;
            }
            ~PirateGame()
            {
                if (world != nullptr)
                {
                    world->pirateRaids = nullptr;
                    world->constants.pirateRaidDef = nullptr;
                }
                // The world's entities go before their definitions.
                world.reset();
            }

            // Before Start: a subject of the race, costing credits only.
            void AddSubject(const char16_t* name, ResearchField::Enum field, float credits, int maxLevels = 3)
            {
                IResearchSubjectDefinition& def =
                    m_Records.Add<ResearchSubjectDef>(EntityType::ResearchSubject, name).researchSubjectDef;
                def.researchField = field;
                def.maxNumResearchLevels = maxLevels;
                def.baseUpgradeTime = 10.0f;
                def.baseCost = Price(credits, 50.0f, 50.0f);
                def.nameStringID = name;
                race->playerDef.entities.researchInfo.names.Add(EntityDefName(name));
            }

            // Before Start: a frigate of the supply, for the fleets.
            void AddFrigate(const char16_t* name, float supply)
            {
                m_Records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                FrigateDef& frigate = m_Records.Add<FrigateDef>(EntityType::Frigate, name);
                frigate.frigateDef.MaxHullPoints.SetValue(0, 100.0f);
                frigate.frigateDef.slotCount = supply;
                frigate.maxAntiMatter = 50.0f;
                frigate.antiMatterRestoreRate = 1.0f;
            }

            void Start()
            {
                m_Records.Load();
                world = std::make_unique<TestWorld>();
                for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
                {
                    if (i < m_PlayerCount)
                    {
                        world->playerSetup.GetSlot(i).status = PlayerSetupSlotStatus::AI;
                    }
                    world->playerSystem.CreateNormalPlayer(i, u"RaceA");
                }
                if (m_IsRealPirate)
                {
                    Entity* npc = world->Create(u"RaceA");
                    npc->GetIPlayerPtr()->SetIndex(PIRATE_INDEX);
                    npc->GetIPlayerPtr()->SetPirateRaider(true);
                    world->playerSystem.AddNpcPlayer(*npc);
                }
                else
                {
                    auto pirate = std::make_unique<TestPlayer>(PIRATE_INDEX);
                    pirate->isPirateRaider = true;
                    testPirate = pirate.get();
                    world->playerSystem.AddNpcPlayer(world->Adopt(std::move(pirate)));
                }
                world->playerSystem.OnPlayersCreated();
                world->playerSystem.SetPlayerSetup(world->playerSetup);
                for (int i = 0; i <= PIRATE_INDEX; ++i)
                {
                    Player(i).SetPlayerCount(PIRATE_INDEX + 1);
                    Player(i).SetName((u"P" + std::u16string(1, char16_t(u'0' + i % 10))).c_str());
                }
                if (m_IsRealPirate)
                {
                    Pirate().CreateResearchSubjects();
                }
                SetPirateTestTime(0.0);
                def = MakePirateRaidDef();
                world->constants.pirateRaidDef = &def;
                raids = std::make_unique<PirateRaidSystem>(world.get());
                world->pirateRaids = raids.get();
                raids->Start();
            }

            IPlayer& Player(int index) { return *world->playerSystem.GetAnyPlayer(index)->GetIPlayerPtr(); }
            IPlayer& Pirate() { return Player(PIRATE_INDEX); }
            int PirateIndex() const { return PIRATE_INDEX; }
            static constexpr int PIRATE_INDEX = PlayerSystem::NORMAL_PLAYER_COUNT;
            TestEntity& Planet(int owner, float x)
            {
                TestEntity& planet = world->Create(TestKind::Planet);
                planet.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(x, 0.0f, 0.0f));
                planet.SetPlayerIndex(owner, 0);
                return planet;
            }
            // Bounty player 0 put on the target.
            void PutBounty(int target, float amount) { Player(0).GetBounty().amountOnPlayers[target] = amount; }
            void UpdateAt(double seconds)
            {
                SetPirateTestTime(seconds);
                raids->Update(1.0f);
            }
            float ChosenAsTarget(int index) { return Player(index).GetMiscStat(PlayerStats::MISC_CHOSEN_AS_PIRATE_TARGET); }

            PlayerDef* race = nullptr;
            PirateRaidDef def;
            std::unique_ptr<TestWorld> world;
            std::unique_ptr<PirateRaidSystem> raids;
            TestPlayer* testPirate = nullptr;

        private:
            TestStringTable m_Strings;
            RecordDefinitions m_Records;
            int m_PlayerCount;
            bool m_IsRealPirate = false;
        };

        std::vector<std::string> PirateEventLines(TestWorld& world)
        {
            std::vector<std::string> lines;
            for (const GameEvent& event : world.GameEvents().events)
            {
                lines.push_back(Platform::ToUtf8(GameEventTypeToString(event.type)) + " " +
                                Platform::ToUtf8(event.contextString.Get()) + " / " +
                                Platform::ToUtf8(event.detailsString.Get()));
            }
            return lines;
        }
    }

    // Pirates switched off in the game options, or without a planet of
    // their own, fall to state 0 at the first update and never warn; state 0
    // is not left when they come back.
    TEST(PirateRaidSystem, InactivePiratesStayInStateZero)
    {
        ReportCapture capture;
        for (const bool optionOff : {true, false})
        {
            SCOPED_TRACE(optionOff);
            PirateGame game(2);
            game.Start();
            game.Planet(0, 0.0f);
            TestEntity& pirateHome = game.Planet(optionOff ? game.PirateIndex() : -1, 100.0f);
            game.world->GetGalaxySetup().gameOptions.arePiratesActive = !optionOff;
            game.PutBounty(1, 50.0f);
            EXPECT_EQ(PirateRaidSystem::STATE_WAITING_FOR_WARNING, game.raids->GetState());
            game.UpdateAt(1.0);
            EXPECT_EQ(PirateRaidSystem::STATE_INACTIVE, game.raids->GetState());
            EXPECT_EQ(nullptr, game.raids->GetCurrentTargetPlayer());
            game.world->GetGalaxySetup().gameOptions.arePiratesActive = true;
            pirateHome.SetPlayerIndex(game.PirateIndex(), 0);
            for (double t : {11.0, 20.0, 60.0})
            {
                game.UpdateAt(t);
            }
            EXPECT_EQ(PirateRaidSystem::STATE_INACTIVE, game.raids->GetState());
            EXPECT_EQ(0.0f, game.raids->GetRemainingWaitingTime());
            EXPECT_TRUE(game.world->GameEvents().events.empty());
        }
        capture.TakeAll();
    }

    // The warning comes at the first update after 10 s with the highest
    // bounty's player as target; the raid within [5, 8) s of it posts its
    // event, counts the target's statistic, sends the fleet from the pirate
    // planet nearest the target's planet in a mission and clears the
    // bounties' pending notices; the next warning is 30 s away.
    TEST(PirateRaidSystem, AWarningThenARaidWithinTheDrawnTime)
    {
        ReportCapture capture;
        PirateGame game(3);
        game.Start();
        game.world->GetGalaxySetup().gameOptions.areTeamsLocked = true;
        TestEntity& target = game.Planet(1, 0.0f);
        TestEntity& near = game.Planet(game.PirateIndex(), 1000.0f);
        TestEntity& far = game.Planet(game.PirateIndex(), 5000.0f);
        AddPlanetConnection(*game.world, target, near);
        AddPlanetConnection(*game.world, near, far);
        game.PutBounty(1, 100.0f);
        game.Player(1).GetBounty().pendingIncrease = 100.0f;
        game.world->FlushCreatedEntities();
        capture.TakeAll();

        EXPECT_FLOAT_EQ(10.0f, game.raids->GetRemainingWaitingTime());
        game.UpdateAt(10.0);
        EXPECT_EQ(PirateRaidSystem::STATE_WAITING_FOR_WARNING, game.raids->GetState());
        RandomStream next(g_Core.GetDeterministicRandomStream());
        game.UpdateAt(11.0);
        ASSERT_EQ(PirateRaidSystem::STATE_RAID_ANNOUNCED, game.raids->GetState());
        EXPECT_EQ(game.Player(1).GetEntity(), game.raids->GetCurrentTargetPlayer());
        // One target among one: no draw; then the raid's moment.
        const float raidAt = 11.0f + next.RandomFloat(5.0f, 8.0f);
        EXPECT_FLOAT_EQ(raidAt, game.raids->GetFinishWaitingTime());
        EXPECT_GE(raidAt, 16.0f);
        EXPECT_LT(raidAt, 19.0f);
        EXPECT_EQ(std::vector<std::string>{"PirateRaidImminent Pirates! / They go for P1."},
                  PirateEventLines(*game.world));
        EXPECT_EQ(0.0f, game.raids->GetRemainingWaitingTime());

        const double launchAt = std::floor(raidAt) + 1.0;
        game.UpdateAt(launchAt - 1.0);
        EXPECT_EQ(PirateRaidSystem::STATE_RAID_ANNOUNCED, game.raids->GetState());
        TestEntity& missionEntity = game.world->Create(0u);
        game.testPirate->raidMission = &missionEntity;
        game.testPirate->raidMissionTargets[missionEntity.GetEntityID()] = 1;
        game.UpdateAt(launchAt);
        EXPECT_EQ(PirateRaidSystem::STATE_WAITING_FOR_WARNING, game.raids->GetState());
        EXPECT_EQ(nullptr, game.raids->GetCurrentTargetPlayer());
        EXPECT_FLOAT_EQ(float(launchAt) + 30.0f, game.raids->GetFinishWaitingTime());
        EXPECT_FLOAT_EQ(30.0f, game.raids->GetTotalWaitingTime());
        EXPECT_EQ((std::vector<std::string>{"PirateRaidImminent Pirates! / They go for P1.", "PirateRaidLaunched Raid! / Raid on %d"}),
                  PirateEventLines(*game.world));
        EXPECT_EQ(1.0f, game.ChosenAsTarget(1));
        EXPECT_EQ(0.0f, game.Player(1).GetBounty().pendingIncrease);
        EXPECT_EQ(std::vector<std::string>{"raid " + std::to_string(target.GetEntityID()) + " " +
                                           std::to_string(near.GetEntityID()) + " 0 -1"},
                  game.testPirate->raidMissions);
        EXPECT_EQ(1, game.raids->GetCurrentRaidMissions().Size());
        EXPECT_TRUE(game.raids->IsPlayerRaidTarget(1));
        EXPECT_FALSE(game.raids->IsPlayerRaidTarget(0));
        capture.ExpectNone();

        // A released mission leaves the list.
        game.raids->OnEntityReleased(missionEntity);
        EXPECT_EQ(0, game.raids->GetCurrentRaidMissions().Size());
        game.raids->CheckReleased();
        capture.ExpectNone();
    }

    // The developer's shortcut ends the current wait: the next update
    // warns, and ended again, the next one launches the raid.
    TEST(PirateRaidSystem, EndingTheWaitMovesOnAtTheNextUpdate)
    {
        ReportCapture capture;
        PirateGame game(3);
        game.Start();
        game.world->GetGalaxySetup().gameOptions.areTeamsLocked = true;
        TestEntity& target = game.Planet(1, 0.0f);
        TestEntity& near = game.Planet(game.PirateIndex(), 1000.0f);
        AddPlanetConnection(*game.world, target, near);
        game.PutBounty(1, 100.0f);
        game.world->FlushCreatedEntities();
        capture.TakeAll();

        game.UpdateAt(1.0);
        EXPECT_EQ(PirateRaidSystem::STATE_WAITING_FOR_WARNING, game.raids->GetState());
        game.raids->SetRemainingWaitingTime(0.0f);
        EXPECT_EQ(0.0f, game.raids->GetRemainingWaitingTime());
        game.UpdateAt(2.0);
        ASSERT_EQ(PirateRaidSystem::STATE_RAID_ANNOUNCED, game.raids->GetState());

        game.raids->SetRemainingWaitingTime(0.0f);
        TestEntity& missionEntity = game.world->Create(0u);
        game.testPirate->raidMission = &missionEntity;
        game.testPirate->raidMissionTargets[missionEntity.GetEntityID()] = 1;
        game.UpdateAt(3.0);
        EXPECT_EQ(PirateRaidSystem::STATE_WAITING_FOR_WARNING, game.raids->GetState());
        EXPECT_EQ(1, game.raids->GetCurrentRaidMissions().Size());
        capture.TakeAll();
        game.raids->OnEntityReleased(missionEntity);
    }

    // Every ship a raid or a quest brings joins the mission's roster, after
    // the mission is made; the ships are the pirates' and jump in at the
    // pirate planet.
    TEST(PirateRaidSystem, TheFleetJoinsTheMissionsRoster)
    {
        for (const bool isQuest : {false, true})
        {
            SCOPED_TRACE(isQuest);
            ReportCapture capture;
            PirateGame game(2);
            game.AddFrigate(u"FrigateA", 1.0f);
            game.Start();
            for (SpawnShips& fleet : game.def.pirateRaidComposition)
            {
                SpawnShipsRequiredEntity& entry = fleet.requiredShips.AddEmpty();
                entry.type = EntityDefName(u"FrigateA");
                entry.minCount = 2;
                entry.maxCount = 2;
            }
            TestEntity& target = game.Planet(1, 0.0f);
            TestEntity& home = game.Planet(game.PirateIndex(), 1000.0f);
            AddPlanetConnection(*game.world, target, home);
            TestEntity& mission = game.world->Create(0u);
            game.testPirate->raidMission = &mission;
            game.PutBounty(1, 100.0f);
            game.world->FlushCreatedEntities();
            capture.TakeAll();

            if (isQuest)
            {
                game.raids->StartPirateQuest(0, &target, 150.0f);
            }
            else
            {
                // The warning at 10 s, the raid before 19 s.
                for (double t : {10.0, 11.0, 19.0})
                {
                    game.UpdateAt(t);
                }
            }
            capture.ExpectNone();
            game.world->FlushCreatedEntities();
            std::vector<std::string> expected{"raid " + std::to_string(target.GetEntityID()) + " " +
                                              std::to_string(home.GetEntityID()) + (isQuest ? " 1 0" : " 0 -1")};
            const EntityList& ships = *game.world->GetEntityListOfType(EntityType::Frigate);
            ASSERT_EQ(2, ships.Size());
            for (const Entity* ship : ships)
            {
                EXPECT_EQ(game.PirateIndex(), IPlayerOwned::GetEntityPlayerOwnerIndex(ship));
                const IOrder::OrderSegment* jump = ship->GetIOrderPtr()->GetLastOrderSegmentWithTarget();
                ASSERT_NE(nullptr, jump);
                EXPECT_EQ(&home, jump->m_target);
                expected.push_back("roster " + std::to_string(mission.GetEntityID()) + " " +
                                   std::to_string(ship->GetEntityID()));
            }
            EXPECT_EQ(expected, game.testPirate->raidMissions);
            capture.ExpectNone();
        }
    }

    // Without a route from a pirate planet to any planet of the target the
    // raid is skipped: no event, no statistic, no mission; the countdown
    // restarts all the same.
    TEST(PirateRaidSystem, NoPlanetPairSkipsTheRaid)
    {
        ReportCapture capture;
        PirateGame game(2);
        game.Start();
        game.Planet(1, 0.0f);
        game.Planet(game.PirateIndex(), 1000.0f);
        game.PutBounty(1, 100.0f);
        capture.TakeAll();
        game.UpdateAt(11.0);
        ASSERT_EQ(PirateRaidSystem::STATE_RAID_ANNOUNCED, game.raids->GetState());
        game.world->GameEvents().events.clear();
        game.UpdateAt(20.0);
        EXPECT_EQ(PirateRaidSystem::STATE_WAITING_FOR_WARNING, game.raids->GetState());
        EXPECT_FLOAT_EQ(50.0f, game.raids->GetFinishWaitingTime());
        EXPECT_TRUE(game.world->GameEvents().events.empty());
        EXPECT_EQ(0.0f, game.ChosenAsTarget(1));
        EXPECT_TRUE(game.testPirate->raidMissions.empty());
        capture.ExpectNone();
    }

    // Bounties 0, 5 and 5 with no target: one of the two with 5, drawn; a
    // target of 5 keeps its place against an equal bounty, and gives it up
    // to a higher one or when it has lost.
    TEST(PirateRaidSystem, TheTargetIsAStrictlyHigherBounty)
    {
        ReportCapture capture;
        std::set<int> chosen;
        for (int seed = 1; seed <= 12; ++seed)
        {
            PirateGame game(3);
            game.Start();
            g_Core.GetDeterministicRandomStream().Seed(seed);
            game.PutBounty(1, 5.0f);
            game.PutBounty(2, 5.0f);
            game.raids->ChooseTarget();
            Entity* first = game.raids->GetCurrentTargetPlayer();
            ASSERT_NE(nullptr, first);
            chosen.insert(first->GetIPlayerPtr()->GetPlayerIndex());
            game.raids->ChooseTarget();
            EXPECT_EQ(first, game.raids->GetCurrentTargetPlayer());
        }
        PirateGame game(3);
        game.Start();
        EXPECT_EQ((std::set<int>{1, 2}), chosen);

        game.PutBounty(1, 5.0f);
        game.raids->ChooseTarget();
        ASSERT_EQ(game.Player(1).GetEntity(), game.raids->GetCurrentTargetPlayer());
        game.PutBounty(2, 6.0f);
        game.raids->ChooseTarget();
        EXPECT_EQ(game.Player(2).GetEntity(), game.raids->GetCurrentTargetPlayer());
        game.Player(2).SetLost(1);
        game.raids->ChooseTarget();
        EXPECT_EQ(game.Player(1).GetEntity(), game.raids->GetCurrentTargetPlayer());
        capture.TakeAll();
    }

    // The strength is counted per normal player in the game and scaled to a
    // sum of at most 1; the level is the last threshold the sum reaches.
    TEST(PirateRaidSystem, StrengthAndItsLevel)
    {
        ReportCapture capture;
        PirateGame game(2);
        game.Start();
        // 3 planets x 0.1 / 2 players = 0.15; 500 bounty x 0.001 / 2 = 0.25.
        game.Planet(0, 0.0f);
        game.Planet(0, 10.0f);
        game.Planet(1, 20.0f);
        game.PutBounty(1, 500.0f);
        Vector3 strength = game.raids->GetRaidStrength();
        EXPECT_FLOAT_EQ(0.15f, strength.x);
        EXPECT_FLOAT_EQ(0.0f, strength.y);
        EXPECT_FLOAT_EQ(0.25f, strength.z);
        EXPECT_EQ(PirateFleetStrength::Strong, game.raids->GetFleetStrengthLevel(strength));
        // Components summing to 3 keep their ratios at a sum of 1.
        // x = 3 planets x 2/3 / 2 players = 1, z = 500 x 0.008 / 2 = 2.
        game.def.strengthPerOwnedPlanet = 2.0f / 3.0f;
        game.def.strengthPerBounty = 0.008f;
        strength = game.raids->GetRaidStrength();
        EXPECT_FLOAT_EQ(1.0f / 3.0f, strength.x);
        EXPECT_FLOAT_EQ(2.0f / 3.0f, strength.z);
        EXPECT_EQ(PirateFleetStrength::Overwhelming, game.raids->GetCurrentFleetStrengthLevel());

        const struct
        {
            float sum;
            int level;
        } cases[] = {{-0.5f, 0}, {0.0f, 0}, {0.39f, 1}, {0.4f, 2}, {0.8f, 4}, {1.0f, 4}};
        game.def.raidStrengthThreshold[0] = 0.1f;
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.level, game.raids->GetFleetStrengthLevel(Vector3(c.sum, 0.0f, 0.0f))) << c.sum;
        }
        capture.ExpectNone();
    }

    // The quest prices, at a current fleet strength level the planets give
    // (14 planets of two players: 0.7, level 3).
    TEST(PirateRaidSystem, TheQuestPrices)
    {
        ReportCapture capture;
        const struct
        {
            int planets;
            float credits;
            int affordable;
            int affordableCost;
        } cases[] = {
            {14, 250.0f, 1, 200}, // between the costs of levels 1 and 2, level 3 current
            {0, 250.0f, 0, 100},  // level 0 current
            {14, 99.0f, -1, 0},   // not even level 0
            {14, 5000.0f, 3, 800},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.planets);
            PirateGame game(2);
            game.Start();
            for (int i = 0; i < c.planets; ++i)
            {
                game.Planet(i % 2, float(i) * 10.0f);
            }
            EXPECT_EQ(c.affordable, game.raids->GetAffordableLevel(c.credits));
            EXPECT_EQ(c.affordableCost, game.raids->GetAffordableRaidCost(c.credits));
        }
        PirateGame game(2);
        game.Start();
        for (int i = 0; i < 14; ++i)
        {
            game.Planet(i % 2, float(i) * 10.0f);
        }
        EXPECT_EQ(100, game.raids->GetMinRaidCost());
        EXPECT_EQ(800, game.raids->GetCurrentRaidCost());
        EXPECT_EQ(0, game.raids->GetRaidCost(-1));
        EXPECT_EQ(0, game.raids->GetRaidCost(5));
        EXPECT_EQ(100, game.raids->GetRaidCostIncrease(0));
        EXPECT_EQ(200, game.raids->GetRaidCostIncrease(2));
        EXPECT_EQ(0, game.raids->GetRaidCostIncrease(-1));
        EXPECT_EQ(400, game.raids->GetNextLevelCost(2));
        EXPECT_EQ(0, game.raids->GetNextLevelCost(3));
        capture.ExpectNone();
    }

    // A paid quest raids the planet from the nearest pirate planet with the
    // affordable level's fleet, marks the player and starts its cooldown,
    // which runs out in the updates; a quest the credits do not pay for,
    // for a planet that is gone or for an index no normal player has,
    // changes nothing (the index with one report).
    TEST(PirateRaidSystem, QuestsAndWhatIsRefused)
    {
        ReportCapture capture;
        PirateGame game(2);
        game.Start();
        TestEntity& target = game.Planet(1, 0.0f);
        TestEntity& home = game.Planet(game.PirateIndex(), 1000.0f);
        TestEntity& unowned = game.Planet(-1, 2000.0f);
        AddPlanetConnection(*game.world, target, home);
        AddPlanetConnection(*game.world, unowned, home);
        game.world->FlushCreatedEntities();
        capture.TakeAll();
        const uint32_t untouched = game.raids->GetCheckSum();

        game.raids->StartPirateQuest(0, &target, 99.0f);
        game.raids->StartPirateQuest(0, nullptr, 1000.0f);
        game.raids->StartPirateQuest(0, game.Player(1).GetEntity(), 1000.0f);
        EXPECT_EQ(untouched, game.raids->GetCheckSum());
        capture.ExpectNone();
        for (const int index : {-1, 10})
        {
            game.raids->StartPirateQuest(index, &target, 1000.0f);
            game.raids->OnPirateQuestFinished(index);
            capture.ExpectWhat({u"playerIndex >= 0 && playerIndex < 10", u"playerIndex >= 0 && playerIndex < 10"});
        }
        EXPECT_EQ(untouched, game.raids->GetCheckSum());

        game.raids->StartPirateQuest(0, &target, 150.0f);
        capture.ExpectNone();
        EXPECT_TRUE(game.raids->GetQuestInfo(0)->isDoingPirateQuest);
        EXPECT_EQ(20.0f, game.raids->GetQuestInfo(0)->pirateQuestTime);
        EXPECT_EQ(1.0f, game.ChosenAsTarget(1));
        EXPECT_EQ("raid " + std::to_string(target.GetEntityID()) + " " + std::to_string(home.GetEntityID()) + " 1 0",
                  game.testPirate->raidMissions.at(0));

        // An unowned planet is raided, and nobody's statistic grows.
        game.raids->StartPirateQuest(1, &unowned, 150.0f);
        capture.ExpectNone();
        EXPECT_TRUE(game.raids->GetQuestInfo(1)->isDoingPirateQuest);
        EXPECT_EQ(1.0f, game.ChosenAsTarget(1));
        EXPECT_EQ(0.0f, game.ChosenAsTarget(0));

        // The local player hears that its quest's mission ended; another's ends quietly.
        game.world->localPlayerIndex = 1;
        game.raids->OnPirateQuestFinished(1);
        EXPECT_FALSE(game.raids->GetQuestInfo(1)->isDoingPirateQuest);
        EXPECT_EQ(std::vector<std::string>{"PlayerQuestCompleted Done. / "}, PirateEventLines(*game.world));
        game.raids->OnPirateQuestFinished(1);
        EXPECT_EQ(1u, game.world->GameEvents().events.size());

        // The cooldown runs out in the updates.
        for (int t = 1; t <= 19; ++t)
        {
            game.UpdateAt(double(t));
        }
        EXPECT_TRUE(game.raids->GetQuestInfo(0)->isDoingPirateQuest);
        game.UpdateAt(20.0);
        EXPECT_FALSE(game.raids->GetQuestInfo(0)->isDoingPirateQuest);
        capture.TakeAll();
    }

    // The pirates buy their first subjects not at their maximum, paying
    // credits alone: one a raid, plus one when five or more are at their
    // maximum; a first candidate they cannot pay for blocks the rest.
    TEST(PirateRaidSystem, PiratesBuyResearchWithCreditsAlone)
    {
        ReportCapture capture;
        const struct
        {
            float credits;
            int maxedSubjects;
            std::vector<int> levels;
        } cases[] = {
            {1000.0f, 0, {1, 0, 0}},
            {1000.0f, 5, {1, 1, 0}},
            {50.0f, 5, {0, 0, 0}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.maxedSubjects);
            PirateGame game(1, true);
            const char16_t* names[] = {u"SubjectA", u"SubjectB", u"SubjectC"};
            game.AddSubject(u"SubjectA", ResearchField::Combat, 100.0f);
            game.AddSubject(u"Pact", ResearchField::PactBonus, 1.0f);
            game.AddSubject(u"SubjectB", ResearchField::Combat, 10.0f);
            game.AddSubject(u"SubjectC", ResearchField::Combat, 10.0f);
            const char16_t* maxed[] = {u"MaxA", u"MaxB", u"MaxC", u"MaxD", u"MaxE"};
            for (int i = 0; i < c.maxedSubjects; ++i)
            {
                game.AddSubject(maxed[i], ResearchField::Combat, 1.0f, 0);
            }
            game.Start();
            IPlayer& pirate = game.Pirate();
            pirate.AddResourceAmount(Resource::Credits, c.credits, ResourceChangeContext::Invalid);
            TestEntity& target = game.Planet(0, 0.0f);
            game.world->FlushCreatedEntities();
            capture.TakeAll();
            game.raids->StartPirateQuest(0, &target, 100.0f);
            float spent = 0.0f;
            for (size_t i = 0; i < c.levels.size(); ++i)
            {
                IResearchSubject& subject = *pirate.GetResearchSubject(EntityDefName(names[i]))->GetIResearchSubjectPtr();
                EXPECT_EQ(c.levels[i], subject.GetResearchedLevel()) << i;
                spent += float(c.levels[i]) * (i == 0 ? 100.0f : 10.0f);
            }
            EXPECT_EQ(0, pirate.GetResearchSubject(EntityDefName(u"Pact"))->GetIResearchSubjectPtr()->GetResearchedLevel());
            EXPECT_FLOAT_EQ(c.credits - spent, pirate.GetResourceAmount(Resource::Credits));
            EXPECT_EQ(0.0f, pirate.GetResourceAmount(Resource::Metal));
            capture.TakeAll();
        }
    }

    // A saved state outside 0 to 2 reads as 1 and more than ten quest
    // records keep ten, each reported; the read goes on. (The saved form's
    // identity is the determinism harness's.)
    TEST(PirateRaidSystem, BadSavedValuesAreMended)
    {
        ReportCapture capture;
        std::string body = "state 7\r\nfinishWaitingTime 3\r\ntotalWaitingTime 4\r\ncurrentTargetPlayer -1\r\n"
                           "currentRaidMissions 0\r\nperPlayerQuestInfoCount 11\r\n";
        for (int i = 0; i < 11; ++i)
        {
            body += "perPlayerQuestInfo\r\n\tisDoingPirateQuest TRUE\r\n\tpirateQuestTime 2\r\n";
        }
        PirateRaidSystem loaded;
        EXPECT_TRUE(ReadTextBody(loaded, body));
        EXPECT_EQ(PirateRaidSystem::STATE_WAITING_FOR_WARNING, loaded.GetState());
        EXPECT_EQ(4.0f, loaded.GetTotalWaitingTime());
        EXPECT_EQ(nullptr, loaded.GetQuestInfo(10));
        ASSERT_NE(nullptr, loaded.GetQuestInfo(9));
        EXPECT_TRUE(loaded.GetQuestInfo(9)->isDoingPirateQuest);
        int mended = 0;
        for (const std::u16string& text : capture.TakeTexts())
        {
            mended += text.find(u"read as 1") != std::u16string::npos ||
                      text.find(u"first ten are kept") != std::u16string::npos;
        }
        EXPECT_EQ(2, mended);
    }

    // The fleet strength levels' names, text keys and colours.
    TEST(PirateRaidSystem, FleetStrengthTable)
    {
        ReportCapture capture;
        EXPECT_EQ(std::u16string(u"Massive"), PirateFleetStrength::ToString(3));
        EXPECT_EQ(std::u16string(u"IDS_PIRATEFLEETSTRENGTH_WEAK"), PirateFleetStrength::GetNameStringID(0));
        EXPECT_EQ(0.65f, PirateFleetStrength::GetColor(PirateFleetStrength::Massive).g);
        EXPECT_EQ(Color(1.0f, 1.0f, 1.0f, 1.0f).GetPacked(), PirateFleetStrength::GetColor(5).GetPacked());
        EXPECT_EQ(nullptr, PirateFleetStrength::GetNameStringID(-1));
        capture.ExpectNone();
        EXPECT_EQ(nullptr, PirateFleetStrength::ToString(5));
        capture.ExpectWhat({u"false"});
    }
}
