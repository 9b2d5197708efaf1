#include "Game/Galaxy/GalaxyGenerator.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/PlanetUpgrade.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "GalaxyScenarioTestSupport.h"
#include "Support/MiniGalaxy.h"
#include "Support/ReportCapture.h"
#include "Support/TestGalaxy.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    namespace
    {
        std::u16string GenScenarioNameOf(IPlayer& player) { return player.GetScenarioName().Get(); }

        int GenOwnerOf(const Entity& entity) { return IPlayerOwned::GetEntityPlayerOwnerIndex(&entity); }

        int GenStageOf(Entity& planet, PlanetUpgradePathType::Enum path)
        {
            return planet.GetIPlanetPtr()->GetPlanetUpgrade()->GetPath(path).GetCurrentStage();
        }

        // The names of the two ends of every lane, "A-B", in list order.
        std::vector<std::u16string> GenLaneNames(TestWorld& world)
        {
            std::vector<std::u16string> names;
            for (Entity* entity : world.Entities())
            {
                const IPlanetConnection* lane = entity->GetIPlanetConnectionPtr();
                if (lane != nullptr)
                {
                    names.push_back(std::u16string(lane->GetEndPointA()->GetINamePtr()->GetName().Get()) + u"-" +
                                    lane->GetEndPointB()->GetINamePtr()->GetName().Get());
                }
            }
            return names;
        }
    }

    // Without random starts the k-th Human or AI slot takes the scenario's
    // k-th normal player, whatever closed slots lie between; its race and
    // starting resources come from that player; a closed slot gets a player
    // without a scenario player.
    TEST(GalaxyGenerator, SlotsTakeTheScenarioPlayersInOrderAcrossClosedSlots)
    {
        ReportCapture capture;
        MiniGalaxy mini;
        mini.players.GetSlot(0).status = PlayerSetupSlotStatus::Closed;
        mini.players.GetSlot(2) = mini.players.GetSlot(1);
        mini.players.GetSlot(1).status = PlayerSetupSlotStatus::Human;
        mini.players.GetSlot(1).actualRace = EntityDefName(u"RaceC");
        mini.players.GetSlot(2).teamIndex = 2;
        ASSERT_TRUE(mini.Start());
        EXPECT_EQ(u"", GenScenarioNameOf(mini.Player(0)));
        EXPECT_EQ(u"PlayerOne", GenScenarioNameOf(mini.Player(1)));
        EXPECT_EQ(u"PlayerTwo", GenScenarioNameOf(mini.Player(2)));
        EXPECT_EQ(u"RaceA", std::u16string(mini.Player(1).GetEntity()->GetDef()->name.GetText()));
        EXPECT_FLOAT_EQ(1000.0f, mini.Player(1).GetResourceAmount(Resource::Credits));
        EXPECT_FLOAT_EQ(200.0f, mini.Player(1).GetResourceAmount(Resource::Metal));
        EXPECT_FLOAT_EQ(100.0f, mini.Player(1).GetResourceAmount(Resource::Crystal));
        EXPECT_FLOAT_EQ(0.0f, mini.Player(0).GetResourceAmount(Resource::Credits));
        // Ten normal players and the militia, which is the first npc.
        ASSERT_EQ(11, mini.World().playerSystem.GetAllPlayersCount());
        EXPECT_EQ(u"Militia", GenScenarioNameOf(mini.Player(10)));
        for (int i = 0; i < 11; ++i)
        {
            EXPECT_EQ(11, mini.Player(i).GetPlayerInfoCount()) << i;
            EXPECT_EQ(11, mini.Player(i).GetSensorInfo().Size()) << i;
        }
        capture.ExpectNone();
    }

    // A scenario with fewer normal players than Human and AI slots: the slot
    // left over gets none (no design name, no resources), reported once.
    TEST(GalaxyGenerator, ASlotBeyondTheScenariosPlayersGetsNoneReportedOnce)
    {
        ReportCapture capture;
        MiniGalaxy mini;
        for (int i = 2; i < 4; ++i)
        {
            mini.players.GetSlot(i).status = PlayerSetupSlotStatus::AI;
            mini.players.GetSlot(i).actualRace = EntityDefName(u"RaceC");
        }
        ASSERT_TRUE(mini.Start());
        EXPECT_EQ(u"PlayerTwo", GenScenarioNameOf(mini.Player(1)));
        EXPECT_EQ(u"", GenScenarioNameOf(mini.Player(2)));
        EXPECT_EQ(u"", GenScenarioNameOf(mini.Player(3)));
        EXPECT_FLOAT_EQ(0.0f, mini.Player(3).GetResourceAmount(Resource::Credits));
        capture.Expect({u"GalaxyGenerator: the scenario has fewer players than the setup; player 2 and any later one "
                        u"left over start without a scenario player.\n"});
    }

    // With random starts a setup team of two takes the scenario team of two
    // and a lone slot the lone scenario player: one draw per setup team with
    // members, one per member placed.
    TEST(GalaxyGenerator, RandomStartsMatchTeamsBySizeAndCountTheirDraws)
    {
        GalaxyScenario scenario;
        const struct
        {
            const char16_t* name;
            int team;
        } scenarioPlayers[] = {{u"Solo", 4}, {u"PairA", 7}, {u"PairB", 7}};
        for (const auto& made : scenarioPlayers)
        {
            GalaxyScenarioPlayer& player = scenario.players.AddNew();
            player.nameInfo.designName = made.name;
            player.teamIndex = made.team;
            player.isNormalPlayer = true;
        }
        PlayerSetup setup;
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            setup.GetSlot(i).status = PlayerSetupSlotStatus::Closed;
        }
        const struct
        {
            int slot;
            int team;
        } slots[] = {{0, 2}, {3, 2}, {5, 6}};
        for (const auto& slot : slots)
        {
            setup.GetSlot(slot.slot).status = PlayerSetupSlotStatus::AI;
            setup.GetSlot(slot.slot).teamIndex = slot.team;
        }
        for (int seed = 1; seed <= 8; ++seed)
        {
            RandomStream stream;
            stream.Seed(seed);
            const RandomStream before = stream;
            const GalaxyGenerator::PlayerMapping mapping = GalaxyGenerator::CreatePlayerMappings(scenario, setup, stream);
            EXPECT_EQ(5, DrawsBetween(before, stream)) << seed;
            ASSERT_NE(nullptr, mapping[0]);
            ASSERT_NE(nullptr, mapping[3]);
            ASSERT_NE(nullptr, mapping[5]);
            EXPECT_EQ(u"Solo", std::u16string(mapping[5]->nameInfo.designName.Get())) << seed;
            const std::u16string pair = std::u16string(mapping[0]->nameInfo.designName.Get()) + u"+" +
                                        mapping[3]->nameInfo.designName.Get();
            EXPECT_TRUE(pair == u"PairA+PairB" || pair == u"PairB+PairA") << seed;
            for (int i : {1, 2, 4, 6, 7, 8, 9})
            {
                EXPECT_EQ(nullptr, mapping[i]) << i;
            }
        }
    }

    // Owners: a scenario player's planet is colonised at once (the militia's
    // too); an owner that is no scenario player leaves it unowned. A home
    // planet takes the six home levels and a full population; another owned
    // planet its own start levels; quick start takes the quick levels.
    TEST(GalaxyGenerator, PlanetsTakeTheirOwnersAndStartLevels)
    {
        for (const bool quick : {false, true})
        {
            ReportCapture capture;
            MiniGalaxy mini;
            mini.scenario.stars[0].planets[1].owner = u"Nobody";
            mini.setup.gameOptions.useQuickStart = quick;
            ASSERT_TRUE(mini.Start());
            Entity& home = mini.Planet(u"West0");
            EXPECT_EQ(0, GenOwnerOf(home));
            EXPECT_EQ(-1, GenOwnerOf(mini.Planet(u"West1")));
            EXPECT_EQ(-1, GenOwnerOf(mini.Planet(u"West2")));
            EXPECT_EQ(1, GenOwnerOf(mini.Planet(u"East0")));
            EXPECT_EQ(10, GenOwnerOf(mini.Planet(u"East1")));
            const int homeLevel = quick ? 3 : 2;
            for (int path = 0; path < PlanetUpgradePathType::EnumSize; ++path)
            {
                const auto type = PlanetUpgradePathType::Enum(path);
                // The artifact path has three stages.
                const int expected = type == PlanetUpgradePathType::ArtifactLevel ? 2 : homeLevel;
                EXPECT_EQ(expected, GenStageOf(home, type)) << quick << " path " << path;
            }
            const IPlanet& homePlanet = *home.GetIPlanetPtr();
            EXPECT_FLOAT_EQ(homePlanet.GetMaxPopulation(), homePlanet.GetPopulation()) << quick;
            EXPECT_EQ(quick ? 2 : 1, GenStageOf(mini.Planet(u"East1"), PlanetUpgradePathType::Population)) << quick;
            EXPECT_EQ(0, GenStageOf(mini.Planet(u"East1"), PlanetUpgradePathType::Home)) << quick;
            EXPECT_EQ(0, GenStageOf(mini.Planet(u"West1"), PlanetUpgradePathType::Population)) << quick;
            capture.ExpectNone();
        }
    }

    // A planet has its mesh, and the size that comes with it, as it is
    // made, as a loaded one has: a planet that got it only from a load
    // would make a loaded game part from the one that was never saved.
    TEST(GalaxyGenerator, APlanetIsMadeWithItsMeshAndSize)
    {
        ReportCapture capture;
        MiniGalaxy mini;
        mini.meshes.Add("MiniPlanetMesh", {}, 8.0f);
        mini.planetTypes[0]->planetDef.meshInfos[0].meshName = u"MiniPlanetMesh";
        ASSERT_TRUE(mini.Start());
        for (const char16_t* name : {u"West0", u"East0"})
        {
            Entity& terran = mini.Planet(name);
            ASSERT_NE(nullptr, terran.GetIMeshPtr()->GetMesh());
            EXPECT_FLOAT_EQ(1.5f * 8.0f, terran.GetISpatialPtr()->GetRadius());
        }
        // A type without a mesh keeps the variant's radius.
        EXPECT_EQ(nullptr, mini.Planet(u"West1").GetIMeshPtr()->GetMesh());
        EXPECT_FLOAT_EQ(1.5f * 5.0f, mini.Planet(u"West1").GetISpatialPtr()->GetRadius());
        capture.ExpectNone();
    }

    // A star whose probability is 0 is not made and draws nothing: the
    // galaxy ends with the stream where it would without the record. One
    // of probability 1 is made.
    TEST(GalaxyGenerator, AStarOfProbabilityZeroIsNotMadeAndDrawsNothing)
    {
        ReportCapture capture;
        int32_t seedWithout = 0;
        {
            MiniGalaxy mini;
            mini.scenario.stars.Erase(mini.scenario.stars.End() - 1);
            ASSERT_TRUE(mini.Start());
            seedWithout = g_Core.GetDeterministicRandomStream().GetSeed();
        }
        {
            MiniGalaxy mini;
            mini.scenario.stars[1].spawnProbability = 0.0f;
            ASSERT_TRUE(mini.Start());
            EXPECT_EQ(1, mini.World().GetStarEntities()->Size());
            EXPECT_EQ(3, mini.World().GetPlanetEntities()->Size());
            EXPECT_EQ(seedWithout, g_Core.GetDeterministicRandomStream().GetSeed());
        }
        {
            MiniGalaxy mini;
            mini.scenario.stars[1].spawnProbability = 1.0f;
            mini.scenario.stars[1].planets[2].spawnProbability = 0.0f;
            ASSERT_TRUE(mini.Start());
            EXPECT_EQ(2, mini.World().GetStarEntities()->Size());
            EXPECT_EQ(5, mini.World().GetPlanetEntities()->Size());
        }
        capture.ExpectNone();
    }

    // Each star's lanes are its records' (the one to a planet that did not
    // spawn is left out), then a lane to every star made before it.
    TEST(GalaxyGenerator, AThirdStarGetsLanesToTheFirstTwo)
    {
        ReportCapture capture;
        MiniGalaxy mini;
        GalaxyScenarioStar third = mini.scenario.stars[0];
        third.nameInfo.designName = u"StarNorth";
        third.nameInfo.inGameName = u"StarNorth";
        third.pos = Point(500, 200);
        third.planets.Clear();
        third.connections.Clear();
        mini.scenario.stars.Add(third);
        mini.scenario.stars[0].planets[2].spawnProbability = 0.0f;
        ASSERT_TRUE(mini.Start());
        const std::vector<std::u16string> expected = {
            u"StarWest-West0",  u"West0-West1",       u"StarEast-East0",     u"East0-East1",
            u"East1-East2",     u"StarEast-StarWest", u"StarNorth-StarWest", u"StarNorth-StarEast"};
        EXPECT_EQ(expected, GenLaneNames(mini.World()));
        Entity* north = nullptr;
        for (Entity* star : *mini.World().GetStarEntities())
        {
            north = std::u16string(star->GetINamePtr()->GetName().Get()) == u"StarNorth" ? star : north;
        }
        ASSERT_NE(nullptr, north);
        EXPECT_EQ(2, north->GetIOrbitBodyPtr()->GetPhaseLaneConnections().Size());
        capture.ExpectNone();
    }

    // Slots of one team (any status) start allied in the five basic types
    // and not in the pacts; other players do not.
    TEST(GalaxyGenerator, SlotsOfOneTeamStartAllied)
    {
        ReportCapture capture;
        MiniGalaxy mini;
        mini.players.GetSlot(1).teamIndex = 0;
        mini.players.GetSlot(7).teamIndex = 0;
        ASSERT_TRUE(mini.Start());
        for (AllianceType::Enum type : {AllianceType::Trade, AllianceType::ExternalVision, AllianceType::InternalVision,
                                        AllianceType::CeaseFire, AllianceType::PeaceTreaty})
        {
            EXPECT_TRUE(mini.Player(0).HasAllianceFlag(1, type)) << type;
            EXPECT_TRUE(mini.Player(1).HasAllianceFlag(0, type)) << type;
            EXPECT_TRUE(mini.Player(7).HasAllianceFlag(0, type)) << type;
            EXPECT_FALSE(mini.Player(0).HasAllianceFlag(2, type)) << type;
        }
        EXPECT_FALSE(mini.Player(0).HasAllianceFlag(1, AllianceType::Enum(AllianceType::PeaceTreaty + 1)));
        // Each pair's offers and acceptances are logged, five types each way.
        const std::vector<std::u16string> texts = capture.TakeTexts();
        EXPECT_EQ(3u * 10u, texts.size());
        for (const std::u16string& text : texts)
        {
            EXPECT_EQ(0u, text.find(u"DIPLOMACY: Player ")) << Narrow(text);
        }
    }

    // The computer plays the AI slots (its units too) and steers every npc's
    // units; an AI slot of a race with computer names takes one, in the
    // player and in both copies of the setup.
    TEST(GalaxyGenerator, ComputerPlayersGetTheirFlagsAndNames)
    {
        ReportCapture capture;
        MiniGalaxy mini;
        ASSERT_TRUE(mini.Start());
        EXPECT_FALSE(mini.Player(0).IsPlayerAIControlActive());
        EXPECT_FALSE(mini.Player(0).IsUnitAIControlActive());
        EXPECT_TRUE(mini.Player(1).IsPlayerAIControlActive());
        EXPECT_TRUE(mini.Player(1).IsUnitAIControlActive());
        EXPECT_FALSE(mini.Player(10).IsPlayerAIControlActive());
        EXPECT_TRUE(mini.Player(10).IsUnitAIControlActive());
        const std::u16string name = mini.Player(1).GetName().Get();
        EXPECT_TRUE(name == u"Admiral Ash" || name == u"Admiral Birch") << Narrow(name);
        EXPECT_EQ(name, std::u16string(mini.World().playerSystem.GetPlayerSetup().GetSlot(1).name.Get()));
        EXPECT_EQ(name, std::u16string(mini.World().playerSystem.GetSavedPlayerSetup().GetSlot(1).name.Get()));
        EXPECT_EQ(u"Host", std::u16string(mini.Player(0).GetName().Get()));
        capture.ExpectNone();
    }

    // An npc whose race is not known is skipped with a report; the others
    // take their indices from 10 on, a raider and an insurgent their flags.
    TEST(GalaxyGenerator, AnNpcOfAnUnknownRaceIsSkippedAndIndicesStartAtTen)
    {
        ReportCapture capture;
        MiniGalaxy mini;
        const struct
        {
            const char16_t* name;
            const char16_t* race;
            bool isRaider;
            bool isInsurgent;
        } npcs[] = {{u"Ghost", u"RaceZ", false, false}, {u"Raiders", u"RaceC", true, false},
                    {u"Rebels", u"RaceC", false, true}};
        for (const auto& npc : npcs)
        {
            GalaxyScenarioPlayer& player = mini.scenario.players.AddNew();
            player.nameInfo.designName = npc.name;
            player.nameInfo.inGameName = npc.name;
            player.overrideRaceName = npc.race;
            player.isRaidingPlayer = npc.isRaider;
            player.isInsurgentPlayer = npc.isInsurgent;
        }
        ASSERT_TRUE(mini.Start());
        capture.Expect({u"Failed to create NPC player! RaceName not found.\n\nDesign Name: Ghost\nRace Name: RaceZ\n"});
        ASSERT_EQ(13, mini.World().playerSystem.GetAllPlayersCount());
        EXPECT_EQ(u"Raiders", GenScenarioNameOf(mini.Player(10)));
        EXPECT_TRUE(mini.Player(10).IsPirateRaider());
        EXPECT_EQ(u"Rebels", GenScenarioNameOf(mini.Player(11)));
        EXPECT_TRUE(mini.Player(11).IsRebel());
        EXPECT_EQ(u"Militia", GenScenarioNameOf(mini.Player(12)));
        EXPECT_EQ(mini.World().playerSystem.GetPiratePlayer(), mini.Player(10).GetEntity());
        capture.ExpectNone();
    }

    // A scenario that cannot be had stops the generator before it makes
    // anything; the galaxy's own start-up then leaves it not started.
    TEST(GalaxyGenerator, AScenarioThatCannotBeHadBuildsNothing)
    {
        ReportCapture capture;
        {
            MiniGalaxy mini;
            mini.setup.scenarioFileName = u"Missing";
            EXPECT_FALSE(mini.Start());
            EXPECT_EQ(0, mini.World().playerSystem.GetAllPlayersCount());
            EXPECT_TRUE(mini.World().Entities().empty());
            const std::vector<std::u16string> texts = capture.TakeTexts();
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(u"GalaxyGenerator: the scenario 'Missing' cannot be loaded; no galaxy is built.\n", texts.back());
        }
        {
            MiniGalaxy mini;
            mini.setup.scenarioFileLocation = GalaxyScenarioFileLocation::Invalid;
            EXPECT_FALSE(mini.Start());
            EXPECT_TRUE(mini.World().Entities().empty());
            capture.Expect({u"galaxySetup.scenarioFileLocation != GalaxyScenarioFileLocation::Invalid",
                            u"GalaxyGenerator: the scenario 'Mini' cannot be loaded; no galaxy is built.\n"});
        }
        {
            // The galaxy's game installs no scenario definitions here.
            TestGalaxy galaxy(false);
            GalaxySetup setup;
            setup.useRandomScenario = true;
            galaxy.Startup(setup);
            EXPECT_FALSE(galaxy.IsStartedUp());
            EXPECT_EQ(0, galaxy.GetNextEntityID());
            EXPECT_TRUE(galaxy.GetGalaxySetup().useRandomScenario);
            capture.Expect({u"GalaxyGenerator: no scenario definitions are loaded; no galaxy is built.\n",
                            u"The galaxy was not started: it has no scenario to be built from.\n"});
        }
    }
}
