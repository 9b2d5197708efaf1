/*
 * Checks the parent and child links between stars, planets and ships: how a parent sorts a child
 * into lists by kind, and how those lists and a player's knowledge follow when the child is
 * attached, detached, killed or released. The later tests search the tree upwards and downwards,
 * ask about order queues and step an orbiter round its planet. Entities are given IDs in the order
 * a world creates them, from 1, so the expected ID lists depend on the order of the Create calls.
 * A ReportCapture in each test also pins down which failed conditions are reported, if any.
 */
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/OrderQueueQueries.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The sizes are filled by position, both in SizesOf and in the expected rows, so the order
        // of the fields must stay the same in all of these places.
        struct ListSizes
        {
            int children, planets, capitalShips, starBases, ships, sensorShips, resourceAsteroids, dead;
            // Comparing whole values lets one expectation show that a child is in the right lists
            // and also absent from the others.
            bool operator==(const ListSizes&) const = default;
        };

        ListSizes SizesOf(const IParent& parent)
        {
            return {parent.GetChildren().Size(),     parent.GetPlanets().Size(),     parent.GetCapitalShips().Size(),
                    parent.GetStarBases().Size(),    parent.GetShips().Size(),       parent.GetSensorShips().Size(),
                    parent.GetResourceAsteroids().Size(), parent.GetDeadChildren().Size()};
        }

        // What player 0's knowledge of the well holds as its own: it hears
        // every child the well takes in and lets go.
        std::vector<int> KnownOwned(TestWorld& world, TestEntity& well)
        {
            return IDs(world.Knowledge(well).Get(0).GetOwnedChildren());
        }
    }

    TEST(GravityWellTree, EachKindIsFiledIntoItsTypedLists)
    {
        ReportCapture capture;
        // The cargo type matters only to the cargo frigates: with one set they leave the sensor
        // ships, and without one they are listed like a plain frigate.
        struct Row
        {
            const char* name;
            unsigned kinds;
            CargoType::Enum cargo;
            ListSizes expected;
        };
        // The eight numbers follow the fields of ListSizes. A cargo frigate with cargo reads {1,
        // 0, 0, 0, 1, 0, 0, 0}: one child and one ship, but no sensor ship. A squad is the
        // reverse, a sensor ship that is not counted among the ships.
        const Row rows[] = {
            {"capital ship", TestKind::CapitalShip, CargoType::Invalid, {1, 0, 1, 0, 1, 1, 0, 0}},
            {"frigate", TestKind::Frigate, CargoType::Invalid, {1, 0, 0, 0, 1, 1, 0, 0}},
            {"cargo frigate with cargo", TestKind::Frigate | TestKind::CargoShip, CargoType::Enum(0),
             {1, 0, 0, 0, 1, 0, 0, 0}},
            {"cargo frigate without cargo", TestKind::Frigate | TestKind::CargoShip, CargoType::Invalid,
             {1, 0, 0, 0, 1, 1, 0, 0}},
            {"star base", TestKind::StarBase, CargoType::Invalid, {1, 0, 0, 1, 1, 1, 0, 0}},
            {"squad", TestKind::Squad, CargoType::Invalid, {1, 0, 0, 0, 0, 1, 0, 0}},
            {"resource asteroid", TestKind::ResourceAsteroid, CargoType::Invalid, {1, 0, 0, 0, 0, 0, 1, 0}},
            {"planet", TestKind::Planet, CargoType::Invalid, {1, 1, 0, 0, 0, 0, 0, 0}},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            // A new world for each row restarts the IDs, so the well is 1 and the child 2 whatever
            // the row.
            TestWorld world(2);
            TestEntity& well = world.Create(TestKind::Planet);
            TestEntity& child = world.Create(row.kinds);
            child.cargoType = row.cargo;
            // The owner is set before the parent, so the child already belongs to player 0 when
            // the well takes it in and the player's knowledge hears of it.
            child.SetPlayerIndex(0, 0);
            child.SetParent(&well);
            EXPECT_EQ(child.GetParent(), &well);
            EXPECT_EQ(SizesOf(well), row.expected);
            EXPECT_EQ(KnownOwned(world, well), std::vector<int>{2});

            child.SetParent(nullptr);
            EXPECT_EQ(child.GetParent(), nullptr);
            // An empty ListSizes is all zeros, so a child left behind in a single typed list would
            // fail here.
            EXPECT_EQ(SizesOf(well), (ListSizes{}));
            EXPECT_TRUE(KnownOwned(world, well).empty());
        }
        capture.ExpectNone();
    }

    TEST(GravityWellTree, DeathRefilesAndReleaseRemoves)
    {
        ReportCapture capture;
        for (bool playsDeathEffects : {true, false})
        {
            SCOPED_TRACE(playsDeathEffects ? "with death effects" : "without death effects");
            TestWorld world(1);
            TestEntity& well = world.Create(TestKind::Planet);
            TestEntity& ship = world.Create(TestKind::CapitalShip);
            ship.SetPlayerIndex(0, 0);
            ship.SetParent(&well);
            EXPECT_EQ(KnownOwned(world, well), std::vector<int>{2});
            // Both flags have to be set before the detach call, because refiling depends on them:
            // the ship leaves the living lists either way, but enters the dead children only if it
            // plays death effects.
            ship.isDead = true;
            ship.playsDeathEffects = playsDeathEffects;
            ship.OnEntityDetached(0);
            // Death does not cut the link upwards. The ship keeps its parent until it is released.
            EXPECT_EQ(ship.GetParent(), &well);
            EXPECT_EQ(SizesOf(well), (ListSizes{0, 0, 0, 0, 0, 0, 0, playsDeathEffects ? 1 : 0}));
            EXPECT_TRUE(KnownOwned(world, well).empty());

            world.ReleaseEntity(ship);
            // Releasing only marks the ship for removal. The world still holds two entities until
            // the next tick takes the ship out.
            EXPECT_EQ(world.Entities().size(), 2u);
            world.Tick();
            EXPECT_EQ(world.Entities().size(), 1u);
            EXPECT_EQ(SizesOf(well), (ListSizes{}));
        }
        capture.ExpectNone();
    }

    TEST(GravityWellTree, AddingAChildThatHasAParentIsRefused)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& first = world.Create(TestKind::Planet);
        TestEntity& second = world.Create(TestKind::Planet);
        TestEntity& ship = world.Create(TestKind::Frigate);
        ship.SetParent(&first);
        // AddChild is called directly here, without SetParent, to reach its own precondition that
        // the child has no parent yet. The refusal must leave both wells as they were.
        second.AddChild(&ship);
        capture.Expect({u"child->GetIChildPtr()->GetParent() == NULL"});
        EXPECT_EQ(ship.GetParent(), &first);
        EXPECT_TRUE(second.GetChildren().IsEmpty());
        EXPECT_EQ(IDs(first.GetChildren()), std::vector<int>{3});
    }

    TEST(GravityWellTree, SetParentToTheCurrentParentDoesNothing)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& well = world.Create(TestKind::Planet);
        TestEntity& ship = world.Create(TestKind::Frigate);
        ship.SetPlayerIndex(0, 0);
        ship.SetParent(&well);
        ship.SetParent(&well);
        // If the second call filed the ship again, the notice to the player's knowledge would be
        // repeated and the list would no longer be a single 2.
        EXPECT_EQ(KnownOwned(world, well), std::vector<int>{2});
        capture.ExpectNone();
    }

    TEST(GravityWellTree, AncestorSearches)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity& planet = world.Create(TestKind::Planet);
        // The Parent bit lets the carrier hold the squad, which makes a chain of four: star,
        // planet, carrier, squad.
        TestEntity& carrier = world.Create(TestKind::CapitalShip | TestKind::Parent);
        TestEntity& squad = world.Create(TestKind::Squad);
        planet.SetParent(&star);
        carrier.SetParent(&planet);
        squad.SetParent(&carrier);

        EXPECT_EQ(squad.GetStar(), &star);
        EXPECT_EQ(squad.GetPlanet(), &planet);
        // The search stops at the nearest match going up, so the planet is found before the star,
        // although both are orbit bodies.
        EXPECT_EQ(squad.GetOrbitBody(), &planet);
        // The second argument decides whether the search may answer with the entity it starts
        // from. With false the planet finds no other planet above it, and its nearest orbit body
        // is the star.
        EXPECT_EQ(planet.FindAncestorOfType(ChildAncestorType::Planet, true), &planet);
        EXPECT_EQ(planet.FindAncestorOfType(ChildAncestorType::Planet, false), nullptr);
        EXPECT_EQ(planet.FindAncestorOfType(ChildAncestorType::OrbitBody, false), &star);
        EXPECT_EQ(star.GetStar(), &star);
        // A type outside the known range is reported and answered with null.
        EXPECT_EQ(carrier.FindAncestorOfType(7, false), nullptr);
        capture.Expect({u"kind >= ChildAncestorType::Star && kind <= ChildAncestorType::OrbitBody"});
    }

    TEST(GravityWellTree, DescendantsAndNonOrbitBodyChildren)
    {
        ReportCapture capture;
        TestWorld world;
        TestEntity& star = world.Create(TestKind::Star);                              // 1
        TestEntity& planet = world.Create(TestKind::Planet);                          // 2
        TestEntity& carrier = world.Create(TestKind::CapitalShip | TestKind::Parent); // 3
        TestEntity& squad = world.Create(TestKind::Squad);                            // 4
        TestEntity& starBase = world.Create(TestKind::StarBase);                      // 5
        TestEntity& wreck = world.Create(TestKind::Frigate);                          // 6
        planet.SetParent(&star);
        starBase.SetParent(&star);
        carrier.SetParent(&planet);
        squad.SetParent(&carrier);
        wreck.SetParent(&star);
        wreck.isDead = true;
        wreck.playsDeathEffects = true;
        // The flags set just above send the wreck to the star's dead children, which the searches
        // below include or leave out by their last argument.
        wreck.OnEntityDetached(0);

        EntityList all;
        star.GetAllDescendants(all, true);
        // Each living child is followed at once by its own descendants, and the dead come last:
        // planet 2 with 3 and 4 below it, then star base 5, then wreck 6.
        EXPECT_EQ(IDs(all), (std::vector<int>{2, 3, 4, 5, 6}));
        EntityList living;
        star.GetAllDescendants(living, false);
        EXPECT_EQ(IDs(living), (std::vector<int>{2, 3, 4, 5}));
        EntityList outside;
        star.GetNonOrbitBodyChildren(outside, true);
        // Only direct children count, so the carrier and squad below the planet are absent, and
        // the planet itself is left out as an orbit body.
        EXPECT_EQ(IDs(outside), (std::vector<int>{5, 6}));
        EXPECT_TRUE(star.IParent::GetPlanetModules().IsEmpty());
        // Parents without modules of their own hand out one shared empty list, hence the
        // comparison of addresses. A planet returns its own member instead.
        EXPECT_EQ(&star.IParent::GetPlanetModules(), &carrier.IParent::GetPlanetModules());
        EXPECT_EQ(&planet.IParent::GetPlanetModules(), &planet.planetModules);
        capture.ExpectNone();
    }

    TEST(GravityWellTree, OrderQueueQueries)
    {
        ReportCapture capture;
        TestWorld world(3);
        world.localPlayerIndex = 0;
        TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Orders);
        TestEntity& plain = world.Create(TestKind::Frigate);
        ship.SetPlayerIndex(0, 0);
        ship.PushExploreOrder();
        EXPECT_TRUE(IsEntityExploring(ship));
        EXPECT_EQ(GetEntityCurrentOrderType(ship), int(Order::EXPLORE));
        // An entity without an order queue answers -1.
        EXPECT_EQ(GetEntityCurrentOrderType(plain), -1);
        EXPECT_FALSE(IsEntityExploring(plain));

        ship.SetPlayerIndex(0, 0);
        EXPECT_TRUE(IsOrderQueueShownToLocalPlayer(ship));
        ship.SetPlayerIndex(1, 0);
        // The direction of the sharing matters: an entry in player 1's set alone does not show the
        // queue, and it appears once the local player's set names player 1.
        world.Player(1).sharedVision.insert(0);
        EXPECT_FALSE(IsOrderQueueShownToLocalPlayer(ship));
        world.Player(0).sharedVision.insert(1);
        EXPECT_TRUE(IsOrderQueueShownToLocalPlayer(ship));
        EXPECT_FALSE(IsOrderQueueShownToLocalPlayer(plain));
        capture.ExpectNone();
    }

    TEST(GravityWellTree, OrbitStepKeepsTheDistanceAndAZeroStepKeepsTheVelocity)
    {
        // One second turns the orbiter one degree about its parent's up axis:
        // it moves along the chord of that arc. An in-sector coordinate is a
        // float, held to the step of a float of its size: 1/128 near the far
        // edge of a sector, where an orbiter round a parent at a sector's
        // corner lands when it crosses into the next sector.
        struct Case
        {
            const char* name;
            Vector3 parent;
            float tolerance;
        };
        const Case cases[] = {
            {"inside a sector", Vector3(100.0f, 50.0f, 100.0f), 4e-5f},
            {"across a sector's edge", Vector3(0.0f, 0.0f, 0.0f), 1.0f / 128.0f},
        };
        // The chord of one degree at radius 100 is 2 * 100 * sin(0.5 degrees), about 1.7453.
        // Covered in one second, it is also the expected speed.
        const double chord = 2.0 * 100.0 * std::sin(0.5 * 3.14159265358979323846 / 180.0);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ReportCapture capture;
            TestWorld world;
            TestEntity& planet = world.Create(TestKind::Planet);
            TestEntity& mine = world.Create(TestKind::Orbiter);
            mine.SetParent(&planet);
            planet.basis.m_Position.m_SectorPosition = c.parent;
            mine.basis.m_Position.m_SectorPosition = c.parent + Vector3(100.0f, 0.0f, 0.0f);
            mine.UpdateOrbit(mine, 1.0f);
            const Vector3 velocity = mine.GetOrbitVelocity();
            EXPECT_NEAR(planet.basis.m_Position.GetVectorTo(mine.basis.m_Position).GetLength(), 100.0f, c.tolerance);
            EXPECT_NEAR(velocity.GetLength(), chord, c.tolerance);
            EXPECT_EQ(velocity.y, 0.0f);
            // A step of zero time has no displacement to divide by, so the velocity of the last
            // real step has to stay, bit for bit.
            mine.UpdateOrbit(mine, 0.0f);
            EXPECT_EQ(mine.GetOrbitVelocity().x, velocity.x);
            EXPECT_EQ(mine.GetOrbitVelocity().z, velocity.z);
            capture.ExpectNone();
        }
    }
}
