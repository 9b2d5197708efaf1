#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/GalaxyScenarioRandomizer.h"
#include "Game/Galaxy/PathFinder.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAI.h"
#include "Support/MiniGalaxy.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The plain rule: every pair of planets searched, the shortest route kept.
        int ShortestRoutePairByPair(TestWorld& world, int from, int to)
        {
            const IPlayer* source = world.GetPlayer(from)->GetIPlayerPtr();
            const IPlayer* target = world.GetPlayer(to)->GetIPlayerPtr();
            int shortest = PlayerAI::NO_ROUTE_STEPS;
            for (Entity* planet : target->GetOwnedPlanets())
            {
                for (Entity* owned : source->GetOwnedPlanets())
                {
                    EntityList route;
                    if (world.FindPath(route, PathFinderParams(owned, planet, world.GetPlayer(from))) ==
                        PathFindResult::Success)
                    {
                        shortest = std::min(shortest, route.Size());
                    }
                }
            }
            return shortest;
        }

        // A started generated galaxy whose stars all connect, and its planets.
        struct ConnectedGalaxy
        {
            MiniGalaxy mini;
            std::vector<Entity*> planets;
            bool started = false;

            explicit ConnectedGalaxy(const std::function<void(GalaxyScenarioRandomizer::StarParams&)>& shape = {})
            {
                GalaxySetup setup = mini.RandomSetup();
                for (GalaxyScenarioRandomizer::StarParams& star : setup.randomScenario.randomizerParams.stars)
                {
                    star.connectionChance = 1.0f;
                    if (shape)
                    {
                        shape(star);
                    }
                }
                started = mini.Start(setup);
                if (started)
                {
                    for (Entity* planet : *mini.World().GetPlanetEntities())
                    {
                        planets.push_back(planet);
                    }
                }
            }
        };
    }

    // The empire distances ask, at every change of a planet's owner, for
    // the shortest route from any planet of one player to any planet of
    // another; planets that no route could reach in fewer steps than the
    // shortest so far are not searched. On a generated map whose planets
    // change hands and whose wells each player knows or not at random, the
    // answer equals the plain pair-by-pair rule, outside the tick and from
    // the tick's route cache, and no route is shorter than the fewest
    // steps the skipping rests on.
    TEST(PlayerAIRouteSteps, TheShortestRouteToAPlayerIsTheSmallestOverEveryPairOfPlanets)
    {
        ConnectedGalaxy galaxy([](GalaxyScenarioRandomizer::StarParams& star) {
            GalaxyScenarioRandomizer::PlanetGroup& group = star.rings[0].planetGroups[0];
            group.minCount = 4;
            group.maxCount = 6;
        });
        ASSERT_TRUE(galaxy.started);
        TestWorld& world = galaxy.mini.World();
        ReportCapture capture;
        const std::vector<Entity*>& planets = galaxy.planets;
        ASSERT_GE(planets.size(), 8u);
        const int owners[] = {0, 1, 10, -1};
        PathFinder& finder = world.GetPathFinder();
        uint32_t draws = 69u;
        const auto draw = [&draws](uint32_t count) {
            draws = draws * 1664525u + 1013904223u;
            return (draws >> 16) % count;
        };
        int found = 0;
        for (int round = 0; round < 40; ++round)
        {
            for (Entity* planet : planets)
            {
                const int owner = owners[draw(4)];
                if (IPlayerOwned::GetEntityPlayerOwnerIndex(planet) != owner)
                {
                    planet->GetIPlayerOwnedPtr()->SetPlayerIndex(owner, 0);
                }
            }
            for (Entity* body : *world.GetOrbitBodyEntities())
            {
                for (int player : {0, 1, 10})
                {
                    if (PlayerOrbitBodyInfo* info = body->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(player))
                    {
                        info->SetExplored(draw(4) != 0);
                    }
                }
            }
            for (const bool updating : {false, true})
            {
                finder.SetUpdating(updating);
                for (int from : {0, 1, 10})
                {
                    const IPlayer& source = *world.GetPlayer(from)->GetIPlayerPtr();
                    for (int to : {0, 1, 10})
                    {
                        const IPlayer& target = *world.GetPlayer(to)->GetIPlayerPtr();
                        if (from == to)
                        {
                            continue;
                        }
                        const int expected = ShortestRoutePairByPair(world, from, to);
                        EXPECT_EQ(source.GetRouteStepsToPlayer(to), expected)
                            << "round " << round << " from " << from << " to " << to << " updating " << updating;
                        found += expected != PlayerAI::NO_ROUTE_STEPS ? 1 : 0;
                        if (source.GetOwnedPlanets().IsEmpty() || target.GetOwnedPlanets().IsEmpty())
                        {
                            continue;
                        }
                        std::vector<int> hops;
                        finder.FindFewestHops(PathFinderParams(*source.GetOwnedPlanets().begin(),
                                                               *target.GetOwnedPlanets().begin(),
                                                               world.GetPlayer(from)),
                                              source.GetOwnedPlanets(), target.GetOwnedPlanets(), hops);
                        size_t index = 0;
                        for (Entity* planet : target.GetOwnedPlanets())
                        {
                            for (Entity* owned : source.GetOwnedPlanets())
                            {
                                EntityList route;
                                if (world.FindPath(route, PathFinderParams(owned, planet, world.GetPlayer(from))) ==
                                    PathFindResult::Success)
                                {
                                    EXPECT_GE(route.Size(), hops[index]) << "round " << round;
                                }
                            }
                            ++index;
                        }
                    }
                }
            }
            finder.SetUpdating(false);
            // A fresh route cache for the next round's map.
            g_TimeSystem.AdvanceGameTime();
        }
        // Not every distance is the no-route answer.
        EXPECT_GT(found, 20);
        capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    // Inside a tick the route finder writes a player's fewest-hops pass back
    // rather than walking it again while nothing it rests on has changed.
    // Each change below, made inside the tick between two counts of one
    // player, alters the counts; the second count must be what a fresh pass
    // gives after the change, not the remembered one.
    TEST(PlayerAIRouteSteps, AChangeInsideTheTickIsSeenByTheNextFewestHopsCount)
    {
        struct Case
        {
            const char* name;
            void (*change)(TestWorld& world, Entity& home, Entity& other);
        };
        const Case cases[] = {
            {"the player gains a planet",
             [](TestWorld&, Entity&, Entity& other) { other.GetIPlayerOwnedPtr()->SetPlayerIndex(0, 0); }},
            {"every body turns unexplored",
             [](TestWorld& world, Entity&, Entity&) {
                 for (Entity* body : *world.GetOrbitBodyEntities())
                 {
                     body->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetExplored(false);
                 }
             }},
            {"the home planet loses its connections",
             [](TestWorld&, Entity& home, Entity&) {
                 IOrbitBody& body = *home.GetIOrbitBodyPtr();
                 std::vector<Entity*> connections;
                 for (Entity* connection : body.GetAllConnections())
                 {
                     connections.push_back(connection);
                 }
                 for (Entity* connection : connections)
                 {
                     body.RemoveConnection(connection);
                 }
             }},
            {"every other body stops taking travellers",
             [](TestWorld& world, Entity& home, Entity&) {
                 for (Entity* body : *world.GetOrbitBodyEntities())
                 {
                     if (body != &home)
                     {
                         body->GetIOrbitBodyPtr()->SetAvailableHyperspaceNode(false);
                     }
                 }
             }},
        };
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.name);
            ConnectedGalaxy galaxy;
            ASSERT_TRUE(galaxy.started);
            TestWorld& world = galaxy.mini.World();
            ReportCapture capture;
            const std::vector<Entity*>& planets = galaxy.planets;
            ASSERT_GE(planets.size(), 3u);
            // Player 0 holds one planet and knows the whole map; the counts
            // go to every body.
            for (Entity* planet : planets)
            {
                const int owner = planet == planets[0] ? 0 : -1;
                if (IPlayerOwned::GetEntityPlayerOwnerIndex(planet) != owner)
                {
                    planet->GetIPlayerOwnedPtr()->SetPlayerIndex(owner, 0);
                }
            }
            for (Entity* body : *world.GetOrbitBodyEntities())
            {
                body->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetExplored(true);
            }
            const IPlayer& player = *world.GetPlayer(0)->GetIPlayerPtr();
            const EntityList& bodies = *world.GetOrbitBodyEntities();
            PathFinder& finder = world.GetPathFinder();
            const auto count = [&] {
                std::vector<int> hops;
                finder.FindFewestHops(PathFinderParams(planets[0], planets[1], world.GetPlayer(0)),
                                      player.GetOwnedPlanets(), bodies, hops);
                return hops;
            };
            finder.SetUpdating(true);
            const std::vector<int> before = count();
            EXPECT_EQ(count(), before);
            test.change(world, *planets[0], *planets[planets.size() - 1]);
            const std::vector<int> inside = count();
            finder.SetUpdating(false);
            const std::vector<int> fresh = count();
            EXPECT_NE(fresh, before) << "the change must alter the counts";
            EXPECT_EQ(inside, fresh);
            capture.ExpectNone();
        }
    }
}
