// A capital ship ordered to another gravity well flies out of its own well,
// turns and jumps, on the game's own classes: real planets on one line and
// one off it, a capital ship with or without a hull of its own size (a ship
// without one steers with no arrival distance), the galaxy's route finder,
// and the order and motion passes at the galaxy's pace. Whatever side of its
// well the ship stands on and wherever its destination lies, it leaves the
// well by reaching its exit point, never by the fail-safe that ends a stuck
// exit 30 seconds after the ship came near it.

#include "Engine/Math/Math.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/EntityOrbitBody.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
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

#include <cmath>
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

        // How the ship left its well: when its exit segment ended, where it
        // was and whether the fail-safe had come due.
        struct Departure
        {
            bool jumped = false;
            bool exitEnded = false;
            bool beyondAtExit = false;
            bool failSafeDue = false;
            float distanceAtExit = 0.0f;
            double seconds = 0.0;
        };

        // Planets at the origin (centre), west and east of it on one line and
        // north of it, each a well of exit radius 3000 joined to the centre
        // by a lane the player knows.
        class LeavingAGravityWell : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                RecordDefinitions& records = game.Records();
                records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
                records.Register<Planet, PlanetDef>(EntityType::Planet);
                meshes.Add("HullA", {}, 40.0f);
                PlanetDef& planet = records.Add<PlanetDef>(EntityType::Planet, u"PlanetA");
                planet.planetDef.meshInfos[0].nullMeshRadius = 5.0f;
                planet.orbitBodyDef.hyperspaceExitRadius = EXIT_RADIUS;
                planet.orbitBodyDef.moveAreaRadius = 2.0f * EXIT_RADIUS;
                AddCapitalShip(u"CapitalPoint", false);
                AddCapitalShip(u"CapitalHull", true);
                GiveQuickDrive(game.Race().playerDef.hyperspaceData, 5000.0f);
                game.Start(1);
                capture.TakeAll();

                TestWorld& world = game.World();
                world.localPlayerIndex = 0;
                world.constants.jumpAngle = JUMP_ANGLE;
                centre = MakePlanet(Vector3());
                west = MakePlanet(Vector3(-LANE, 0.0f, 0.0f));
                east = MakePlanet(Vector3(LANE, 0.0f, 0.0f));
                north = MakePlanet(Vector3(0.0f, 0.0f, LANE));
                AddExploredRoute(world, 0, {west, centre, east});
                AddExploredRoute(world, 0, {centre, north});
                capture.ExpectNone();
            }

            void TearDown() override { capture.TakeAll(); }

            void AddCapitalShip(const char16_t* name, bool withHull)
            {
                CapitalShipDef& capital = game.Records().Add<CapitalShipDef>(EntityType::CapitalShip, name);
                capital.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
                capital.capitalShipDef.MaxAntiMatter = ExperienceLevelFloatTable(0.0f, 0.0f);
                GiveUnitEngines(capital.shipPhysicsDef, 500.0f);
                if (withHull)
                {
                    MeshNameInfo<10>& mesh = capital.changeMeshDef.meshNameInfos.AddEmpty();
                    mesh.meshName = u"HullA";
                    mesh.criteriaType = MeshLevelSourceType::None;
                }
            }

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

            // A ship of the definition standing in the centre well at the
            // bearing (radians from east towards north) and distance, facing
            // away from the well as a ship that just arrived there would.
            CapitalShip& ShipAt(const char16_t* definition, float bearing, float distance)
            {
                Entity* made = IShipBuilder::CreateShip(EntityDefName(definition), 0, *centre, nullptr, true);
                CapitalShip* ship = dynamic_cast<CapitalShip*>(made);
                if (ship == nullptr)
                {
                    throw std::logic_error("no capital ship");
                }
                const Vector3 out(std::cos(bearing), 0.0f, std::sin(bearing));
                ship->GetModifiableBasis().m_Position = centre->GetPosition() + out * distance;
                ship->GetModifiableBasis().m_Orientation = Matrix33::CreateOrientation(out, Vector3(0.0f, 1.0f, 0.0f));
                return *ship;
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

            // Orders the ship to the destination and runs the game's tick
            // until the ship has jumped or the seconds ran out.
            Departure Leave(CapitalShip& ship, Entity& destination, double seconds)
            {
                const Entity* well = GetEntityOrbitBody(&ship);
                const double start = g_TimeSystem.GetGameSeconds();
                ship.PushMoveToleranceOrder(&destination, ship.GetArrivalDistance(&destination), 0);
                Departure departure;
                while (!departure.jumped && g_TimeSystem.GetGameSeconds() - start < seconds)
                {
                    Tick();
                    departure.jumped = ship.GetHyperspaceState() == HyperspaceState::Hyperspace;
                    // The exit is over once the ship turns to charge or its
                    // drive is on (both may follow it within one tick).
                    const IMove::MoveSegment* front = ship.GetFirstMoveSegment();
                    const bool exitOver =
                        (front != nullptr && (front->m_rotateToCharge || front->m_hyperspaceToPosition)) ||
                        ship.GetHyperspaceState() != HyperspaceState::None;
                    if (exitOver && !departure.exitEnded && well != nullptr)
                    {
                        departure.exitEnded = true;
                        departure.beyondAtExit = ship.IsBeyondExitRadius(*well);
                        departure.distanceAtExit =
                            ISpatial::PositionOf(well).GetVectorTo(ship.GetPosition()).GetLength();
                        departure.failSafeDue = ship.IsFailSafeTimerStarted() &&
                                                g_TimeSystem.GetGameSeconds() - double(ship.GetFailSafeStartTime()) >
                                                    IMove::FAIL_SAFE_SECONDS;
                    }
                }
                departure.seconds = g_TimeSystem.GetGameSeconds() - start;
                return departure;
            }

            // The ship's jump is over and it stands in the well.
            bool ArriveAt(CapitalShip& ship, const Entity& well, double seconds)
            {
                const double start = g_TimeSystem.GetGameSeconds();
                while (g_TimeSystem.GetGameSeconds() - start < seconds)
                {
                    Tick();
                    if (GetEntityOrbitBody(&ship) == &well && ship.GetHyperspaceState() == HyperspaceState::None &&
                        ship.GetCurrentOrderType() == Order::NONE)
                    {
                        return true;
                    }
                }
                return false;
            }

            PointMeshFolder meshes;
            TestStringTable strings{std::vector<std::pair<std::string, std::string>>{
                {"IDS_GAMEMESSAGE_PLAYERFLEETARRIVED", "Fleet at %s"}}};
            ReportCapture capture;
            TestPlayerGame game;
            Planet* centre = nullptr;
            Planet* west = nullptr;
            Planet* east = nullptr;
            Planet* north = nullptr;
        };

        enum class Way
        {
            West,
            East,
            North
        };

        struct LeaveCase
        {
            const char* name;
            const char16_t* definition;
            float bearing;
            float distance;
            Way destination;
        };

        const LeaveCase LEAVE_CASES[] = {
            // Arrived from the west, ordered on due east: across the well to
            // the edge of the cone.
            {"no hull, from the west, due east", u"CapitalPoint", MathConst::Pi, EXIT_RADIUS, Way::East},
            {"hull, from the west, due east", u"CapitalHull", MathConst::Pi, EXIT_RADIUS, Way::East},
            // Back the way it came: the ship already stands on the line.
            {"no hull, from the west, due west", u"CapitalPoint", MathConst::Pi, EXIT_RADIUS, Way::West},
            {"hull, from the west, due west", u"CapitalHull", MathConst::Pi, EXIT_RADIUS, Way::West},
            {"no hull, from the west, north", u"CapitalPoint", MathConst::Pi, EXIT_RADIUS, Way::North},
            {"hull, from the west, north", u"CapitalHull", MathConst::Pi, EXIT_RADIUS, Way::North},
            {"no hull, from the east, due east", u"CapitalPoint", 0.0f, EXIT_RADIUS, Way::East},
            {"no hull, from the south, due east", u"CapitalPoint", -0.5f * MathConst::Pi, EXIT_RADIUS, Way::East},
            {"no hull, from the north, due west", u"CapitalPoint", 0.5f * MathConst::Pi, EXIT_RADIUS, Way::West},
            // Exactly on the edge of the cone, on the exit radius.
            {"no hull, on the cone's edge, due east", u"CapitalPoint", JUMP_ANGLE, EXIT_RADIUS, Way::East},
            {"hull, on the cone's edge, due east", u"CapitalHull", JUMP_ANGLE, EXIT_RADIUS, Way::East},
            // Near the planet, behind it.
            {"no hull, close in on the west, due east", u"CapitalPoint", MathConst::Pi, 500.0f, Way::East},
        };
    }

    // The longest way out crosses the whole well: about 32 s at the
    // steering's braking, which the fail-safe's 30 s must not cut short.
    TEST_F(LeavingAGravityWell, AShipLeavesByItsExitPointFromEverySideTowardsEveryDestination)
    {
        auto destination = [this](Way way) -> Entity&
        {
            return way == Way::West ? *west : way == Way::East ? *east : *north;
        };
        for (const LeaveCase& c : LEAVE_CASES)
        {
            SCOPED_TRACE(c.name);
            CapitalShip& ship = ShipAt(c.definition, c.bearing, c.distance);
            game.World().FlushCreatedEntities();
            const Departure departure = Leave(ship, destination(c.destination), 60.0);
            EXPECT_TRUE(departure.jumped) << "after " << departure.seconds << " s";
            ASSERT_TRUE(departure.exitEnded);
            EXPECT_TRUE(departure.beyondAtExit) << departure.distanceAtExit << " from the centre";
            EXPECT_FALSE(departure.failSafeDue) << "after " << departure.seconds << " s";
            capture.ExpectNone();
        }
    }

    // Three planets on one line: the ship jumps from the west into the
    // centre well, arrives on its west side, and is sent on due east.
    TEST_F(LeavingAGravityWell, AShipThatArrivedFromTheWestJumpsOnDueEast)
    {
        for (const char16_t* definition : {u"CapitalPoint", u"CapitalHull"})
        {
            SCOPED_TRACE(definition == std::u16string(u"CapitalPoint") ? "no hull" : "hull");
            Entity* made = IShipBuilder::CreateShip(EntityDefName(definition), 0, *west, nullptr, true);
            CapitalShip* ship = dynamic_cast<CapitalShip*>(made);
            ASSERT_NE(nullptr, ship);
            game.World().FlushCreatedEntities();
            ship->PushMoveToleranceOrder(centre, ship->GetArrivalDistance(centre), 0);
            ASSERT_TRUE(ArriveAt(*ship, *centre, 90.0));
            const Vector3 arrival = centre->GetPosition().GetVectorTo(ship->GetPosition());
            EXPECT_LT(arrival.x, -0.8f * EXIT_RADIUS) << "on the west side";

            const Departure departure = Leave(*ship, *east, 60.0);
            EXPECT_TRUE(departure.jumped) << "after " << departure.seconds << " s";
            ASSERT_TRUE(departure.exitEnded);
            EXPECT_TRUE(departure.beyondAtExit) << departure.distanceAtExit << " from the centre";
            EXPECT_FALSE(departure.failSafeDue) << "after " << departure.seconds << " s";
            EXPECT_TRUE(ArriveAt(*ship, *east, 90.0));
            capture.ExpectNone();
        }
    }
}
