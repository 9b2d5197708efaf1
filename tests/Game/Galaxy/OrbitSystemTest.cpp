#include "Game/Galaxy/OrbitSystem.h"

#include "Engine/Math/Matrix33.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Support/ReportCapture.h"
#include "Support/TestCultureStep.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kvar::Test
{
    namespace
    {
        Entity* ParentOf(const TestEntity& entity) { return entity.GetIChildPtr()->GetParent(); }
        const EntityList& Arriving(TestEntity& body) { return body.GetIOrbitBodyPtr()->GetIncomingHyperspacers(); }
    }

    // Into hyperspace the ship leaves its well and is announced at its
    // destination; out of it the ship is the destination's child. A second
    // entry of one ship is refused, so no copy outlives its release.
    TEST(OrbitSystem, AShipInHyperspaceHasNoParentAndStandsInItsDestinationsArrivals)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& from = world.Create(TestKind::Star | TestKind::Parent);
        TestEntity& to = world.Create(TestKind::Star | TestKind::Parent);
        TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Hyperspace);
        ship.SetParent(&from);
        OrbitSystem orbits(world);

        orbits.AddShipInHyperspace(ship, &to);
        EXPECT_EQ(nullptr, ParentOf(ship));
        EXPECT_EQ(std::vector<int>{ship.GetEntityID()}, IDs(orbits.GetShipsInHyperspace()));
        EXPECT_EQ(std::vector<int>{ship.GetEntityID()}, IDs(Arriving(to)));

        orbits.AddShipInHyperspace(ship, &to);
        capture.Expect({u"Algorithm::Find(m_shipsInHyperspace.ConstBegin(), m_shipsInHyperspace.ConstEnd(), ship) == "
                        u"m_shipsInHyperspace.ConstEnd()"});
        EXPECT_EQ(1, orbits.GetShipsInHyperspace().Size());

        orbits.RemoveShipInHyperspace(ship, &to);
        EXPECT_EQ(&to, ParentOf(ship));
        EXPECT_TRUE(orbits.GetShipsInHyperspace().IsEmpty());
        EXPECT_TRUE(Arriving(to).IsEmpty());

        // Dropping out again is reported and still lands the ship.
        orbits.RemoveShipInHyperspace(ship, &to);
        capture.Expect({u"i != m_shipsInHyperspace.End()"});
        EXPECT_EQ(&to, ParentOf(ship));
        capture.ExpectNone();
    }

    // A ship released in hyperspace leaves the list and every body's arrivals.
    TEST(OrbitSystem, RemovingAShipInHyperspaceForgetsItEverywhere)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& to = world.Create(TestKind::Star | TestKind::Parent);
        TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Hyperspace);
        TestEntity& orbiter = world.Create(TestKind::Planet | TestKind::Orbiter);
        orbiter.isAffectedByGravity = true;
        OrbitSystem orbits(world);
        orbits.AddEntity(to);
        orbits.AddEntity(ship);
        orbits.AddEntity(orbiter);
        EXPECT_EQ((std::vector<int>{to.GetEntityID(), orbiter.GetEntityID()}), IDs(orbits.GetOrbitBodies()));
        EXPECT_EQ(std::vector<int>{orbiter.GetEntityID()}, IDs(orbits.GetOrbitersAffectedByGravity()));
        orbits.AddShipInHyperspace(ship, &to);

        for (TestEntity* entity : {&ship, &orbiter, &to})
        {
            orbits.RemoveEntity(*entity);
        }
        EXPECT_TRUE(orbits.GetShipsInHyperspace().IsEmpty());
        EXPECT_TRUE(Arriving(to).IsEmpty());
        EXPECT_TRUE(orbits.GetOrbitBodies().IsEmpty());
        EXPECT_TRUE(orbits.GetOrbitersAffectedByGravity().IsEmpty());
        capture.ExpectNone();
    }

    // One degree per second of game time about the planet's own up axis.
    TEST(OrbitSystem, APlanetTurnsHalfADegreePerUpdate)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& planet = world.Create(TestKind::Planet);
        OrbitSystem orbits(world);
        orbits.AddEntity(planet);
        const Vector3 up = planet.basis.m_Orientation.GetUp();
        for (int update = 0; update < 4; ++update)
        {
            orbits.Update(0.5f);
        }
        const Vector3 forward = planet.basis.m_Orientation.GetForward();
        EXPECT_NEAR(std::cos(2.0 * 0.017453292), double(forward.z), 1e-5);
        EXPECT_NEAR(std::sin(2.0 * 0.017453292), std::fabs(double(forward.x)), 1e-5);
        EXPECT_NEAR(1.0, double(planet.basis.m_Orientation.GetUp().y), 1e-6);
        EXPECT_NEAR(double(up.y), double(planet.basis.m_Orientation.GetUp().y), 1e-6);
        orbits.RemoveEntity(planet);
        capture.ExpectNone();
    }

    // A saved lane may name a leader outside the ten normal players: it
    // dominates, but marks no body as connected by culture (and spreads
    // nothing past itself).
    TEST(OrbitSystem, ADominantIndexOutsideTheNormalPlayersMarksNothing)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& a = world.Create(TestKind::Planet);
        TestEntity& b = world.Create(TestKind::Planet);
        b.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(50.0f, 0.0f, 0.0f));
        TestEntity& lane = AddPlanetConnection(world, a, b, PlanetConnectionType::Wormhole);
        for (IPlanetConnection::Side side : {IPlanetConnection::Side::A, IPlanetConnection::Side::B})
        {
            auto& culture = lane.GetPlayerCultureInfo(side);
            culture.leaderIndex = 0;
            culture.At(0).playerIndex = 12;
            culture.At(0).culturePoints = 100.0f;
        }
        ASSERT_EQ(12, lane.GetDominantPlayer());
        OrbitSystem orbits(world);
        orbits.AddEntity(a);
        orbits.AddEntity(b);
        orbits.UpdateCulture(0.5f);
        for (TestEntity* body : {&a, &b})
        {
            for (int player = 0; player < MAX_NORMAL_PLAYERS; ++player)
            {
                EXPECT_FALSE(body->GetCultureInfo().GetDoesPlayerHaveFullCultureConnectionArray()[player]);
            }
        }
        // The wormhole keeps its points: they are never advanced.
        EXPECT_EQ(100.0f, lane.GetPlayerCultureInfo(IPlanetConnection::Side::A).At(0).culturePoints);
        orbits.RemoveEntity(a);
        orbits.RemoveEntity(b);
        capture.ExpectNone();
    }
}
