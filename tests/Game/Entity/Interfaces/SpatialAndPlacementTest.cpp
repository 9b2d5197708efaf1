/*
 * Checks the geometry and motion beneath the game's entities: distances and facing angles, finding
 * a free place around a body, a rigid body's step, and the rate at which a ship repels culture.
 * The tests set positions, radii, orientations or research directly on entities of a small world
 * and compare the answers with figures worked out by hand. Some demand the same bits rather than
 * close values. The failing search is also checked by the number of random draws it takes, because
 * it reads the core's deterministic stream.
 */
#include "Engine/Core/Core.h"
#include "Game/Entity/Interfaces/PlayerMassFactors.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Kvar::Test
{
    namespace
    {
        void Place(TestEntity& entity, float x, float y, float z, float radius)
        {
            entity.basis.m_Position.m_SectorPosition = Vector3(x, y, z);
            entity.radius = radius;
        }

        // Measures between centres and leaves radii out, so the bands in the placement tests count
        // from the body's centre.
        float DistanceFrom(const TestEntity& body, const GalaxyPosition& position)
        {
            return body.basis.m_Position.GetVectorTo(position).GetLength();
        }
    }

    TEST(SpatialQueries, DistancesOffsetsAndAngles)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& a = world.Create(TestKind::Frigate);
        TestEntity& b = world.Create(TestKind::Frigate);
        Place(a, 100.0f, 100.0f, 100.0f, 10.0f);
        Place(b, 100.0f, 100.0f, 115.0f, 10.0f);
        // An entity against itself gives 0, not the -20 that taking both radii off a zero distance
        // would give.
        EXPECT_EQ(GetEntityDistance(a, a, true), 0.0f);
        EXPECT_FLOAT_EQ(GetEntityDistance(a, b, false), 15.0f);
        // 15 - 10 - 10 = -5: overlapping spheres give a negative distance, which is not clamped to
        // 0.
        EXPECT_FLOAT_EQ(GetEntityDistance(a, b, true), -5.0f);
        EXPECT_FLOAT_EQ(GetEntityOffset(b, a).z, 15.0f);
        // A position has no radius of its own, so one radius is taken off: 15 - 10 = 5.
        EXPECT_FLOAT_EQ(GetEntityDistanceToPosition(a, b.basis.m_Position, true), 5.0f);
        // a faces +z (identity orientation): b is exactly ahead.
        EXPECT_TRUE(IsEntityWithinForwardAngle(a, b, 0.0f));
        EXPECT_FALSE(IsEntityWithinForwardAngle(b, a, 0.1f));
        // The direction lies 45 degrees off +z, about 0.785398 radians, so 0.7854 just takes it in
        // and 0.78 leaves it out. Its length is the root of 2, so a caller need not normalise it
        // first.
        EXPECT_TRUE(IsDirectionWithinForwardAngle(a, Vector3(1.0f, 0.0f, 1.0f), 0.7854f));
        EXPECT_FALSE(IsDirectionWithinForwardAngle(a, Vector3(1.0f, 0.0f, 1.0f), 0.78f));
        capture.ExpectNone();
    }

    TEST(SpatialQueries, GravityWellPlaneAndChecksum)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& ship = world.Create(TestKind::Frigate);
        ship.basis.m_Orientation = Matrix33::CreateOrientation(Vector3(0.0f, 0.6f, 0.8f), Vector3(0.0f, 1.0f, 0.0f));
        EXPECT_FLOAT_EQ(GetForwardInGravityWellPlane(ship).y, 0.6f); // no well yet
        // Once the ship has a well its forward loses the y part: (0, 0.6, 0.8) becomes (0, 0,
        // 0.8). The rest is not scaled back to length 1, so a caller must not take it for a unit
        // vector.
        ship.SetParent(&planet);
        const Vector3 flat = GetForwardInGravityWellPlane(ship);
        EXPECT_FLOAT_EQ(flat.y, 0.0f);
        EXPECT_FLOAT_EQ(flat.z, 0.8f);

        const uint32_t stale = GetSpatialCheckSum(ship);
        ship.radius = 3.0f;
        EXPECT_NE(GetSpatialCheckSum(ship), stale);
        // Asking for the bounding sphere alters the checksum again although nothing is set in
        // between: the query refreshes stored state that the sum covers. Adding or moving such a
        // query therefore changes later checksums.
        const uint32_t beforeRefresh = GetSpatialCheckSum(ship);
        EXPECT_EQ(GetBoundingSphere(ship).radius, 3.0f);
        EXPECT_NE(GetSpatialCheckSum(ship), beforeRefresh);
        capture.ExpectNone();
    }

    class Placement : public ::testing::Test
    {
    protected:
        Placement()
        {
            Place(body, 50000.0f, 50000.0f, 50000.0f, 100.0f);
            body.SetInitialRot(Matrix33());
            body.orbitBodyDefinition.hyperspaceExitRadius = 2000.0f;
        }

        ReportCapture capture;
        TestWorld world{1, 7};
        TestEntity& body = world.Create(TestKind::Planet);
    };

    TEST_F(Placement, ObstaclesAndTheirExtents)
    {
        TestEntity& ship = world.Create(TestKind::Frigate);
        TestEntity& module = world.Create(TestKind::PlanetModule);
        TestEntity& asteroid = world.Create(TestKind::ResourceAsteroid);
        Place(ship, 50500.0f, 50000.0f, 50000.0f, 20.0f);
        Place(module, 49500.0f, 50000.0f, 50000.0f, 5.0f);
        module.planetModuleDefinition.placementRadius = 40.0f;
        Place(asteroid, 50000.0f, 50000.0f, 50600.0f, 30.0f);
        ship.SetParent(&body);
        body.planetModules.PushBack(&module);
        body.resourceAsteroids.PushBack(&asteroid);

        const GalaxyPosition nearShip(0, 0, 0, Vector3(50515.0f, 50000.0f, 50000.0f));
        const GalaxyPosition nearModule(0, 0, 0, Vector3(49530.0f, 50000.0f, 50000.0f));
        const GalaxyPosition nearAsteroid(0, 0, 0, Vector3(50000.0f, 50000.0f, 50625.0f));
        // The position lies 15 from the ship's centre, inside its radius of 20. It becomes clear
        // when the last argument is true, or when the ship is passed as the entity to leave out.
        EXPECT_FALSE(body.IsPositionClearOfChildren(nearShip, 0.0f, nullptr, false));
        EXPECT_TRUE(body.IsPositionClearOfChildren(nearShip, 0.0f, nullptr, true));
        EXPECT_TRUE(body.IsPositionClearOfChildren(nearShip, 0.0f, &ship, false));
        EXPECT_FALSE(body.IsPositionClearOfChildren(nearModule, 0.0f, nullptr, false)); // 30 < placementRadius 40
        EXPECT_FALSE(body.IsPositionClearOfChildren(nearAsteroid, 0.0f, nullptr, false));
        // The position is 25 from the asteroid's centre, and 30 - 5 = 25 is needed: touching
        // counts as clear.
        EXPECT_TRUE(body.IsPositionClearOfChildren(nearAsteroid, -5.0f, nullptr, false));
        // Both results fit the larger of two figures: the exit radius less the second argument,
        // 2000 - 500 = 1500, and the body's radius plus the first, which is 100 + 10 = 110 here
        // and 100 + 3000 = 3100 below.
        EXPECT_FLOAT_EQ(body.GetOrbitRadiusLimit(10.0f, 500.0f), 1500.0f);
        EXPECT_FLOAT_EQ(body.GetOrbitRadiusLimit(3000.0f, 500.0f), 3100.0f);
        // The lists hold plain pointers that the test pushed itself, so it empties them before the
        // fixture takes the world down.
        body.planetModules.Clear();
        body.resourceAsteroids.Clear();
        capture.ExpectNone();
    }

    TEST_F(Placement, WalksOutwardsAndInwards)
    {
        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        GalaxyPosition out;
        // Starts 10 from the centre, short of the band of 500 to 800. Steps of 100 to 150 straight
        // outwards pass 500 after four or five.
        const GalaxyPosition inside(0, 0, 0, Vector3(50010.0f, 50000.0f, 50000.0f));
        ASSERT_TRUE(body.FindPlacementPosition(inside, stream, 0.0f, 500.0f, 800.0f, 100.0f, 150.0f, out));
        EXPECT_GE(DistanceFrom(body, out), 500.0f);
        // Near 50000 neighbouring floats lie about 0.004 apart, so the tolerance allows a few
        // roundings but no real sideways drift.
        EXPECT_NEAR(out.m_SectorPosition.y, 50000.0f, 1e-2f);
        EXPECT_NEAR(out.m_SectorPosition.z, 50000.0f, 1e-2f); // straight out along x

        // Starts 2000 out, beyond the band, so the walk goes inwards: 1200 have to be covered,
        // which takes at most twelve steps of 100 or more.
        const GalaxyPosition outside(0, 0, 0, Vector3(50000.0f, 50000.0f, 52000.0f));
        ASSERT_TRUE(body.FindPlacementPosition(outside, stream, 0.0f, 500.0f, 800.0f, 100.0f, 150.0f, out));
        EXPECT_LE(DistanceFrom(body, out), 800.0f);
        EXPECT_NEAR(out.m_SectorPosition.x, 50000.0f, 1e-2f);
        capture.ExpectNone();
    }

    TEST_F(Placement, FiftyFailuresPrintOnceAndDrawACountedNumber)
    {
        // A ship filling the whole band blocks every place.
        TestEntity& wall = world.Create(TestKind::StarBase);
        Place(wall, 50000.0f, 50000.0f, 50000.0f, 5000.0f);
        wall.SetParent(&body);
        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        // A copy taken before the search, so it starts from the same seed and drawing from it
        // leaves the core's stream alone.
        RandomStream expected = stream;
        // 600 from the centre: 25 steps of at most 2 move it by at most 50, so the walk stays
        // between 550 and 650, inside the band.
        const GalaxyPosition start(0, 0, 0, Vector3(50600.0f, 50000.0f, 50000.0f));
        // Starts with recognisable values, because a failed search must leave them untouched.
        GalaxyPosition out(1, 2, 3, Vector3());
        EXPECT_FALSE(body.FindPlacementPosition(start, stream, 0.0f, 500.0f, 800.0f, 1.0f, 2.0f, out));
        capture.Expect({u"AI player couldn't find place for object!!!\n"});
        EXPECT_EQ(out, GalaxyPosition(1, 2, 3, Vector3()));
        // The start lies in the band and small steps keep the walk there, so
        // each of its 25 steps draws three (a direction, a step length); each
        // of the 25 scattered places draws two.
        for (int i = 0; i < 25 * 3 + 25 * 2; ++i)
        {
            expected.NextUnit();
        }
        // 75 + 50 = 125 draws must bring the copy to the same seed. One draw more or less would
        // shift whatever reads the deterministic stream afterwards.
        EXPECT_EQ(stream.GetSeed(), expected.GetSeed());
    }

    TEST_F(Placement, RandomPositionAroundCapsTheDistance)
    {
        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        // 5000 is asked for, yet the position lies at 1300, which is 500 + 800, the sum of the
        // other two distances.
        const GalaxyPosition position = body.GetRandomPositionAround(stream, 5000.0f, 500.0f, 800.0f);
        EXPECT_NEAR(DistanceFrom(body, position), 1300.0f, 1e-2f);
        EXPECT_NEAR(position.m_SectorPosition.y, 50000.0f, 1e-2f);
        capture.ExpectNone();
    }

    TEST(RigidBody, MassAndIntegration)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& ship = world.Create(TestKind::Frigate | TestKind::RigidBody, 200.0f);
        EXPECT_EQ(ship.GetMass(), 200.0f);
        ship.SetPlayerIndex(0, 0);
        // The reduction is clamped at both ends: 1.5 leaves 2 of 200, so at most 0.99 is taken off
        // and the mass cannot reach 0 or turn negative, while -1 counts as 0 and adds no mass.
        world.Player(0).research[ResearchFloatModifierType::MassReduction] = 1.5f;
        EXPECT_FLOAT_EQ(ship.GetMass(), 2.0f);
        world.Player(0).research[ResearchFloatModifierType::MassReduction] = -1.0f;
        EXPECT_EQ(ship.GetMass(), 200.0f);
        world.Player(0).research[ResearchFloatModifierType::MassReduction] = 0.0f;

        const Matrix33 orientation = Matrix33::CreateOrientation(Vector3(0.3f, 0.1f, 0.9f), Vector3(0.0f, 1.0f, 0.0f));
        ship.basis.m_Orientation = orientation;
        ship.GetForce() = Vector3(200.0f, 0.0f, 0.0f);
        ship.Integrate(0.5f);
        // Velocity is updated first and the position then moves with the new one: 200 / 200 * 0.5
        // = 0.5, and 0.5 * 0.5 = 0.25. Moving with the old velocity would leave the position at 0.
        EXPECT_FLOAT_EQ(ship.GetLinearVelocity().x, 0.5f);
        EXPECT_FLOAT_EQ(ship.basis.m_Position.m_SectorPosition.x, 0.25f);
        // Without spin the step must not touch the orientation at all; even rounding from building
        // the matrix anew would show in this comparison.
        EXPECT_EQ(std::memcmp(&ship.basis.m_Orientation, &orientation, sizeof(Matrix33)), 0);
        // Drops the force but not the momentum: x keeps the 200 * 0.5 = 100 gathered in the step,
        // while the impulse adds 100 along z.
        ship.ClearForces();
        ship.ApplyLinearImpulse(Vector3(0.0f, 0.0f, 100.0f));
        EXPECT_FLOAT_EQ(ship.GetLinearMomentum().z, 100.0f);
        EXPECT_FLOAT_EQ(ship.GetLinearMomentum().x, 100.0f);
        ship.SetAngularVelocity(Vector3(0.0f, 1.0f, 0.0f));
        ship.Integrate(0.1f);
        EXPECT_NEAR(ship.GetAngularVelocity().y, 1.0f, 1e-5f);
        EXPECT_NE(std::memcmp(&ship.basis.m_Orientation, &orientation, sizeof(Matrix33)), 0);
        capture.ExpectNone();
    }

    // The step turns the angular momentum into the world's frame with the
    // world inverse inertia O I O^T, summed term by term as Matrix33's
    // product and Vector3::Transform sum it: every bit of the velocity is
    // theirs, signed zeros included, for orientations with zeros of both
    // signs and turned ones, and momenta with -0s, tiny and large values.
    TEST(RigidBody, TheAngularVelocityIsTheMatrixProductsToTheBit)
    {
        ReportCapture capture;
        TestWorld world(1);
        // 1 / 3 has no exact float value, so a different order of multiplying and adding can show
        // up in the last bits.
        const float mass = 3.0f;
        TestEntity& ship = world.Create(TestKind::Frigate | TestKind::RigidBody, mass);
        Matrix33 turned = Matrix33::CreateRotationAxisAngle(Vector3(0.2f, -0.7f, 0.4f), 2.1f);
        turned.Orthonormalize();
        const Matrix33 orientations[] = {
            Matrix33(),
            Matrix33(-0.0f, 0.0f, 1.0f, 0.0f, -1.0f, -0.0f, 1.0f, -0.0f, 0.0f),
            Matrix33::CreateOrientation(Vector3(0.3f, 0.1f, 0.9f), Vector3(0.0f, 1.0f, 0.0f)),
            turned,
        };
        const Vector3 momenta[] = {
            Vector3(-0.0f, 0.0f, -0.0f),
            Vector3(0.75f, -0.0f, -2.5f),
            Vector3(1e-20f, -3e5f, 7.0f),
            Vector3(-0.125f, 0.333f, 1.0f / 3.0f),
        };
        const float inverse = 1.0f / mass;
        const Matrix33 inertia(inverse, 0.0f, 0.0f, 0.0f, inverse, 0.0f, 0.0f, 0.0f, inverse);
        for (const Matrix33& orientation : orientations)
        {
            for (const Vector3& momentum : momenta)
            {
                ship.basis.m_Orientation = orientation;
                ship.ClearForces();
                // A -0 torque over a zero step adds a -0: the momentum keeps
                // its signed zeros, and nothing turns.
                ship.GetTorque() = Vector3(-0.0f, -0.0f, -0.0f);
                ship.SetAngularVelocity(momentum / mass);
                ship.Integrate(0.0f);
                // Read back from the ship rather than taken from the table, because dividing by 3
                // and multiplying again may round.
                Vector3 expected = ship.GetAngularMomentum();
                ASSERT_EQ(std::signbit(expected.x), std::signbit(momentum.x));
                // With rounding the product need not be exactly symmetric, so the transpose can
                // matter to the bits although it makes no difference on paper.
                expected.Transform(Matrix33::Transpose(orientation * inertia * Matrix33::Transpose(orientation)));
                // Compares bytes because == treats 0 and -0 as equal.
                EXPECT_EQ(std::memcmp(&ship.GetAngularVelocity(), &expected, sizeof(Vector3)), 0)
                    << momentum.x << " " << momentum.y << " " << momentum.z;
            }
        }
        capture.ExpectNone();
    }

    // A still body stays at rest only for a finite positive mass and step
    // and an orientation whose entries lie within 2 with one of each row at
    // least a half (bounds included); a NaN or an infinity anywhere refuses.
    TEST(RigidBody, AtRestOnlyWithinTheBounds)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& ship = world.Create(TestKind::Frigate | TestKind::RigidBody, 2.0f);
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        struct Case
        {
            const char* name;
            Matrix33 orientation;
            float mass;
            float dt;
            bool stays;
        };
        // The near misses are one float step off: 2.0000002f is the next value above 2, and
        // 0.49999997f the next below 0.5. The third case meets the bounds exactly, for example
        // with the row -0.5, 0, 0.
        const Case cases[] = {
            {"identity", Matrix33(), 2.0f, 0.1f, true},
            {"signed zeros", Matrix33(-0.0f, -1.0f, 0.0f, 0.0f, -0.0f, -1.0f, 1.0f, -0.0f, -0.0f), 2.0f, 0.1f, true},
            {"entries at 2 and a half", Matrix33(2.0f, -2.0f, 0.5f, -0.5f, 0.0f, 0.0f, 0.1f, 0.5f, -2.0f), 2.0f, 0.1f,
             true},
            {"an entry past 2", Matrix33(2.0000002f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f), 2.0f, 0.1f, false},
            {"a row under a half", Matrix33(1.0f, 0.0f, 0.0f, 0.49999997f, -0.49999997f, 0.4f, 0.0f, 0.0f, 1.0f), 2.0f,
             0.1f, false},
            {"a NaN", Matrix33(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, nan, 0.0f, 0.0f, 1.0f), 2.0f, 0.1f, false},
            {"an infinity", Matrix33(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -inf, 0.0f, 1.0f), 2.0f, 0.1f, false},
            {"no mass", Matrix33(), 0.0f, 0.1f, false},
            {"a NaN mass", Matrix33(), nan, 0.1f, false},
            {"an infinite mass", Matrix33(), inf, 0.1f, false},
            {"no step", Matrix33(), 2.0f, 0.0f, false},
            {"an infinite step", Matrix33(), 2.0f, inf, false},
        };
        for (const Case& c : cases)
        {
            // Orientation, mass and step are passed in, so one resting ship serves the whole table
            // without being stepped.
            EXPECT_EQ(ship.StaysAtRest(c.orientation, c.mass, c.dt), c.stays) << c.name;
        }
        // The inverse inertia of a huge mass lies under 1e-30: the turned
        // zero momentum could lose its sign, so the body is stepped.
        TestEntity& heavy = world.Create(TestKind::Frigate | TestKind::RigidBody, 2e30f);
        // 1 / 2e30 = 5e-31 falls under the bound, while 1 / 1e29 = 1e-29 on the next line stays
        // above it.
        EXPECT_FALSE(heavy.StaysAtRest(Matrix33(), 2e30f, 0.1f));
        EXPECT_TRUE(world.Create(TestKind::Frigate | TestKind::RigidBody, 1e29f).StaysAtRest(Matrix33(), 1e29f, 0.1f));
        capture.ExpectNone();
    }

    // The table a physics pass keeps gives each unit the plain rule's mass:
    // for units of three players (a factor inside the clamp, above it and
    // below it) and of none, asked once through a fresh slot and once
    // through a kept one.
    TEST(RigidBody, PassMassFactorsGiveThePlainMass)
    {
        ReportCapture capture;
        TestWorld world(3);
        world.Player(0).research[ResearchFloatModifierType::MassReduction] = 0.3f;
        world.Player(1).research[ResearchFloatModifierType::MassReduction] = 1.5f;
        world.Player(2).research[ResearchFloatModifierType::MassReduction] = -1.0f;
        // Declared outside both loops, so round 0 fills the slots and round 1 finds them kept. The
        // ships are new in both rounds, so what is kept must go by player and not by ship.
        PlayerMassFactors factors;
        for (int round = 0; round < 2; ++round)
        {
            for (int owner : {0, 1, 2, -1})
            {
                TestEntity& ship = world.Create(TestKind::Frigate | TestKind::RigidBody, 200.0f);
                if (owner != -1)
                {
                    ship.SetPlayerIndex(owner, 0);
                }
                // Exact equality is meant: the masses come to about 140, 2, 200 and 200, and the
                // table has to round just as the plain rule does.
                EXPECT_EQ(ship.GetMass(factors), ship.GetMass()) << "player " << owner << ", round " << round;
            }
        }
        capture.ExpectNone();
    }

    TEST(CultureRepel, RateByOwnerResearchAndWell)
    {
        ReportCapture capture;
        TestWorld world(3);
        world.constants.neutralCultureRepel = 0.5f;
        world.constants.enemyCultureRepel = 2.0f;
        // Relations are entered for player 0 alone, the ship's owner, from whose side the rate is
        // judged.
        world.Player(0).enemies.insert(1);
        world.Player(0).friends.insert(2);
        world.Player(0).research[ResearchFloatModifierType::CapitalShipCultureProtectRateAdjustment] = 0.25f;
        TestEntity& well = world.Create(TestKind::Planet);
        TestEntity& ship = world.Create(TestKind::CapitalShip | TestKind::CultureRepel);
        ship.baseCultureRepelRate = 4.0f;
        EXPECT_FLOAT_EQ(ship.GetCultureRepelRate(), 2.0f); // no owner, no well: neutral
        ship.SetPlayerIndex(0, 0);
        ship.SetParent(&well);
        // 4 * (1 + 0.25) = 5 is the rate with research; a well without an owner counts as neutral,
        // so 5 * 0.5 = 2.5.
        EXPECT_FLOAT_EQ(ship.GetCultureRepelRate(), 2.5f);
        well.SetPlayerIndex(1, 0);
        // An enemy's well doubles the 5 to 10, while a friend's well, set next, leaves it at 5.
        EXPECT_FLOAT_EQ(ship.GetCultureRepelRate(), 10.0f);
        well.SetPlayerIndex(2, 0);
        EXPECT_FLOAT_EQ(ship.GetCultureRepelRate(), 5.0f);
        // Asked about a given player, the relation to that player decides: the friend gets 0 and
        // the enemy 5, with the ship still in the friend's well.
        EXPECT_EQ(ship.GetCultureRepelRateAgainstPlayer(2), 0.0f);
        EXPECT_FLOAT_EQ(ship.GetCultureRepelRateAgainstPlayer(1), 5.0f);
        world.Player(0).research[ResearchFloatModifierType::CapitalShipCultureProtectRateAdjustment] = -0.25f;
        // A negative adjustment divides instead of multiplying: 4 / (1 + 0.25) = 3.2, not 4 * 0.75
        // = 3.
        EXPECT_FLOAT_EQ(ship.GetCultureRepelRate(), 3.2f);
        capture.ExpectNone();
    }
}
