// Entry vehicles: launch, the entry states on every 10th tick, the
// atmosphere entry distance, the impact's placement and release, a planet
// that goes away, and the saved state.

#include "Game/Entity/Interfaces/IEntryVehicle.h"

#include "Game/Entity/EntityDefName.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::EntryVehicleTests
{
    namespace
    {
        using namespace Kvar::Test;
        using namespace Kvar::Test::TestKind;

        // The kinds are flags joined in one mask. Move is among them because a launch gives the
        // vehicle move segments, and whether any are left tells the update if the vehicle is still
        // on its way.
        constexpr unsigned VEHICLE = EntryVehicle | Move | ShipPhysics | RigidBody;

        // World shared by these tests: one planet of radius 100 and a launcher, with the vehicle
        // added by MakeVehicle. The references point at entities owned by the world, so they are
        // good only as long as it is, and not after their entity's release has been processed.
        struct VehicleWorld
        {
            // Members are initialised in the order they are declared, not the order written here,
            // so the world has to stay declared above the two references made from it.
            VehicleWorld() : world(1), planet(world.Create(Planet)), launcher(world.Create(Frigate))
            {
                // Without a mesh the atmosphere is 0.75 of the radius deep: 75.
                planet.radius = 100.0f;
                launcher.radius = 1.0f;
            }

            // Puts a vehicle on the x axis, at the given distance from the centre of the planet,
            // which stays at its default position. The vehicle is not launched yet: a test may
            // still change it, for instance its parent, before calling Launch.
            TestEntity& MakeVehicle(float distance)
            {
                TestEntity& vehicle = world.Create(VEHICLE);
                vehicle.radius = 1.0f;
                vehicle.shipPhysicsDefinition.maxAccelerationLinear = 10.0f;
                vehicle.shipPhysicsDefinition.maxSpeedLinear = 100.0f;
                vehicle.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(distance, 0.0f, 0.0f));
                vehicle.SetParent(&planet);
                return vehicle;
            }

            ReportCapture reports;
            TestWorld world;
            TestEntity& planet;
            TestEntity& launcher;
        };

        // In the planet's local space and as long as its radius of 100, so the point lies on the
        // surface.
        const GalaxyPositionOffset SURFACE(GalaxyPositionOffset::LOCAL_SPACE, Vector3(100.0f, 0.0f, 0.0f));

        // Each case launches at tick 3 and tries an update on every tick up to 11. Only tick 10 is
        // a multiple of ten, so it is the one chance for the state to change.
        TEST(EntryVehicleTest, StatesChangeOnlyOnTenthTicks)
        {
            struct Case
            {
                const char* name;
                float distance;
                // The state seen after each update attempt of ticks 3 to 11.
                std::vector<int> states;
            };
            // Seven entries of 0 for ticks 3 to 9, then 1 from tick 10 on. Here 0 is APPROACHING,
            // the state a launch sets, and 1 is IN_ATMOSPHERE.
            const std::vector<int> entersAtTen = {0, 0, 0, 0, 0, 0, 0, 1, 1};
            // 76 is more than the entry distance of 75, so even the check on tick 10 changes
            // nothing. At exactly 75 the vehicle does enter: the limit itself counts as inside.
            const std::vector<int> staysOut = {0, 0, 0, 0, 0, 0, 0, 0, 0};
            // The way is measured between the meshes, which these have none of.
            for (const Case& c : {Case{"launched inside the atmosphere", 50.0f, entersAtTen},
                                  Case{"exactly at its edge", 75.0f, entersAtTen},
                                  Case{"above it", 76.0f, staysOut}})
            {
                SCOPED_TRACE(c.name);
                // A new world for each case starts the tick count again, which the expected lists
                // depend on.
                VehicleWorld w;
                // Moves the clock off tick 0. As 0 is a multiple of ten, a launch there would be
                // checked in its very first update.
                for (int i = 0; i < 3; ++i)
                {
                    w.world.Tick();
                }
                TestEntity& vehicle = w.MakeVehicle(c.distance);
                vehicle.Launch(&w.planet, &w.launcher, SURFACE);
                EXPECT_EQ(vehicle.GetAtmosphereEntryDistance(), 75.0f);
                std::vector<int> states;
                for (int tick = 3; tick <= 11; ++tick)
                {
                    // The update comes before the tick, so the entry stored belongs to the tick in
                    // the loop variable.
                    w.world.EntryVehicleStep();
                    states.push_back(vehicle.GetEntryState());
                    w.world.Tick();
                }
                EXPECT_EQ(states, c.states);
                w.reports.ExpectNone();
            }
        }

        // Follows a vehicle from launch to release. It starts at 60, inside the entry distance of
        // 75, and the world stays on tick 0 until the end, so each EntryVehicleStep falls on a
        // tenth tick and may change the state.
        TEST(EntryVehicleTest, ItLandsOnceItsMoveIsDoneAndIsReleased)
        {
            VehicleWorld w;
            TestEntity& vehicle = w.MakeVehicle(60.0f);
            vehicle.Launch(&w.planet, &w.launcher, SURFACE);
            // The planet lists the vehicle from its launch until its impact, where the list must
            // be empty again.
            EXPECT_EQ(IDs(w.planet.GetIncomingEntryVehicles()), std::vector<int>{vehicle.GetEntityID()});
            // Flying to the impact point: the planet's centre plus the offset.
            ASSERT_TRUE(vehicle.HasMoveSegments());
            EXPECT_EQ(vehicle.IMove::GetFirstMoveSegment()->m_offset, Vector3(100.0f, 0.0f, 0.0f));
            EXPECT_EQ(vehicle.IMove::GetFirstMoveSegment()->m_target, &w.planet);

            w.world.EntryVehicleStep();
            EXPECT_EQ(vehicle.GetEntryState(), IEntryVehicle::IN_ATMOSPHERE);
            // Still on its way.
            w.world.EntryVehicleStep();
            EXPECT_EQ(vehicle.GetEntryState(), IEntryVehicle::IN_ATMOSPHERE);

            // Kept as a number because the reference must not be used once the last Tick has
            // removed the entity.
            const int id = vehicle.GetEntityID();
            // Dropping the segments stands in for the arrival. The update before this one had
            // segments left and kept the state; the next finds none and lands the vehicle.
            vehicle.IMove::Stop();
            w.world.EntryVehicleStep();
            EXPECT_EQ(vehicle.GetEntryState(), IEntryVehicle::NOT_LAUNCHED);
            EXPECT_TRUE(w.planet.GetIncomingEntryVehicles().IsEmpty());
            // Release has two stages: the entity is only marked here and can still be read, and
            // the Tick below takes it out of the world.
            EXPECT_TRUE(w.world.IsEntityBeingReleased(vehicle));
            w.world.Tick();
            EXPECT_EQ(w.world.Find(id), nullptr);
            w.reports.ExpectNone();
        }

        // The vehicle starts at 500, far beyond the entry distance of 75, so its release here
        // comes from the lost target and not from a landing.
        TEST(EntryVehicleTest, AVehicleWhosePlanetIsGoneIsReleasedAtItsNextUpdate)
        {
            VehicleWorld w;
            TestEntity& other = w.world.Create(Planet);
            TestEntity& vehicle = w.MakeVehicle(500.0f);
            // Replaces the parent set by MakeVehicle, so that the planet being released is the
            // vehicle's target but not its parent.
            vehicle.SetParent(&other);
            vehicle.Launch(&w.planet, &w.launcher, SURFACE);
            const int id = vehicle.GetEntityID();
            w.world.ReleaseEntity(w.planet);
            w.world.ProcessReleases();
            // Processing the planet's release already clears the target and the moves, before the
            // vehicle has had an update. The vehicle itself is released only by the update that
            // then finds no target.
            EXPECT_EQ(vehicle.GetTargetEntity(), nullptr);
            EXPECT_FALSE(vehicle.HasMoveSegments());
            w.world.EntryVehicleStep();
            EXPECT_TRUE(w.world.IsEntityBeingReleased(vehicle));
            w.world.Tick();
            EXPECT_EQ(w.world.Find(id), nullptr);
            w.reports.ExpectNone();
        }

        // The placement is given relative to the planet: the offset is the impact offset, and the
        // forward axis is that offset brought to length 1.
        TEST(EntryVehicleTest, TheImpactEffectFacesAlongTheWayFromTheCentreInThePlanetsFrame)
        {
            struct Case
            {
                const char* name;
                Matrix33 planetOrientation;
                Vector3 impactOffset;
                Vector3 expected;
            };
            const Matrix33 turned = Matrix33::CreateOrientation(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
            // A zero offset has no direction to face along. The first case expects (1, 0, 0) in
            // its place, both as offset and as forward axis.
            for (const Case& c : {Case{"at the centre", Matrix33(), Vector3(), Vector3(1.0f, 0.0f, 0.0f)},
                                  Case{"on the surface", Matrix33(), Vector3(0.0f, 0.0f, 100.0f), Vector3(0.0f, 0.0f, 100.0f)},
                                  Case{"on a turned planet", turned, Vector3(0.0f, 100.0f, 0.0f), Vector3(0.0f, 100.0f, 0.0f)}})
            {
                SCOPED_TRACE(c.name);
                VehicleWorld w;
                w.planet.basis.m_Orientation = c.planetOrientation;
                TestEntity& vehicle = w.MakeVehicle(150.0f);
                // A null launcher is accepted: ExpectNone at the end of the case would fail on a
                // report.
                vehicle.Launch(&w.planet, nullptr,
                               GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, c.impactOffset));
                Vector3 offset;
                Matrix33 orientation;
                vehicle.GetImpactEffectPlacement(offset, orientation);
                EXPECT_NEAR(offset.x, c.expected.x, 1e-4f);
                EXPECT_NEAR(offset.y, c.expected.y, 1e-4f);
                EXPECT_NEAR(offset.z, c.expected.z, 1e-4f);
                // One expected vector serves both checks: (0, 0, 100) is the offset, and
                // normalised to (0, 0, 1) it is the forward axis.
                const Vector3 forward = c.expected.GetNormalized();
                EXPECT_NEAR(orientation.GetForward().x, forward.x, 1e-5f);
                EXPECT_NEAR(orientation.GetForward().y, forward.y, 1e-5f);
                EXPECT_NEAR(orientation.GetForward().z, forward.z, 1e-5f);
                w.reports.ExpectNone();
            }
        }

        // Both mistakes are reported and leave the state usable. The texts expected are those of
        // the failed conditions.
        TEST(EntryVehicleTest, MisuseIsReported)
        {
            VehicleWorld w;
            TestEntity& vehicle = w.MakeVehicle(150.0f);
            // Not launched: nothing to update.
            vehicle.IEntryVehicle::Update();
            w.reports.Expect({u"false"});
            vehicle.Launch(&w.planet, nullptr, SURFACE);
            vehicle.Launch(&w.planet, nullptr, SURFACE);
            w.reports.Expect({u"m_pTargetPlanet == NULL"});
            // The second launch must not list the vehicle again, so the planet still has one
            // entry.
            EXPECT_EQ(w.planet.GetIncomingEntryVehicles().Size(), 1);
        }

        TEST(EntryVehicleTest, CreationPlacesTheVehicleUnderThePlanetAndLaunchesIt)
        {
            TestDefinitions definitions;
            // Makes entities of this type TestEntity objects, which the static_cast further down
            // relies on.
            definitions.UseTestEntity(EntityType::EntryVehicle);
            definitions.Add("EntryVehicle_Probe", "entityType \"EntryVehicle\"\r\nmass 1\r\nradius 2\r\n");
            definitions.Load();
            VehicleWorld w;
            // The launcher stands at x = 300 and its forward axis is +x. The creation offset (0,
            // 0, 5) is in its local space, where z is forward, so the vehicle appears at x = 300 +
            // 5 = 305.
            w.launcher.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(300.0f, 0.0f, 0.0f));
            w.launcher.basis.m_Orientation =
                Matrix33::CreateOrientation(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
            Entity* made = IEntryVehicle::CreateEntryVehicle(
                EntityDefName(u"EntryVehicle_Probe"), w.launcher, &w.planet,
                GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, Vector3(0.0f, 0.0f, 5.0f)), Matrix33(), SURFACE);
            // An ASSERT, since the next line dereferences the pointer.
            ASSERT_NE(made, nullptr);
            TestEntity& vehicle = static_cast<TestEntity&>(*made);
            // Five ahead of the launcher, which faces +x; under the planet; on its way.
            EXPECT_NEAR(vehicle.basis.m_Position.GetVectorTo(GalaxyPosition(0, 0, 0, Vector3(305.0f, 0.0f, 0.0f))).GetLength(),
                        0.0f, 1e-3f);
            EXPECT_EQ(vehicle.GetParent(), &w.planet);
            EXPECT_EQ(vehicle.GetEntryState(), IEntryVehicle::APPROACHING);
            EXPECT_EQ(IDs(w.planet.GetIncomingEntryVehicles()), std::vector<int>{made->GetEntityID()});
            EXPECT_TRUE(vehicle.HasMoveSegments());
            w.reports.ExpectNone();
        }

        // Fills a world with a launched vehicle and a ship with two kinds of order and a pre-auto
        // action, then checks that saving, loading and saving again gives the same result.
        TEST(EntryVehicleTest, AShipWithOrdersAndAVehicleSaveLoadAndSaveAlike)
        {
            VehicleWorld w;
            TestEntity& vehicle = w.MakeVehicle(150.0f);
            vehicle.Launch(&w.planet, nullptr, SURFACE);
            // Tick 0 allows a check, but 150 is beyond 75, so the vehicle is saved while still
            // approaching.
            w.world.EntryVehicleStep();
            TestEntity& ship = w.world.Create(Frigate | RigidBody | ShipPhysics | Move | Hyperspace | Orders);
            ship.SetParent(&w.planet);
            ship.SetPlayerIndex(0, 0);
            ship.shipPhysicsDefinition.maxAccelerationLinear = 10.0f;
            ship.PushMoveArbitraryOrder(Vector3(0.0f, 0.0f, 300.0f), &w.planet, 0);
            ship.PushMoveToleranceOrder(&w.launcher, 5.0f, 2);
            ship.SetPreAutoAction(&w.launcher, GalaxyPositionOffset(GalaxyPositionOffset::GALAXY_SPACE, Vector3(1.0f, 2.0f, 3.0f)));
            // One order step comes before the save, so that the ship's orders have been worked on
            // and not merely queued.
            w.world.OrderStep(0.01f);
            ExpectSaveLoadSave(w.world);
            w.reports.ExpectNone();
        }
    }
}
