// The explore routine on the game's own classes: a scout of real engines and
// a race's drive, real planets joined by lanes, the galaxy's route finder and
// the order and motion passes at the galaxy's pace. A scout sent to explore
// from its well leaves it and reaches the planet it knows only by a lane.
// While it flies out to its jump point its route's first legs lie in its own
// well; the routine judges the move by where the route ends and lets it run.

#include "Engine/Math/Vector3.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/EntityOrbitBody.h"
#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"

#include "Support/PointMeshFolder.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestRoutes.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"
#include "Support/UnitRecords.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        constexpr float EXIT_RADIUS = 3000.0f;
        constexpr float LANE = 20000.0f;
        // 30 degrees.
        constexpr float JUMP_ANGLE = 0.5235988f;

        // A home planet at the origin, explored, and a planet east of it
        // that the player knows only by the lane between them.
        class ExploreRoutine : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                RecordDefinitions& records = game.Records();
                records.Register<Planet, PlanetDef>(EntityType::Planet);
                records.Register<Frigate, FrigateDef>(EntityType::Frigate);
                meshes.Add("HullA", {}, 40.0f);
                PlanetDef& planet = records.Add<PlanetDef>(EntityType::Planet, u"PlanetA");
                planet.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
                planet.orbitBodyDef.hyperspaceExitRadius = EXIT_RADIUS;
                planet.orbitBodyDef.moveAreaRadius = 2.0f * EXIT_RADIUS;
                const UnitRecordFrigate scouts[] = {{u"FrigateScout", FrigateRoleType::Scout}};
                PlayerDef* races[] = {&game.Race()};
                AddUnitRecords(records, scouts, {}, UnitRecordCosts{}, races,
                               [](FrigateDef& frigate, FrigateRoleType::Enum) {
                                   // A hull with a size, so the ship's steering can arrive.
                                   MeshNameInfo<10>& mesh = frigate.changeMeshDef.meshNameInfos.AddEmpty();
                                   mesh.meshName = u"HullA";
                                   mesh.criteriaType = MeshLevelSourceType::None;
                               });
                GiveQuickDrive(game.Race().playerDef.hyperspaceData, 5000.0f);
                // A drive that charges as long as a game's: a move pushed
                // again while it charges starts the charge again.
                game.Race().playerDef.hyperspaceData.baseHyperspaceChargeUpTime = 4.0f;
                game.Start(1);
                capture.TakeAll();

                TestWorld& world = game.World();
                world.localPlayerIndex = 0;
                world.constants.jumpAngle = JUMP_ANGLE;
                home = MakePlanet(Vector3());
                east = MakePlanet(Vector3(LANE, 0.0f, 0.0f));
                AddExploredRoute(world, 0, {home, east});
                east->GetPlayerOrbitBodyInfo(0)->SetExplored(false);
                capture.ExpectNone();
            }

            void TearDown() override { capture.TakeAll(); }

            Planet* MakePlanet(const Vector3& at)
            {
                TestWorld& world = game.World();
                Planet* planet = &world.Create<Planet>(u"PlanetA");
                planet->GetModifiableBasis().m_Position = GalaxyPosition() + at;
                EntityList players;
                players.PushBack(world.GetPlayer(0));
                planet->GetAllPlayerOrbitBodyInfo()->Init(players);
                world.planetConnections.PushBack(planet);
                return planet;
            }

            // At the galaxy's pace: orders every tick, the ships' physics
            // every tenth with a step of 0.1 s.
            void Tick()
            {
                TestWorld& world = game.World();
                world.OrderStep(0.01f);
                if (world.GetTickCount() % 10 == 0)
                {
                    world.MotionStep(0.1f, world.GetTickCount() % 50 == 0);
                }
                world.Tick();
            }

            PointMeshFolder meshes;
            TestStringTable strings{std::vector<std::pair<std::string, std::string>>{
                {"IDS_GAMEMESSAGE_PLAYERFLEETARRIVED", "Fleet at %s"}}};
            ReportCapture capture;
            TestPlayerGame game;
            Planet* home = nullptr;
            Planet* east = nullptr;
        };
    }

    // From the far side of its well the scout crosses it, jumps and reaches
    // the planet: well within the minute its way out and jump take.
    TEST_F(ExploreRoutine, AScoutLeavesItsWellAndReachesThePlanetItKnowsOnlyByALane)
    {
        Entity* made = IShipBuilder::CreateShip(EntityDefName(u"FrigateScout"), 0, *home, nullptr, true);
        Frigate* scout = dynamic_cast<Frigate*>(made);
        ASSERT_NE(nullptr, scout);
        // West of its planet, facing away from the east: the way out crosses the well.
        scout->GetModifiableBasis().m_Position = home->GetPosition() + Vector3(-EXIT_RADIUS, 0.0f, 0.0f);
        scout->GetModifiableBasis().m_Orientation =
            Matrix33::CreateOrientation(Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
        scout->GetIOrderPtr()->PushExploreOrder();

        bool jumped = false;
        bool arrived = false;
        const double start = g_TimeSystem.GetGameSeconds();
        while (!arrived && g_TimeSystem.GetGameSeconds() - start < 90.0)
        {
            Tick();
            jumped = jumped || scout->GetHyperspaceState() == HyperspaceState::Hyperspace;
            arrived = GetEntityOrbitBody(scout) == east && scout->GetHyperspaceState() == HyperspaceState::None;
        }
        EXPECT_TRUE(jumped) << "the scout never jumped";
        EXPECT_TRUE(arrived) << "after " << g_TimeSystem.GetGameSeconds() - start << " s";
        EXPECT_LT(g_TimeSystem.GetGameSeconds() - start, 60.0);
    }
}
