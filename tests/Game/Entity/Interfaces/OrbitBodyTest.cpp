/*
 * Checks how planets and stars find their neighbours over lanes, and what a player may conclude
 * about them from what it has explored and detected. The tests build a small world, join bodies
 * with connection entities, write a player's knowledge by hand, and then question the bodies or
 * the IsPlanet predicates. Two facts about ownership live apart here: the owner set on the entity
 * itself, and the owner the player last detected, so a test has to set the one its predicate
 * reads. A ReportCapture made before the world gathers the reports, and tests close by stating
 * which ones they expect.
 */
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The lane gets its end points first and is then registered with both bodies, so either
        // one can find the other. Nothing stops a second lane between the same pair, which the
        // duplicate test relies on.
        TestEntity& Connect(TestWorld& world, TestEntity& a, TestEntity& b,
                            PlanetConnectionType::Enum type = PlanetConnectionType::PhaseLane)
        {
            TestEntity& lane = world.Create(TestKind::Connection);
            lane.SetEndPoints(&a, &b);
            lane.connectionType = type;
            a.AddConnection(&lane);
            b.AddConnection(&lane);
            return lane;
        }

        // With the default of -1 the body counts as explored but was last seen without an owner,
        // which is what makes it neutral for that player. The real owner is left alone.
        void Explore(TestWorld& world, TestEntity& body, int playerIndex, int lastDetectedOwner = -1)
        {
            world.Knowledge(body).Get(playerIndex).SetExplored(true);
            world.Knowledge(body).Get(playerIndex).SetLastDetectedPlayerOwnerIndex(lastDetectedOwner);
        }
    }

    // A chain start - a - b - c and a side well d off start; player 0 searches.
    class ThreatSearch : public ::testing::Test
    {
    protected:
        // Player 0 has player 1 as an enemy and player 2 as a friend. The five bodies start out
        // explored and unowned, so each test changes just the wells it is about.
        ThreatSearch()
        {
            world.Player(0).enemies.insert(1);
            world.Player(0).friends.insert(2);
            for (TestEntity* body : {&start, &a, &b, &c, &d})
            {
                Explore(world, *body, 0);
            }
            Connect(world, start, a);
            Connect(world, a, b);
            Connect(world, b, c);
            Connect(world, start, d);
        }

        // Sets the real owner and the owner player 0 last detected together, so that the
        // predicates agree whichever of the two they read.
        void Own(TestEntity& body, int owner)
        {
            body.SetPlayerIndex(owner, 0);
            world.Knowledge(body).Get(0).SetLastDetectedPlayerOwnerIndex(owner);
        }

        // Declaration order matters: the capture exists before the world and outlives it, and the
        // references below need a finished world to create their bodies in.
        ReportCapture capture;
        TestWorld world{3};
        TestEntity& start = world.Create(TestKind::Planet);
        TestEntity& a = world.Create(TestKind::Planet);
        TestEntity& b = world.Create(TestKind::Planet);
        TestEntity& c = world.Create(TestKind::Planet);
        TestEntity& d = world.Create(TestKind::Planet);
    };

    // Rings counted in lanes from start: a and d are at 1, b at 2, c at 3. The first ring holds no
    // enemy, the second holds b, and c is left out although it is hostile too.
    TEST_F(ThreatSearch, TheFirstRingWithEnemiesEndsIt)
    {
        Own(b, 1);
        Own(c, 1);
        EntityList threats;
        EXPECT_TRUE(IOrbitBody::FindThreats(&world.Player(0), threats, start));
        EXPECT_EQ(IDs(threats), std::vector<int>{b.GetEntityID()});
        capture.ExpectNone();
    }

    // The lanes form a chain, so b can be reached through a alone. With a friendly the search does
    // not look past it, and d on the other side has no owner.
    TEST_F(ThreatSearch, AFriendlyWellIsAWall)
    {
        Own(a, 2);
        Own(b, 1);
        EntityList threats;
        EXPECT_FALSE(IOrbitBody::FindThreats(&world.Player(0), threats, start));
        EXPECT_TRUE(threats.IsEmpty());
        capture.ExpectNone();
    }

    TEST_F(ThreatSearch, AnUnexploredWellAddsNothing)
    {
        Own(c, 1);
        // The hostile c lies behind b, so leaving b unexplored cuts the search off before it gets
        // there.
        world.Knowledge(b).Get(0).SetExplored(false);
        EntityList threats;
        EXPECT_FALSE(IOrbitBody::FindThreats(&world.Player(0), threats, start));
        // Now the starting body itself is unexplored. Even a, hostile, explored and one lane away,
        // is no longer found.
        world.Knowledge(start).Get(0).SetExplored(false);
        Own(a, 1);
        EXPECT_FALSE(IOrbitBody::FindThreats(&world.Player(0), threats, start));
        capture.ExpectNone();
    }

    TEST_F(ThreatSearch, CollectNeverAddsTwice)
    {
        // A second lane to a makes two ways to the same neighbour. Lanes are walked as start, a
        // then start, d then start, a again, and the result still holds a once, ahead of d.
        Connect(world, start, a);
        EntityList result;
        EntityList neighbours;
        start.CollectConnectedOrbitBodies(result, &neighbours, IsPlanetAny(0));
        EXPECT_EQ(IDs(result), (std::vector<int>{a.GetEntityID(), d.GetEntityID()}));
        EXPECT_EQ(IDs(neighbours), IDs(result));
        EntityList none;
        // The neighbour list is optional and may be null. Player index -1 matches no body, even
        // with the loosest predicate.
        start.CollectConnectedOrbitBodies(none, nullptr, IsPlanetAny(-1));
        EXPECT_TRUE(none.IsEmpty());
        capture.ExpectNone();
    }

    TEST(OrbitBody, ConnectionsAndWormholeDestination)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& here = world.Create(TestKind::Planet);
        TestEntity& there = world.Create(TestKind::Planet);
        TestEntity& far = world.Create(TestKind::Planet);
        TestEntity& lane = Connect(world, here, there);
        TestEntity& wormhole = Connect(world, here, far, PlanetConnectionType::Wormhole);
        EXPECT_EQ(here.GetConnectionTo(&there), &lane);
        EXPECT_EQ(here.GetConnectionTo(&far), &wormhole);
        EXPECT_EQ(here.GetConnectionTo(&here), nullptr);
        EXPECT_EQ(here.GetWormholeConnection(), &wormhole);
        // A lane of type Wormhole is not enough: the body's own definition must also say it is a
        // wormhole. The flag set below makes the destination appear.
        EXPECT_EQ(here.GetWormholeDestination(), nullptr);
        here.orbitBodyDefinition.isWormhole = true;
        EXPECT_EQ(here.GetWormholeDestination(), &far);
        // The wormhole lane is registered with far as well, but far's definition lacks the flag,
        // so the way back gives null.
        EXPECT_EQ(far.GetWormholeDestination(), nullptr);
        capture.ExpectNone();
    }

    TEST(OrbitBody, KnowledgeAndExploration)
    {
        ReportCapture capture;
        TestWorld world(2);
        TestEntity& body = world.Create(TestKind::Planet);
        // Before a local player is chosen there is no knowledge record to return, yet the body
        // counts as explored.
        EXPECT_TRUE(body.IsExploredByLocalPlayer());
        EXPECT_EQ(body.GetLocalPlayerOrbitBodyInfo(), nullptr);
        world.localPlayerIndex = 1;
        EXPECT_FALSE(body.IsExploredByLocalPlayer());
        // Full visibility overrides the player's own record, which still says unexplored.
        world.isFullVisibilityEnabled = true;
        EXPECT_TRUE(body.IsExploredByLocalPlayer());
        EXPECT_EQ(body.GetPlayerOrbitBodyInfoForEntity(world.Player(1)), &world.Knowledge(body).Get(1));
        // Two players have the indices 0 and 1, so 2 is one past the end: the call reports the
        // failed range check and returns null.
        EXPECT_EQ(body.GetPlayerOrbitBodyInfo(2), nullptr);
        capture.Expect({u"i < size"});

        // Puts one item into every list of both players first, since lists that were empty from
        // the start would prove nothing about the clearing.
        for (int player : {0, 1})
        {
            OrbitBodyFindPathCache& cache = world.Knowledge(body).Get(player).GetFindPathCache();
            for (OrbitBodyFindPathCache::CacheItemList& items : cache.itemsOfType)
            {
                items.PushBack(OrbitBodyFindPathCache::CacheItem()).destination = &body;
            }
        }
        body.OnConnectionsChanged();
        for (int player : {0, 1})
        {
            for (const OrbitBodyFindPathCache::CacheItemList& items :
                 world.Knowledge(body).Get(player).GetFindPathCache().itemsOfType)
            {
                EXPECT_TRUE(items.IsEmpty()) << player;
            }
        }
    }

    TEST(OrbitBody, PredicatesUseWhatThePlayerDetected)
    {
        ReportCapture capture;
        TestWorld world(3);
        world.Player(0).enemies.insert(1);
        world.Player(0).friends.insert(2);
        world.Player(1).isPirateRaider = true;
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& star = world.Create(TestKind::Star);
        // An unexplored planet is not neutral even though no owner is known, so the two predicates
        // do not overlap here.
        EXPECT_TRUE(IsPlanetUnexplored(0)(planet));
        EXPECT_FALSE(IsPlanetNeutral(0)(planet));
        Explore(world, planet, 0);
        Explore(world, star, 0, 2);
        EXPECT_TRUE(IsPlanetNeutral(0)(planet));
        EXPECT_TRUE(IsPlanetFriendly(0)(star));
        EXPECT_FALSE(IsPlanetAttackable(0)(planet));
        // Changes the real owner alone. Attackable follows it at once, while neutral still goes by
        // the detected owner of -1.
        planet.SetPlayerIndex(1, 0);
        EXPECT_TRUE(IsPlanetAttackable(0)(planet));
        EXPECT_TRUE(IsPlanetAttackableOnlyPirates(0)(planet));
        EXPECT_FALSE(IsPlanetAttackableExcludePirates(0)(planet));
        EXPECT_TRUE(IsPlanetNeutral(0)(planet)); // still detected as unowned
        EXPECT_FALSE(IsPlanetClearable(0)(planet));
        // An enemy ship in the well is what turns the planet clearable. The star gets the same
        // kind of ship and is still refused.
        for (TestEntity* well : {&planet, &star})
        {
            TestEntity& enemy = world.Create(TestKind::Frigate);
            enemy.SetPlayerIndex(1, 0);
            enemy.SetParent(well);
        }
        EXPECT_TRUE(IsPlanetClearable(0)(planet));
        EXPECT_FALSE(IsPlanetClearable(0)(star));
        planet.planetDefinition.isColonizable = false;
        EXPECT_FALSE(IsPlanetColonizeable(0)(planet));
        EXPECT_FALSE(IsPlanetEverColonizable(0)(planet));
        capture.ExpectNone();
    }

    // A planet test keeps the players it asked and their answers for one
    // search only: a test made after an alliance changed, or set to another
    // player, asks again; friends and pirates likewise.
    TEST(OrbitBody, PredicatesAskThePlayersAgainAfterAnAllianceChanged)
    {
        ReportCapture capture;
        TestWorld world(3);
        world.Player(0).enemies.insert(1);
        world.Player(0).friends.insert(2);
        TestEntity& planet = world.Create(TestKind::Planet);
        TestEntity& star = world.Create(TestKind::Star);
        Explore(world, planet, 0);
        Explore(world, planet, 2);
        Explore(world, star, 0, 2);
        planet.SetPlayerIndex(1, 0);
        // This object is kept to the end of the test, so that changing its player index later has
        // old answers to drop.
        IsPlanetAttackable attackable(0);
        EXPECT_TRUE(attackable(planet));
        EXPECT_TRUE(IsPlanetFriendly(0)(star));
        EXPECT_TRUE(IsPlanetAttackableExcludePirates(0)(planet));
        world.Player(0).enemies.erase(1);
        world.Player(0).friends.erase(2);
        // Being a pirate does not make player 1 an enemy: with the enmity removed above, the
        // planet is not attackable.
        world.Player(1).isPirateRaider = true;
        EXPECT_FALSE(IsPlanetAttackable(0)(planet));
        EXPECT_FALSE(IsPlanetFriendly(0)(star));
        world.Player(0).enemies.insert(1);
        EXPECT_FALSE(IsPlanetAttackableExcludePirates(0)(planet));
        EXPECT_TRUE(IsPlanetAttackableOnlyPirates(0)(planet));
        // A pirate's planet counts only where it is also attackable.
        TestEntity& unexplored = world.Create(TestKind::Planet);
        // Player 0 never explored this planet, so it is not attackable, and the pirate test fails
        // with it.
        unexplored.SetPlayerIndex(1, 0);
        EXPECT_FALSE(IsPlanetAttackableOnlyPirates(0)(unexplored));
        EXPECT_FALSE(IsPlanetAttackableOnlyPirates(2)(planet)) << "player 2 has no enemy";
        attackable.playerIndex = 2;
        EXPECT_FALSE(attackable(planet)) << "player 2 has no enemy";
        world.Player(2).enemies.insert(1);
        EXPECT_TRUE(IsPlanetAttackable(2)(planet));
        capture.ExpectNone();
    }

    TEST(OrbitBody, ViewOffsetNeedsTheViewSwitchAndStaysInTheMoveArea)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& body = world.Create(TestKind::Planet);
        body.orbitBodyDefinition.moveAreaRadius = 50.0f;
        body.SetViewOffset(80.0f, true);
        EXPECT_EQ(body.GetViewOffset(), 0.0f);
        // The value was set while the switch was off and is not lost: 80 comes back as 50, limited
        // by the move area radius. Below zero, -10 comes back as 0.
        world.isViewOffsetEnabled = true;
        EXPECT_EQ(body.GetViewOffset(), 50.0f);
        body.SetViewOffset(-10.0f, false);
        EXPECT_EQ(body.GetViewOffset(), 0.0f);
        capture.ExpectNone();
    }

    TEST(OrbitBody, GravityWellLookups)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& p1 = world.Create(TestKind::Planet);
        TestEntity& p2 = world.Create(TestKind::Planet);
        TestEntity& s1 = world.Create(TestKind::Frigate);
        TestEntity& s2 = world.Create(TestKind::Frigate);
        TestEntity& s3 = world.Create(TestKind::Frigate);
        TestEntity& loose = world.Create(TestKind::Frigate);
        s1.SetParent(&p1);
        s2.SetParent(&p2);
        s3.SetParent(&p1);
        EntityList ships;
        for (TestEntity* ship : {&s1, &s2, &s3, &loose})
        {
            ships.PushBack(ship);
        }
        // The ship without a parent belongs to no well and appears in neither result. p1 is met
        // twice, through s1 and s3, but is listed once, in the order of first meeting.
        EntityList inP1;
        EntitiesInGravityWell(ships, inP1, &p1);
        EXPECT_EQ(IDs(inP1), (std::vector<int>{s1.GetEntityID(), s3.GetEntityID()}));
        EntityList wells;
        DistinctGravityWells(ships, wells);
        EXPECT_EQ(IDs(wells), (std::vector<int>{p1.GetEntityID(), p2.GetEntityID()}));
        capture.ExpectNone();
    }
}
