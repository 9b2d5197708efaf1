#include "Game/Galaxy/PathFinder.h"

#include "Engine/DataStructures/BinaryHeap.h"

#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Research/ResearchBoolModifierType.h"
#include "Support/ReportCapture.h"
#include "Support/TestCultureStep.h"
#include "Support/TestGalaxy.h"
#include "Support/TestGalaxyRecords.h"
#include "Support/TestRoutes.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Bodies of a test world for player 0 (two players), placed on a
        // plane; routes are asked of the world's own route finder.
        struct RouteFinderWorld
        {
            TestEntity& Body(unsigned kind, float x, float z = 0.0f)
            {
                TestEntity& body = world.Create(kind);
                body.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(x, 0.0f, z));
                return body;
            }
            TestEntity& Planet(float x, float z = 0.0f) { return Body(TestKind::Planet, x, z); }

            // The code and the route's entity IDs.
            std::pair<int, std::vector<int>> Find(const PathFinderParams& params)
            {
                EntityList route;
                const int code = world.GetPathFinder().FindPath(params, &route);
                return {code, IDs(route)};
            }
            PathFinderParams Request(TestEntity& from, TestEntity& to, int player = 0, int kind = 2)
            {
                PathFinderParams params(&from, &to, world.GetPlayer(player));
                params.requestKind = kind;
                return params;
            }

            ReportCapture reports;
            TestWorld world{2};
        };

        std::vector<int> RouteIDsOf(const std::vector<TestEntity*>& bodies)
        {
            std::vector<int> ids;
            for (const TestEntity* body : bodies)
            {
                ids.push_back(body->GetEntityID());
            }
            return ids;
        }
    }

    namespace
    {
        // The search of player 0 over lanes and wormholes (no gates, no
        // travelled wormholes, no retreat check; the enemy check against
        // player 1 alone) as it was first written: every step allowed is
        // weighed before the cost already known of its body is looked at.
        // The route finder must answer as this does, routes and codes alike.
        struct ReferenceNode
        {
            Entity* body = nullptr;
            ReferenceNode* parent = nullptr;
            float g = 0.0f;
            float f = 0.0f;
            bool isOpen = false;
            bool isClosed = false;
            int heapIndex = -1;
        };
        struct ReferenceF
        {
            float operator()(const ReferenceNode* node) const { return node->f; }
        };
        struct ReferencePlace
        {
            void operator()(ReferenceNode* node, int index) const { node->heapIndex = index; }
        };

        std::pair<int, std::vector<int>> ReferenceSearch(TestWorld& world, const PathFinderParams& params,
                                                         int bodyCount)
        {
            const PathFinder::TravelSpeeds speeds = PathFinder::GetTravelSpeeds(params);
            const int kind = params.requestKind;
            Entity& destination = *params.destination;
            const bool canTravelBetweenStars =
                world.Player(0).GetResearchBoolModifier(ResearchBoolModifierType::AllowGalaxyTravel);
            const auto isExplored = [](const Entity& body) {
                return body.GetIOrbitBodyPtr()->GetConstPlayerOrbitBodyInfo(0)->IsExplored();
            };
            std::map<const Entity*, ReferenceNode> nodes;
            BinaryHeap<ReferenceNode*, ReferenceF, ReferencePlace> open;
            open.Initialize(bodyCount);
            ReferenceNode& start = nodes[params.source];
            start.body = params.source;
            start.f = PathFinder::GetCost(destination, *params.source, kind, 0.0f, speeds);
            start.isOpen = true;
            open.Push(&start);
            int result = PathFindResult::Failed;
            while (!open.IsEmpty())
            {
                ReferenceNode* current = open.Top();
                open.Pop();
                current->isOpen = false;
                current->isClosed = true;
                if (current->body == &destination)
                {
                    std::vector<int> route;
                    for (const ReferenceNode* node = current; node->parent != nullptr; node = node->parent)
                    {
                        route.insert(route.begin(), node->body->GetEntityID());
                    }
                    return {PathFindResult::Success, route};
                }
                const IOrbitBody& body = *current->body->GetIOrbitBodyPtr();
                for (const Entity* connection : body.GetAllConnections())
                {
                    Entity* neighbour = body.GetOtherEnd(*connection);
                    if (neighbour == nullptr || !neighbour->GetIOrbitBodyPtr()->IsAvailableHyperspaceNode())
                    {
                        continue;
                    }
                    ReferenceNode& child = nodes[neighbour];
                    child.body = neighbour;
                    if (!isExplored(*current->body) && !isExplored(*neighbour))
                    {
                        result = std::max(result, int(PathFindResult::NoPathObserved));
                        continue;
                    }
                    if (!canTravelBetweenStars && current->body->GetIStarPtr() != nullptr &&
                        neighbour->GetIStarPtr() != nullptr)
                    {
                        result = std::max(result, int(PathFindResult::NoPathBetweenStars));
                        continue;
                    }
                    const PlayerOrbitBodyInfo& seen = *neighbour->GetIOrbitBodyPtr()->GetConstPlayerOrbitBodyInfo(0);
                    if (params.failIfEnemyPlanetFound && neighbour != current->body && neighbour != &destination &&
                        seen.GetLastDetectedPlayerOwnerIndex() == 1 &&
                        seen.GetLastDetectedFleetInfoOfEnemyEntities().HasAny())
                    {
                        result = std::max(result, int(PathFindResult::EnemyPlanetFound));
                        continue;
                    }
                    const float g = current->g + PathFinder::GetCost(*neighbour, *current->body, kind, 1.0f, speeds);
                    if ((child.isOpen || child.isClosed) && g >= child.g)
                    {
                        continue;
                    }
                    child.g = g;
                    child.isClosed = false;
                    child.parent = current;
                    child.f = g + PathFinder::GetCost(destination, *neighbour, kind, 0.0f, speeds);
                    if (child.isOpen)
                    {
                        open.Reposition(child.heapIndex);
                    }
                    else
                    {
                        open.Push(&child);
                        child.isOpen = true;
                    }
                }
            }
            return {result, {}};
        }

        // Player 0 last saw the body held by player 1, with forces there.
        PlayerOrbitBodyInfo& SeeEnemyForcesAt(TestEntity& body)
        {
            PlayerOrbitBodyInfo& seen = *body.GetPlayerOrbitBodyInfo(0);
            seen.SetLastDetectedPlayerOwnerIndex(1);
            FleetInfo forces;
            forces.SetDamagePerSecond(AttackType::Enum(0), 5.0f);
            seen.SetLastDetectedFleetInfoOfEnemyEntities(forces);
            return seen;
        }
    }

    // On random galaxies (stars among the planets, wells of every size,
    // bodies in other sectors, doubled lanes, wormholes, a lane and a
    // wormhole joining one pair that each end lists in its own order,
    // unexplored bodies, enemy forces seen at some bodies, with and without
    // the research of travel between stars), every step weighs the same
    // from the search's records as from the bodies, and every route by hops,
    // distance and time, avoiding enemy planets or not, and every failure's
    // code, is the first-written search's.
    TEST(PathFinder, RoutesAreThoseOfTheSearchThatWeighsEveryStepOnRandomGalaxies)
    {
        constexpr int COUNT = 24;
        int refusedForEnemies = 0;
        for (unsigned seed = 1; seed <= 4; ++seed)
        {
            SCOPED_TRACE(seed);
            RouteFinderWorld w;
            std::mt19937 draws(seed);
            const auto draw = [&draws](int count) { return int(draws() % unsigned(count)); };
            std::vector<TestEntity*> bodies;
            for (int i = 0; i < COUNT; ++i)
            {
                const float x = float(draw(20000));
                const float z = float(draw(20000));
                bodies.push_back(draw(6) == 0 ? &w.Body(TestKind::Star, x, z) : &w.Planet(x, z));
                bodies.back()->orbitBodyDefinition.hyperspaceExitRadius = float(draw(3) * draw(400));
                if (draw(3) == 0)
                {
                    bodies.back()->basis.m_Position.m_SectorIndexX = draw(3) - 1;
                }
            }
            for (int lane = 0; lane < COUNT * 2; ++lane)
            {
                const int a = draw(COUNT);
                const int b = draw(COUNT);
                const bool isWormhole = draw(10) == 0;
                if (a == b)
                {
                    continue;
                }
                TestEntity& from = *bodies[size_t(a)];
                TestEntity& to = *bodies[size_t(b)];
                TestEntity& first = AddPlanetConnection(
                    w.world, from, to, isWormhole ? PlanetConnectionType::Wormhole : PlanetConnectionType::PhaseLane);
                // Some pairs are joined twice, a lane and a wormhole, and the
                // far end lists the second first: a step and an estimate each
                // weigh by their own end's first connection.
                if (draw(6) == 0)
                {
                    AddPlanetConnection(w.world, from, to,
                                        isWormhole ? PlanetConnectionType::PhaseLane : PlanetConnectionType::Wormhole);
                    to.RemoveConnection(&first);
                    to.AddConnection(&first);
                }
            }
            for (TestEntity* body : bodies)
            {
                if (draw(4) != 0)
                {
                    MarkExplored(*body, 0);
                }
            }
            w.world.Player(0).enemies.insert(1);
            FleetInfo forces;
            forces.SetDamagePerSecond(AttackType::Enum(0), 5.0f);
            for (TestEntity* body : bodies)
            {
                // Held by the enemy with forces, held without, or neither.
                const int held = draw(6);
                if (held < 2)
                {
                    PlayerOrbitBodyInfo& seen = *body->GetPlayerOrbitBodyInfo(0);
                    seen.SetLastDetectedPlayerOwnerIndex(1);
                    if (held == 0)
                    {
                        seen.SetLastDetectedFleetInfoOfEnemyEntities(forces);
                    }
                }
            }
            w.world.Player(0).averageShipSpeed = float(1 + draw(20));
            w.world.Player(0).researchFlags[ResearchBoolModifierType::AllowGalaxyTravel] = seed % 2 == 0;
            // The search weighs from what it took of the bodies when it met
            // them: the same bits as GetCost from the bodies, for every pair,
            // kind and kind of connection (or none).
            PathFinder::TravelSpeeds speeds;
            speeds.subSpaceSpeed = float(1 + draw(30));
            speeds.phaseGateSpeed = float(1 + draw(3000));
            speeds.phaseLaneSpeed = float(1 + draw(3000));
            speeds.betweenSystemSpeed = float(1 + draw(3000));
            std::map<const Entity*, PathNode> met;
            for (TestEntity* body : bodies)
            {
                PathFinder::MeetNode(met[body], *body, 0);
            }
            for (TestEntity* from : bodies)
            {
                for (TestEntity* to : bodies)
                {
                    for (const int kind : {0, 1, 2})
                    {
                        const float plain = PathFinder::GetCost(*from, *to, kind, 1.0f, speeds);
                        const float weighed = PathFinder::GetNodeCost(met[from], met[to], kind, 1.0f, speeds);
                        EXPECT_EQ(std::memcmp(&plain, &weighed, sizeof(float)), 0)
                            << from->GetEntityID() << "->" << to->GetEntityID() << " kind " << kind << ": " << plain
                            << " and " << weighed;
                    }
                }
            }
            int found = 0;
            std::map<std::tuple<const Entity*, const Entity*, int, bool>, std::pair<int, std::vector<int>>> answers;
            for (TestEntity* from : bodies)
            {
                for (TestEntity* to : bodies)
                {
                    for (const int kind : {0, 1, 2})
                    {
                        for (const bool avoidEnemies : {false, true})
                        {
                            PathFinderParams params = w.Request(*from, *to, 0, kind);
                            params.failIfEnemyPlanetFound = avoidEnemies;
                            const auto expected = ReferenceSearch(w.world, params, COUNT);
                            EXPECT_EQ(w.Find(params), expected) << from->GetEntityID() << "->" << to->GetEntityID()
                                                                << " kind " << kind << " avoiding " << avoidEnemies;
                            found += expected.first == PathFindResult::Success && expected.second.size() > 1 ? 1 : 0;
                            refusedForEnemies += expected.first == PathFindResult::EnemyPlanetFound ? 1 : 0;
                            answers[{from, to, kind, avoidEnemies}] = expected;
                        }
                    }
                }
            }
            // Inside one unchanged world the searches of one kind share what
            // they learn: one destination from every source (its estimates
            // and, avoiding enemies, the codes that look at it), then every
            // destination from one source (the steps and their weights
            // alone), with the kind changing between the runs.
            {
                const PathFinder::UnchangedWorld unchanged(&w.world.GetPathFinder());
                for (const int kind : {2, 0, 1, 2})
                {
                    for (const bool avoidEnemies : {false, true})
                    {
                        for (const bool isDestinationFirst : {true, false})
                        {
                            for (TestEntity* outer : bodies)
                            {
                                for (TestEntity* inner : bodies)
                                {
                                    TestEntity* from = isDestinationFirst ? inner : outer;
                                    TestEntity* to = isDestinationFirst ? outer : inner;
                                    PathFinderParams params = w.Request(*from, *to, 0, kind);
                                    params.failIfEnemyPlanetFound = avoidEnemies;
                                    EXPECT_EQ(w.Find(params), (answers[{from, to, kind, avoidEnemies}]))
                                        << "unchanged world: " << from->GetEntityID() << "->" << to->GetEntityID()
                                        << " kind " << kind << " avoiding " << avoidEnemies;
                                }
                            }
                        }
                    }
                }
            }
            // Most pairs are joined by routes of more than one step.
            EXPECT_GT(found, COUNT * COUNT);
            w.reports.ExpectNone();
        }
        // Enemy forces leave some pairs without a route.
        EXPECT_GT(refusedForEnemies, 0);
    }

    // Inside the update a search asked again in a later tick answers from
    // what it remembered while nothing it rested on changed, and searches
    // afresh when something did: on random galaxies, tick after tick, enemy
    // forces come and go, retreat planets change, bodies are explored, the
    // average speed and the research of travel between stars change and a
    // lane is added; every request (plain, avoiding enemies, with the retreat
    // check, both, by hops) answers as a search afresh does. A change inside
    // a tick reaches the requests no tick's cache keeps.
    TEST(PathFinder, RememberedRoutesAnswerAsSearchesAfreshWhileTheWorldChanges)
    {
        constexpr int COUNT = 16;
        for (unsigned seed = 1; seed <= 3; ++seed)
        {
            SCOPED_TRACE(seed);
            RouteFinderWorld w;
            std::mt19937 draws(seed);
            const auto draw = [&draws](int count) { return int(draws() % unsigned(count)); };
            std::vector<TestEntity*> bodies;
            for (int i = 0; i < COUNT; ++i)
            {
                const float x = float(draw(20000));
                const float z = float(draw(20000));
                bodies.push_back(draw(6) == 0 ? &w.Body(TestKind::Star, x, z) : &w.Planet(x, z));
                bodies.back()->orbitBodyDefinition.hyperspaceExitRadius = float(draw(3) * draw(400));
            }
            for (int lane = 0; lane < COUNT * 2; ++lane)
            {
                const int a = draw(COUNT);
                const int b = draw(COUNT);
                if (a != b)
                {
                    AddPlanetConnection(w.world, *bodies[size_t(a)], *bodies[size_t(b)],
                                        draw(10) == 0 ? PlanetConnectionType::Wormhole : PlanetConnectionType::PhaseLane);
                }
            }
            for (TestEntity* body : bodies)
            {
                if (draw(4) != 0)
                {
                    MarkExplored(*body, 0);
                }
            }
            TestPlayer& player = w.world.Player(0);
            player.enemies.insert(1);
            player.averageShipSpeed = 5.0f;
            FleetInfo forces;
            forces.SetDamagePerSecond(AttackType::Enum(0), 5.0f);
            const auto changeForces = [&](TestEntity& body) {
                PlayerOrbitBodyInfo& seen = *body.GetPlayerOrbitBodyInfo(0);
                seen.SetLastDetectedPlayerOwnerIndex(1);
                seen.SetLastDetectedFleetInfoOfEnemyEntities(
                    seen.GetLastDetectedFleetInfoOfEnemyEntities().HasAny() ? FleetInfo() : forces);
            };
            const auto changeRetreat = [&](TestEntity& body) {
                if (!player.retreatPlanets.erase(&body))
                {
                    player.retreatPlanets.insert(&body);
                }
            };
            for (TestEntity* body : bodies)
            {
                if (draw(4) == 0)
                {
                    changeForces(*body);
                }
            }
            PathFinder& finder = w.world.GetPathFinder();
            using Answer = std::pair<int, std::vector<int>>;
            const auto direct = [&](const PathFinderParams& params) {
                EntityList route;
                const int code = finder.FindPathDirect(params, &route);
                return Answer{code, IDs(route)};
            };
            int refused = 0;
            int changedAnswers = 0;
            std::map<std::tuple<int, int, int>, Answer> before;
            finder.SetUpdating(true);
            for (int tick = 0; tick < 8; ++tick)
            {
                SCOPED_TRACE(tick);
                const int firstSearch = finder.GetCheckFrame();
                int requests = 0;
                for (int kind = 0; kind < 5; ++kind)
                {
                    // A change inside the tick, before the second half of
                    // the requests.
                    if (kind == 3 && tick % 4 == 1)
                    {
                        changeRetreat(*bodies[size_t(draw(COUNT))]);
                        changeForces(*bodies[size_t(draw(COUNT))]);
                    }
                    for (TestEntity* from : bodies)
                    {
                        for (TestEntity* to : bodies)
                        {
                            PathFinderParams params = w.Request(*from, *to, 0, kind == 4 ? 0 : 2);
                            params.failIfEnemyPlanetFound = kind == 1 || kind == 3;
                            params.failIfAssemblyStateRetreatPlanetFound = kind == 2 || kind == 3;
                            const Answer expected = direct(params);
                            EXPECT_EQ(w.Find(params), expected)
                                << from->GetEntityID() << "->" << to->GetEntityID() << " request " << kind;
                            ++requests;
                            refused += expected.first != PathFindResult::Success ? 1 : 0;
                            Answer& last = before[{from->GetEntityID(), to->GetEntityID(), kind}];
                            changedAnswers += tick > 0 && last != expected ? 1 : 0;
                            last = expected;
                        }
                    }
                }
                // Every request's reference search is one; an unchanged
                // tick adds none of its own.
                const int searches = finder.GetCheckFrame() - firstSearch - requests;
                if (tick == 4)
                {
                    EXPECT_EQ(searches, 0) << "nothing changed since the last tick";
                }
                else if (tick == 0)
                {
                    EXPECT_EQ(searches, requests) << "nothing remembered yet";
                }
                w.world.Tick();
                switch (tick % 4)
                {
                case 0:
                    MarkExplored(*bodies[size_t(draw(COUNT))], 0);
                    player.averageShipSpeed = float(2 + draw(20));
                    break;
                case 1:
                    changeForces(*bodies[size_t(draw(COUNT))]);
                    changeRetreat(*bodies[size_t(draw(COUNT))]);
                    break;
                case 2:
                    player.researchFlags[ResearchBoolModifierType::AllowGalaxyTravel] =
                        !player.researchFlags[ResearchBoolModifierType::AllowGalaxyTravel];
                    AddPlanetConnection(w.world, *bodies[size_t(draw(COUNT))], *bodies[size_t(draw(COUNT))],
                                        PlanetConnectionType::PhaseLane);
                    break;
                default:
                    break;
                }
            }
            finder.SetUpdating(false);
            EXPECT_GT(refused, 0);
            EXPECT_GT(changedAnswers, 0) << "the changes moved some answers";
            w.reports.ExpectNone();
        }
    }

    // A body to itself is there at once; by hops the fewest steps win (the
    // estimate is 0), by distance and by time the short chain does.
    TEST(PathFinder, ItselfAtOnceAndHopsFindTheFewestSteps)
    {
        RouteFinderWorld w;
        TestEntity& a = w.Planet(0.0f);
        TestEntity& b = w.Planet(1000.0f);
        TestEntity& c = w.Planet(2000.0f);
        TestEntity& d = w.Planet(3000.0f);
        TestEntity& detour = w.Planet(1500.0f, 40000.0f);
        AddExploredRoute(w.world, 0, {&a, &b, &c, &d});
        AddExploredRoute(w.world, 0, {&a, &detour, &d});

        EXPECT_EQ(w.Find(w.Request(a, a)), (std::pair<int, std::vector<int>>{0, {}}));
        EXPECT_EQ(w.Find(w.Request(a, d, 0, 0)), (std::pair<int, std::vector<int>>{0, RouteIDsOf({&detour, &d})}));
        for (int kind : {1, 2})
        {
            EXPECT_EQ(w.Find(w.Request(a, d, 0, kind)), (std::pair<int, std::vector<int>>{0, RouteIDsOf({&b, &c, &d})}))
                << kind;
        }
        EXPECT_EQ(w.Find(w.Request(d, a, 0, 2)), (std::pair<int, std::vector<int>>{0, RouteIDsOf({&c, &b, &a})}));
        // Without a lane there is no route, and nothing is refused: 1.
        TestEntity& island = w.Planet(500.0f, 500.0f);
        MarkExplored(island, 0);
        EXPECT_EQ(w.Find(w.Request(a, island)), (std::pair<int, std::vector<int>>{1, {}}));
        w.reports.ExpectNone();
    }

    // The two ends of a wormhole are no time apart, however far: once its
    // near end is taken from the open list, the route by time goes through
    // it and the route by distance does not (both take the near end before
    // the detour through c, whose estimate is larger). A lane costs its
    // length over the speed outside the wells plus the wells at the speed
    // inside them.
    TEST(PathFinder, AWormholePairCostsNoTime)
    {
        RouteFinderWorld w;
        TestEntity& a = w.Planet(0.0f);
        TestEntity& gate = w.Planet(0.0f, 3000.0f);
        TestEntity& farGate = w.Planet(900100.0f, 3000.0f);
        TestEntity& b = w.Planet(900100.0f);
        TestEntity& c = w.Planet(450050.0f, 45059.0f);
        AddExploredRoute(w.world, 0, {&a, &gate});
        AddExploredRoute(w.world, 0, {&farGate, &b});
        AddExploredRoute(w.world, 0, {&a, &c, &b});
        AddPlanetConnection(w.world, gate, farGate, PlanetConnectionType::Wormhole);

        PathFinder::TravelSpeeds speeds;
        speeds.subSpaceSpeed = 2.0f;
        speeds.phaseLaneSpeed = 10.0f;
        EXPECT_EQ(PathFinder::GetCost(gate, farGate, 2, 1.0f, speeds), 0.0f);
        a.orbitBodyDefinition.hyperspaceExitRadius = 20.0f;
        gate.orbitBodyDefinition.hyperspaceExitRadius = 10.0f;
        EXPECT_FLOAT_EQ(PathFinder::GetCost(a, gate, 2, 1.0f, speeds), 30.0f / 2.0f + 2970.0f / 10.0f);
        // Without a connection the phase gate speed holds (1 here).
        EXPECT_FLOAT_EQ(PathFinder::GetCost(a, b, 2, 1.0f, speeds), 20.0f / 2.0f + 900080.0f);
        EXPECT_EQ(PathFinder::GetCost(a, gate, 0, 1.0f, speeds), 1.0f);
        EXPECT_EQ(PathFinder::GetCost(a, a, 0, 1.0f, speeds), 0.0f);

        EXPECT_EQ(w.Find(w.Request(a, b, 0, 2)),
                  (std::pair<int, std::vector<int>>{0, RouteIDsOf({&gate, &farGate, &b})}));
        EXPECT_EQ(w.Find(w.Request(a, b, 0, 1)), (std::pair<int, std::vector<int>>{0, RouteIDsOf({&c, &b})}));
        w.reports.ExpectNone();
    }

    // A step between two bodies the player has not explored fails with 2;
    // the pirate raider and the rebels are not held to it.
    TEST(PathFinder, UnexploredEndsGiveTwoYetThePirateFindsTheRoute)
    {
        RouteFinderWorld w;
        TestEntity& home = w.Planet(0.0f);
        TestEntity& dark = w.Planet(1000.0f);
        TestEntity& darker = w.Planet(2000.0f);
        AddExploredRoute(w.world, 0, {&home});
        AddExploredRoute(w.world, 1, {&home});
        AddPlanetConnection(w.world, home, dark);
        AddPlanetConnection(w.world, dark, darker);

        EXPECT_EQ(w.Find(w.Request(home, dark)), (std::pair<int, std::vector<int>>{0, RouteIDsOf({&dark})}));
        EXPECT_EQ(w.Find(w.Request(home, darker)), (std::pair<int, std::vector<int>>{2, {}}));
        w.world.Player(1).isPirateRaider = true;
        const PathFinderParams pirate = w.Request(home, darker, 1);
        EXPECT_FALSE(pirate.failIfUnexplored);
        EXPECT_EQ(w.Find(pirate), (std::pair<int, std::vector<int>>{0, RouteIDsOf({&dark, &darker})}));
        w.world.Player(1).isPirateRaider = false;
        w.world.Player(1).isRebel = true;
        EXPECT_FALSE(w.Request(home, darker, 1).failIfUnexplored);
        w.reports.ExpectNone();
    }

    // A body last seen held by an enemy with forces there is refused on the
    // way (4), never as the destination; a request with the retry gets the
    // route through it.
    TEST(PathFinder, AnEnemyPlanetGivesFourAndTheRetryGoesThrough)
    {
        RouteFinderWorld w;
        TestEntity& home = w.Planet(0.0f);
        TestEntity& held = w.Planet(1000.0f);
        TestEntity& beyond = w.Planet(2000.0f);
        AddExploredRoute(w.world, 0, {&home, &held, &beyond});
        w.world.Player(0).enemies.insert(1);
        SeeEnemyForcesAt(held);

        PathFinderParams params = w.Request(home, beyond);
        EXPECT_EQ(w.Find(params).first, 0);
        params.failIfEnemyPlanetFound = true;
        EXPECT_EQ(w.Find(params), (std::pair<int, std::vector<int>>{4, {}}));
        EXPECT_EQ(w.Find(w.Request(home, held)).first, 0);
        PathFinderParams toHeld = w.Request(home, held);
        toHeld.failIfEnemyPlanetFound = true;
        EXPECT_EQ(w.Find(toHeld).first, 0) << "the destination itself is never refused";
        params.retryWithoutEnemyCheck = true;
        EXPECT_EQ(w.Find(params), (std::pair<int, std::vector<int>>{0, RouteIDsOf({&held, &beyond})}));
        // A friend there, or an enemy without forces, is no reason.
        w.world.Player(0).enemies.clear();
        params.retryWithoutEnemyCheck = false;
        EXPECT_EQ(w.Find(params).first, 0);
        w.reports.ExpectNone();
    }

    // A search asks the checks on the way of each body once and keeps the
    // answer for its own steps only: the next search, without an unchanged
    // world, sees forces or a retreat planet that came or went in between,
    // and a body that was the last search's destination is checked on the
    // way in the next.
    TEST(PathFinder, EachSearchAsksTheChecksOnTheWayAfresh)
    {
        RouteFinderWorld w;
        TestEntity& home = w.Planet(0.0f);
        TestEntity& held = w.Planet(1000.0f);
        TestEntity& beyond = w.Planet(2000.0f);
        TestEntity& side = w.Planet(1000.0f, 3000.0f);
        AddExploredRoute(w.world, 0, {&home, &held, &beyond});
        AddExploredRoute(w.world, 0, {&home, &side, &beyond});
        w.world.Player(0).enemies.insert(1);
        using Answer = std::pair<int, std::vector<int>>;
        const Answer direct{0, RouteIDsOf({&held, &beyond})};
        const Answer detour{0, RouteIDsOf({&side, &beyond})};
        PathFinderParams avoiding = w.Request(home, beyond);
        avoiding.failIfEnemyPlanetFound = true;
        PathFinderParams toHeld = w.Request(home, held);
        toHeld.failIfEnemyPlanetFound = true;
        PathFinderParams retreating = w.Request(home, beyond);
        retreating.failIfAssemblyStateRetreatPlanetFound = true;

        EXPECT_EQ(w.Find(avoiding), direct);
        PlayerOrbitBodyInfo& seen = SeeEnemyForcesAt(held);
        EXPECT_EQ(w.Find(toHeld), (Answer{0, RouteIDsOf({&held})}));
        EXPECT_EQ(w.Find(avoiding), detour) << "forces seen since the first search";
        seen.SetLastDetectedFleetInfoOfEnemyEntities(FleetInfo());
        EXPECT_EQ(w.Find(avoiding), direct) << "the forces have gone";

        EXPECT_EQ(w.Find(retreating), direct);
        w.world.Player(0).retreatPlanets.insert(&held);
        EXPECT_EQ(w.Find(retreating), detour);
        w.world.Player(0).retreatPlanets.clear();
        EXPECT_EQ(w.Find(retreating), direct);
        w.reports.ExpectNone();
    }

    // What the searches of an unchanged world keep holds only there: the
    // refusal of an enemy planet on the way is no refusal of that planet as
    // the destination, and once the world ends, forces gone and a body
    // explored since are seen by the next one.
    TEST(PathFinder, AnUnchangedWorldAnswersAsAloneAndTheNextSeesTheChanges)
    {
        RouteFinderWorld w;
        TestEntity& home = w.Planet(0.0f);
        TestEntity& held = w.Planet(1000.0f, 3000.0f);
        TestEntity& beyond = w.Planet(2000.0f);
        TestEntity& near = w.Planet(700.0f, 300.0f);
        TestEntity& far = w.Planet(1300.0f, 300.0f);
        AddExploredRoute(w.world, 0, {&home, &held, &beyond});
        // Neither end of the shortcut's middle step is explored yet.
        AddPlanetConnection(w.world, home, near, PlanetConnectionType::PhaseLane);
        AddPlanetConnection(w.world, near, far, PlanetConnectionType::PhaseLane);
        AddPlanetConnection(w.world, far, beyond, PlanetConnectionType::PhaseLane);
        w.world.Player(0).enemies.insert(1);
        PlayerOrbitBodyInfo& seen = SeeEnemyForcesAt(held);
        PathFinderParams avoiding = w.Request(home, beyond);
        avoiding.failIfEnemyPlanetFound = true;
        PathFinderParams toHeld = w.Request(home, held);
        toHeld.failIfEnemyPlanetFound = true;
        using Answer = std::pair<int, std::vector<int>>;
        const Answer throughHeld{0, RouteIDsOf({&held, &beyond})};
        PathFinder& finder = w.world.GetPathFinder();
        {
            const PathFinder::UnchangedWorld unchanged(&finder);
            EXPECT_EQ(w.Find(avoiding), (Answer{4, {}}));
            EXPECT_EQ(w.Find(toHeld), (Answer{0, RouteIDsOf({&held})}));
            EXPECT_EQ(w.Find(avoiding), (Answer{4, {}}));
            EXPECT_EQ(w.Find(w.Request(home, beyond)), throughHeld);
            EXPECT_EQ(w.Find(w.Request(held, home)), (Answer{0, RouteIDsOf({&home})}));
            EXPECT_EQ(w.Find(w.Request(home, beyond)), throughHeld);
            EXPECT_EQ(w.Find(avoiding), (Answer{4, {}}));
        }
        EXPECT_FALSE(finder.IsWorldUnchanged());

        seen.SetLastDetectedFleetInfoOfEnemyEntities(FleetInfo());
        {
            const PathFinder::UnchangedWorld unchanged(&finder);
            EXPECT_EQ(w.Find(avoiding), throughHeld) << "the forces have gone";
            EXPECT_EQ(w.Find(w.Request(home, beyond)), throughHeld);
        }
        MarkExplored(near, 0);
        {
            const PathFinder::UnchangedWorld unchanged(&finder);
            EXPECT_EQ(w.Find(w.Request(home, beyond)), (Answer{0, RouteIDsOf({&near, &far, &beyond})}))
                << "the shortcut is explored";
        }
        w.reports.ExpectNone();
    }

    // Each refusal's code, and of several refusals the largest.
    TEST(PathFinder, RefusedStepsGiveTheirCodesAndTheLargestWins)
    {
        RouteFinderWorld w;
        TestEntity& starA = w.Body(TestKind::Star, 0.0f);
        TestEntity& starB = w.Body(TestKind::Star, 50000.0f);
        TestEntity& home = w.Planet(100.0f);
        TestEntity& retreat = w.Planet(1000.0f);
        TestEntity& goal = w.Planet(2000.0f);
        TestEntity& dark = w.Planet(0.0f, 1000.0f);
        TestEntity& darker = w.Planet(0.0f, 2000.0f);
        AddExploredRoute(w.world, 0, {&starA, &starB});
        AddExploredRoute(w.world, 0, {&home, &retreat, &goal});
        AddPlanetConnection(w.world, home, dark);
        AddPlanetConnection(w.world, dark, darker);
        AddPlanetConnection(w.world, darker, goal);
        w.world.Player(0).retreatPlanets.insert(&retreat);
        TestEntity& ship = w.world.Create(TestKind::Frigate | TestKind::RigidBody | TestKind::ShipPhysics |
                                          TestKind::Move | TestKind::Orders);
        ship.shipPhysicsDefinition.maxAccelerationLinear = 10.0f;
        ship.SetParent(&home);
        ship.SetPlayerIndex(0, 0);

        struct Case
        {
            const char* name;
            std::function<void(PathFinderParams&)> setUp;
            int code;
        };
        const std::vector<Case> cases = {
            {"stars without the research", [&](PathFinderParams& p) { p.source = &starA, p.destination = &starB; }, 3},
            {"no trade port", [](PathFinderParams& p) { p.failIfTradePortNotFound = true; }, 5},
            {"a traveller without a drive", [&](PathFinderParams& p) { p.traveller = &ship; }, 6},
            {"a traveller that cannot move",
             [&](PathFinderParams& p) {
                 ship.shipPhysicsDefinition.maxAccelerationLinear = 0.0f;
                 p.traveller = &ship;
             },
             7},
            // The retreat planet refuses 8, the unexplored branch 2: 8 wins.
            {"a retreat planet", [](PathFinderParams& p) { p.failIfAssemblyStateRetreatPlanetFound = true; }, 8},
        };
        w.world.Player(0).researchFlags[ResearchBoolModifierType::AllowGalaxyTravel] = false;
        for (const Case& c : cases)
        {
            PathFinderParams params = w.Request(home, goal);
            c.setUp(params);
            EXPECT_EQ(w.Find(params), (std::pair<int, std::vector<int>>{c.code, {}})) << c.name;
        }
        w.world.Player(0).researchFlags[ResearchBoolModifierType::AllowGalaxyTravel] = true;
        EXPECT_EQ(w.Find(w.Request(starA, starB)).first, 0);
        w.reports.ExpectNone();
    }

    // Every speed is at least 1: a speed that is not finite or not above 1
    // (the average speed of a player without ships is 0 / 0) counts as 1,
    // so no NaN reaches a cost or the heap.
    // A step costs what the connection listed first by the body stepped to
    // says, towards the body stepped from: a and d are joined by a lane and
    // by a wormhole, each listing them in its own order. Where d lists the
    // wormhole first the step a -> d is free and the route goes through a;
    // where d lists the lane first it costs the lane and the route through
    // b is shorter, although a lists the wormhole first.
    TEST(PathFinder, AStepCostsByTheFirstConnectionTheArrivingBodyLists)
    {
        for (const bool wormholeFirstAtD : {true, false})
        {
            SCOPED_TRACE(wormholeFirstAtD);
            RouteFinderWorld w;
            TestEntity& s = w.Planet(0.0f);
            TestEntity& a = w.Planet(50000.0f, 20000.0f);
            TestEntity& b = w.Planet(50000.0f, 100.0f);
            TestEntity& d = w.Planet(100000.0f);
            AddExploredRoute(w.world, 0, {&s, &a});
            AddExploredRoute(w.world, 0, {&s, &b, &d});
            TestEntity& lane = AddPlanetConnection(w.world, a, d);
            TestEntity& wormhole = AddPlanetConnection(w.world, a, d, PlanetConnectionType::Wormhole);
            // Each end lists the other connection first.
            TestEntity& firstAtA = wormholeFirstAtD ? lane : wormhole;
            TestEntity& firstAtD = wormholeFirstAtD ? wormhole : lane;
            for (auto [body, first] : {std::pair<TestEntity*, TestEntity*>{&a, &firstAtA}, {&d, &firstAtD}})
            {
                for (TestEntity* connection : {&lane, &wormhole})
                {
                    if (connection != first)
                    {
                        body->RemoveConnection(connection);
                        body->AddConnection(connection);
                    }
                }
            }
            ASSERT_EQ(d.GetConnectionTo(&a), &firstAtD);
            ASSERT_EQ(a.GetConnectionTo(&d), &firstAtA);

            const std::vector<TestEntity*> expected =
                wormholeFirstAtD ? std::vector<TestEntity*>{&a, &d} : std::vector<TestEntity*>{&b, &d};
            EXPECT_EQ(w.Find(w.Request(s, d)), (std::pair<int, std::vector<int>>{0, RouteIDsOf(expected)}));
            w.reports.ExpectNone();
        }
    }

    TEST(PathFinder, ASpeedNotFiniteOrBelowOneCountsAsOne)
    {
        RouteFinderWorld w;
        TestEntity& a = w.Planet(0.0f);
        TestEntity& b = w.Planet(1000.0f);
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float infinity = std::numeric_limits<float>::infinity();
        for (const auto& [average, expected] : std::vector<std::pair<float, float>>{
                 {nan, 1.0f}, {infinity, 1.0f}, {0.0f, 1.0f}, {-3.0f, 1.0f}, {0.5f, 1.0f}, {7.5f, 7.5f}})
        {
            w.world.Player(0).averageShipSpeed = average;
            const PathFinder::TravelSpeeds speeds = PathFinder::GetTravelSpeeds(w.Request(a, b));
            EXPECT_EQ(speeds.subSpaceSpeed, expected) << average;
            // No race: no hyperspace speed either.
            EXPECT_EQ(speeds.phaseLaneSpeed, 1.0f);
        }
        w.world.Player(0).averageShipSpeed = nan;
        AddExploredRoute(w.world, 0, {&a, &b});
        EXPECT_EQ(w.Find(w.Request(a, b)), (std::pair<int, std::vector<int>>{0, RouteIDsOf({&b})}));
        w.reports.ExpectNone();
    }

    // The open storage follows the galaxy's orbit bodies: a hub with more
    // neighbours than any fixed first size fills no heap.
    TEST(PathFinder, TheOpenStorageGrowsWithTheOrbitBodies)
    {
        RouteFinderWorld w;
        TestEntity& hub = w.Planet(0.0f);
        MarkExplored(hub, 0);
        TestEntity* last = nullptr;
        for (int i = 0; i < 205; ++i)
        {
            last = &w.Planet(100.0f + float(i), 50.0f);
            AddExploredRoute(w.world, 0, {&hub, last});
        }
        TestEntity& beyond = w.Planet(0.0f, 9000.0f);
        AddExploredRoute(w.world, 0, {last, &beyond});
        EXPECT_EQ(w.Find(w.Request(hub, beyond, 0, 0)),
                  (std::pair<int, std::vector<int>>{0, RouteIDsOf({last, &beyond})}));
        w.reports.ExpectNone();
    }

    // The open list has no second key: of equal f values the heap's own
    // order decides. The source's four neighbours A, B, C, E (in lane
    // order) all have f 1 by hops; after A is taken, E moves to the top and
    // is taken before B, so the destination, behind both B and E, is
    // reached through E.
    TEST(PathFinder, EqualFValuesLeaveTheHeapInItsOwnOrder)
    {
        RouteFinderWorld w;
        TestEntity& source = w.Planet(0.0f);
        TestEntity& a = w.Planet(100.0f);
        TestEntity& b = w.Planet(200.0f);
        TestEntity& c = w.Planet(300.0f);
        TestEntity& e = w.Planet(400.0f);
        TestEntity& goal = w.Planet(500.0f);
        for (TestEntity* next : {&a, &b, &c, &e})
        {
            AddExploredRoute(w.world, 0, {&source, next});
        }
        AddExploredRoute(w.world, 0, {&b, &goal});
        AddExploredRoute(w.world, 0, {&e, &goal});

        EXPECT_EQ(w.Find(w.Request(source, goal, 0, 0)),
                  (std::pair<int, std::vector<int>>{0, RouteIDsOf({&e, &goal})}));
        w.reports.ExpectNone();
    }

    // During a tick one request of a player from one body is searched once
    // and answered from the cache after; a request of no cache type is
    // remembered, and the next tick answers from what was remembered until
    // something the search rested on changes; outside the tick nothing is
    // cached or remembered.
    TEST(PathFinder, ARouteIsCachedForTheTickThatFoundIt)
    {
        RouteFinderWorld w;
        TestEntity& a = w.Planet(0.0f);
        TestEntity& b = w.Planet(1000.0f);
        AddExploredRoute(w.world, 0, {&a, &b});
        PathFinder& finder = w.world.GetPathFinder();
        const auto searchesFor = [&](const PathFinderParams& params) {
            const int before = finder.GetCheckFrame();
            EXPECT_EQ(w.Find(params), (std::pair<int, std::vector<int>>{0, RouteIDsOf({&b})}));
            EXPECT_EQ(w.Find(params), (std::pair<int, std::vector<int>>{0, RouteIDsOf({&b})}));
            return finder.GetCheckFrame() - before;
        };

        EXPECT_EQ(searchesFor(w.Request(a, b)), 2) << "outside the tick";
        finder.SetUpdating(true);
        EXPECT_EQ(searchesFor(w.Request(a, b)), 1);
        PathFinderParams avoiding = w.Request(a, b);
        avoiding.failIfEnemyPlanetFound = true;
        EXPECT_EQ(searchesFor(avoiding), 1) << "a list of its own";
        EXPECT_EQ(searchesFor(w.Request(a, b)), 0);
        PathFinderParams byHops = w.Request(a, b, 0, 0);
        EXPECT_EQ(searchesFor(byHops), 1) << "no cache type: the second is the first one remembered";
        w.world.Tick();
        EXPECT_EQ(searchesFor(w.Request(a, b)), 0) << "the next tick: remembered, nothing changed";
        w.world.Tick();
        w.world.Player(0).averageShipSpeed = 7.0f;
        EXPECT_EQ(searchesFor(w.Request(a, b)), 1) << "the next tick, the speed changed";
        finder.SetUpdating(false);
        w.reports.ExpectNone();
    }

    // The length-only answer is the route's size and code for every pair
    // and request (cached, cached avoiding enemies with the retry, and not
    // cached), outside the tick and within it; within it either question
    // fills the cache that answers the other, so each route is searched
    // once.
    TEST(PathFinder, TheRouteLengthIsTheSizeOfTheRouteItAnswersFor)
    {
        RouteFinderWorld w;
        TestEntity& home = w.Planet(0.0f);
        TestEntity& held = w.Planet(1000.0f);
        TestEntity& beyond = w.Planet(2000.0f);
        TestEntity& side = w.Planet(1000.0f, 800.0f);
        TestEntity& alone = w.Planet(5000.0f);
        AddExploredRoute(w.world, 0, {&home, &held, &beyond});
        AddExploredRoute(w.world, 0, {&home, &side, &beyond});
        KnowRoute(w.world, 0, {&alone});
        w.world.Player(0).enemies.insert(1);
        SeeEnemyForcesAt(held);
        const std::vector<TestEntity*> bodies{&home, &held, &beyond, &side, &alone};
        PathFinder& finder = w.world.GetPathFinder();

        const auto requestsFor = [&](TestEntity& from, TestEntity& to)
        {
            PathFinderParams avoiding = w.Request(from, to);
            avoiding.failIfEnemyPlanetFound = true;
            avoiding.retryWithoutEnemyCheck = true;
            PathFinderParams strict = w.Request(from, to);
            strict.failIfEnemyPlanetFound = true;
            return std::vector<PathFinderParams>{w.Request(from, to), avoiding, strict, w.Request(from, to, 0, 0)};
        };
        const auto compareAll = [&](bool lengthFirst, const char* when)
        {
            for (TestEntity* from : bodies)
            {
                for (TestEntity* to : bodies)
                {
                    for (const PathFinderParams& params : requestsFor(*from, *to))
                    {
                        int steps = -1;
                        std::pair<int, std::vector<int>> found;
                        int code = 0;
                        if (lengthFirst)
                        {
                            code = finder.FindPathSteps(params, steps);
                            found = w.Find(params);
                        }
                        else
                        {
                            found = w.Find(params);
                            code = finder.FindPathSteps(params, steps);
                        }
                        EXPECT_EQ(code, found.first) << when << " " << from->GetEntityID() << "-" << to->GetEntityID();
                        EXPECT_EQ(steps, int(found.second.size()))
                            << when << " " << from->GetEntityID() << "-" << to->GetEntityID();
                    }
                }
            }
        };

        compareAll(true, "outside the tick");
        compareAll(false, "outside the tick");
        int steps = -1;
        EXPECT_EQ(finder.FindPathSteps(requestsFor(home, beyond)[2], steps), PathFindResult::Success);
        EXPECT_EQ(steps, 2) << "around the enemy";
        EXPECT_EQ(finder.FindPathSteps(w.Request(home, alone), steps), PathFindResult::Failed);
        EXPECT_EQ(steps, 0);

        finder.SetUpdating(true);
        const int before = finder.GetCheckFrame();
        EXPECT_EQ(finder.FindPathSteps(w.Request(home, beyond), steps), PathFindResult::Success);
        EXPECT_EQ(w.Find(w.Request(home, beyond)).second.size(), 2u);
        EXPECT_EQ(finder.GetCheckFrame() - before, 1) << "the route came from the length's cache entry";
        compareAll(true, "in the tick");
        w.world.Tick();
        compareAll(false, "the next tick");
        finder.SetUpdating(false);
        w.reports.ExpectNone();
    }

    // The routes of one body to many destinations (more than the cache's
    // index holds before it grows, twice) are each searched once in a tick
    // and each answered with its own route after, in any order; a cache
    // emptied by a change of lanes, and the next tick's once the speed
    // changed, search again.
    TEST(PathFinder, EachOfManyDestinationsKeepsItsOwnCachedRoute)
    {
        RouteFinderWorld w;
        TestEntity& hub = w.Planet(0.0f);
        std::vector<TestEntity*> spokes;
        for (int i = 0; i < 40; ++i)
        {
            spokes.push_back(&w.Planet(100.0f * float(i + 1), i % 2 == 0 ? 50.0f : -50.0f));
        }
        // Every other spoke is reached through the one before it.
        for (size_t i = 0; i < spokes.size(); i += 2)
        {
            AddExploredRoute(w.world, 0, {&hub, spokes[i], spokes[i + 1]});
        }
        const auto expected = [&](size_t i) {
            return i % 2 == 0 ? std::pair<int, std::vector<int>>{0, RouteIDsOf({spokes[i]})}
                              : std::pair<int, std::vector<int>>{0, RouteIDsOf({spokes[i - 1], spokes[i]})};
        };
        PathFinder& finder = w.world.GetPathFinder();
        finder.SetUpdating(true);
        const auto askAll = [&](bool backwards) {
            const int before = finder.GetCheckFrame();
            for (size_t k = 0; k < spokes.size(); ++k)
            {
                const size_t i = backwards ? spokes.size() - 1 - k : k;
                EXPECT_EQ(w.Find(w.Request(hub, *spokes[i])), expected(i)) << i;
            }
            return finder.GetCheckFrame() - before;
        };

        const int searched = askAll(false);
        EXPECT_GT(searched, 0);
        EXPECT_EQ(askAll(true), 0) << "every route from the cache";
        hub.GetIOrbitBodyPtr()->OnConnectionsChanged();
        EXPECT_EQ(askAll(true), searched) << "the lanes changed";
        EXPECT_EQ(askAll(false), 0);
        w.world.Tick();
        EXPECT_EQ(askAll(false), 0) << "the next tick: remembered, nothing changed";
        w.world.Tick();
        w.world.Player(0).averageShipSpeed = 7.0f;
        EXPECT_EQ(askAll(false), searched) << "the next tick, the speed changed";
        EXPECT_EQ(askAll(true), 0);
        finder.SetUpdating(false);
        w.reports.ExpectNone();
    }

    // The galaxy raises the flag for its tick and lowers it after: a route
    // asked for twice within a step is searched once.
    TEST(PathFinder, TheGalaxysTickCachesItsRoutes)
    {
        ReportCapture capture;
        TestGalaxyRecords records;
        TestGalaxy galaxy;
        TestGalaxyRecords::AddPlayers(galaxy, 2);
        Entity& planet = TestGalaxyRecords::Place(galaxy, u"PlanetA", GalaxyPosition());
        Entity& other =
            TestGalaxyRecords::Place(galaxy, u"PlanetA", GalaxyPosition(0, 0, 0, Vector3(900.0f, 0.0f, 0.0f)));
        galaxy.FlushCreatedEntities();
        PathFinder& finder = galaxy.GetPathFinder();

        struct AskTwice final : GalaxyTickObserver
        {
            void OnStep(const char16_t* name, float) override
            {
                if (std::u16string(name) != u"ai")
                {
                    return;
                }
                isUpdating = finder->IsUpdating();
                const int before = finder->GetCheckFrame();
                for (int i = 0; i < 2; ++i)
                {
                    EntityList route;
                    codes.push_back(galaxy->FindPath(route, *params));
                }
                searches = finder->GetCheckFrame() - before;
            }
            Galaxy* galaxy = nullptr;
            PathFinder* finder = nullptr;
            const PathFinderParams* params = nullptr;
            bool isUpdating = false;
            int searches = 0;
            std::vector<int> codes;
        };
        const PathFinderParams params(&planet, &other, galaxy.GetPlayer(0));
        AskTwice observer;
        observer.galaxy = &galaxy;
        observer.finder = &finder;
        observer.params = &params;
        galaxy.GetSystems()->SetTickObserver(&observer);
        galaxy.Update();
        g_TimeSystem.AdvanceGameTime();
        galaxy.GetSystems()->SetTickObserver(nullptr);

        EXPECT_TRUE(observer.isUpdating);
        EXPECT_FALSE(finder.IsUpdating());
        EXPECT_EQ(observer.searches, 1);
        EXPECT_EQ(observer.codes, (std::vector<int>{PathFindResult::Failed, PathFindResult::Failed}));
        capture.TakeAll();
    }
}
