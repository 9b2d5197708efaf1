/*
 * Builds small worlds to check who owns an entity, what a change of owner sets off, and whether a
 * populated world passes the save helper. The ownership tests move one entity between no owner,
 * player 1 and player 0, and read the counters that the world keeps. The save test links entities
 * into a tree, puts some of them in unusual states and hands over the whole world at the end. In
 * each test the capture is declared before any entity exists, so it outlives them and also sees
 * reports made during setup.
 */
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    TEST(PlayerOwned, LookupsAndOwnerChangeHooks)
    {
        ReportCapture capture;
        // Null is an accepted argument for all three lookups: it answers like an unowned entity
        // and must not raise a report.
        EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwnerIndex(nullptr), -1);
        EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwner(nullptr), nullptr);
        EXPECT_FALSE(IPlayerOwned::IsEntityOwnedByActivePlayer(nullptr));

        TestWorld world(2);
        TestEntity& ship = world.Create(TestKind::Frigate);
        EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwner(&ship), nullptr);
        ship.SetPlayerIndex(1, 0);
        EXPECT_EQ(IPlayerOwned::GetEntityPlayerOwner(&ship), &world.Player(1));
        // The entry ends in the old and new index, so going from unowned to player 1 gives -1->1.
        EXPECT_EQ(world.ownerChanges, std::vector<std::string>{"1:-1->1"});
        EXPECT_EQ(world.actionGridRefreshes, 0);
        EXPECT_EQ(ship.GetVisiblePlayerIndex(), 1); // no local player: everything is shown
        world.localPlayerIndex = 0;
        EXPECT_EQ(ship.GetVisiblePlayerIndex(), 1);
        // This change hands the ship to the local player, 0, and brings the first grid refresh;
        // the earlier one ran with no local player and left the count at 0.
        ship.SetPlayerIndex(0, 0);
        EXPECT_EQ(world.actionGridRefreshes, 1);
        EXPECT_TRUE(IPlayerOwned::IsEntityOwnedByActivePlayer(&ship));
        capture.ExpectNone();
    }

    TEST(PlayerOwned, OutsideAGalaxyOnlyTheIndexChanges)
    {
        ReportCapture capture;
        TestEntity loose(TestKind::Frigate);
        // Index 3 is stored although no player list exists to check it against, so the player
        // lookup has to yield null.
        loose.SetPlayerIndex(3, 0);
        EXPECT_EQ(loose.GetPlayerIndex(), 3);
        EXPECT_EQ(loose.GetVisiblePlayerIndex(), 3);
        EXPECT_EQ(loose.GetPlayer(), nullptr);
        capture.ExpectNone();
    }

    TEST(WorldSave, AStarWithPlanetsShipsConnectionsAndDeadChildren)
    {
        ReportCapture capture;
        TestWorld world(2);
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& other = world.Create(TestKind::Planet);
        TestEntity& carrier = world.Create(TestKind::CapitalShip | TestKind::Parent | TestKind::RigidBody, 50.0f);
        TestEntity& squad = world.Create(TestKind::Squad);
        TestEntity& asteroid = world.Create(TestKind::ResourceAsteroid);
        TestEntity& wreck = world.Create(TestKind::Frigate);
        // Dead without death effects: in none of its parent's lists, still
        // naming the parent until its release.
        TestEntity& quietWreck = world.Create(TestKind::Frigate);
        TestEntity& lane = world.Create(TestKind::Connection);
        planet.SetParent(&star);
        other.SetParent(&star);
        carrier.SetParent(&planet);
        squad.SetParent(&carrier);
        asteroid.SetParent(&planet);
        wreck.SetParent(&planet);
        // Both flags are set before the detach call, so that they already hold when it runs. The
        // two wrecks differ only in playsDeathEffects, which covers both ways of being dead.
        wreck.isDead = true;
        wreck.playsDeathEffects = true;
        wreck.OnEntityDetached(0);
        quietWreck.SetParent(&planet);
        quietWreck.isDead = true;
        quietWreck.playsDeathEffects = false;
        quietWreck.OnEntityDetached(0);
        lane.SetEndPoints(&planet, &other);
        planet.AddConnection(&lane);
        planet.GetPhaseLaneConnections().PushBack(&lane);
        other.AddConnection(&lane);
        other.GetIncomingHyperspacers().PushBack(&carrier);
        planet.SetInitialRot(Matrix33::CreateOrientation(Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 1.0f, 0.0f)));
        planet.SetAvailableHyperspaceNode(false);
        carrier.SetPlayerIndex(1, 0);
        carrier.basis.m_Position.m_SectorPosition = Vector3(12.5f, -3.0f, 7.25f);
        carrier.GetForce() = Vector3(1.0f, 2.0f, 3.0f);
        carrier.Integrate(0.1f);
        // Runs after all parenting, movement and integration, so the spheres are refreshed from
        // the final layout.
        for (const auto& entity : world.Entities())
        {
            entity->GetISpatialPtr()->RefreshBoundingSphere();
        }

        ExpectSaveLoadSave(world);
        capture.ExpectNone();
    }
}
