#include "Game/Galaxy/OrbitBodyRingSearch.h"

#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Game/Player/PlayerOrbitBodyInfo.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The searches as plain list walks, with linear membership tests:
        // what the ring search must answer, list order included.
        void CollectRingByLists(const EntityList& ring, EntityList& result, EntityList& neighbours,
                                const IsPlanetValid& predicate)
        {
            neighbours.Clear();
            for (const Entity* body : ring)
            {
                body->GetIOrbitBodyPtr()->CollectConnectedOrbitBodies(result, &neighbours, predicate);
            }
        }

        bool FindThreatsByLists(int playerIndex, EntityList& threats, Entity& start)
        {
            const PlayerOrbitBodyInfo* startInfo = start.GetIOrbitBodyPtr()->GetConstPlayerOrbitBodyInfo(playerIndex);
            if (startInfo == nullptr || !startInfo->IsExplored())
            {
                return false;
            }
            const IsPlanetAttackable attackable(playerIndex);
            const IsPlanetFriendly friendly(playerIndex);
            EntityList visited;
            EntityList frontier;
            EntityList neighbours;
            frontier.PushBack(&start);
            while (!frontier.IsEmpty())
            {
                CollectRingByLists(frontier, threats, neighbours, attackable);
                for (Entity* body : frontier)
                {
                    visited.PushBack(body);
                }
                if (!threats.IsEmpty())
                {
                    return true;
                }
                frontier.Clear();
                for (Entity* neighbour : neighbours)
                {
                    if (!visited.Contains(neighbour))
                    {
                        (friendly(*neighbour) ? visited : frontier).PushBack(neighbour);
                    }
                }
            }
            return false;
        }

        void FindPlanetsNearByLists(const EntityList& owned, EntityList& planets, const IsPlanetValid& filter,
                                    bool expand)
        {
            EntityList ring = owned;
            EntityList visited = owned;
            EntityList neighbours;
            while (!ring.IsEmpty())
            {
                CollectRingByLists(ring, planets, neighbours, filter);
                if (!planets.IsEmpty() || !expand)
                {
                    return;
                }
                ring.Clear();
                for (Entity* neighbour : neighbours)
                {
                    if (!visited.Contains(neighbour))
                    {
                        visited.PushBack(neighbour);
                        ring.PushBack(neighbour);
                    }
                }
            }
        }

        // Accepts the planets of a chosen set; may run a threat search of
        // its own from each planet it is asked about (a search inside a
        // search).
        class IsChosenPlanet final : public IsPlanetValid
        {
        public:
            IsChosenPlanet(int playerIndexValue, std::set<const Entity*> chosenValue, bool searchInsideValue)
                : IsPlanetValid(playerIndexValue)
                , chosen(std::move(chosenValue))
                , searchInside(searchInsideValue)
            {
            }

            bool operator()(const Entity& entity) const override
            {
                if (searchInside)
                {
                    EntityList threats;
                    IOrbitBody::FindThreats(GalaxyOf(&entity)->GetPlayer(playerIndex), threats,
                                            const_cast<Entity&>(entity));
                }
                return chosen.count(&entity) != 0;
            }

            std::set<const Entity*> chosen;
            bool searchInside;
        };

        // A lattice of 48 wells joined to their right and lower neighbours,
        // with random extra lanes (some doubled), random owners among four
        // players and random exploration by player 0, from a seed.
        class RingSearchGalaxy
        {
        public:
            explicit RingSearchGalaxy(unsigned seed) : draws(seed)
            {
                world.Player(0).enemies = {1, 2};
                world.Player(0).friends = {3};
                for (int i = 0; i < COUNT; ++i)
                {
                    bodies.push_back(&world.Create(TestKind::Planet));
                }
                for (int i = 0; i < COUNT; ++i)
                {
                    if (i % WIDTH + 1 < WIDTH)
                    {
                        Connect(i, i + 1);
                    }
                    if (i + WIDTH < COUNT)
                    {
                        Connect(i, i + WIDTH);
                    }
                }
                for (int extra = 0; extra < COUNT / 2; ++extra)
                {
                    Connect(Draw(COUNT), Draw(COUNT));
                }
                for (TestEntity* body : bodies)
                {
                    const int owner = Draw(6) - 2;
                    if (owner >= 0)
                    {
                        body->SetPlayerIndex(owner, 0);
                    }
                    world.Knowledge(*body).Get(0).SetExplored(Draw(8) != 0);
                    world.Knowledge(*body).Get(0).SetLastDetectedPlayerOwnerIndex(owner < 0 ? -1 : owner);
                }
            }

            int Draw(int count) { return int(draws() % unsigned(count)); }

            void Connect(int a, int b)
            {
                TestEntity& lane = world.Create(TestKind::Connection);
                lane.SetEndPoints(bodies[a], bodies[b]);
                lane.connectionType = PlanetConnectionType::PhaseLane;
                bodies[a]->AddConnection(&lane);
                if (a != b)
                {
                    bodies[b]->AddConnection(&lane);
                }
            }

            static constexpr int WIDTH = 8;
            static constexpr int COUNT = 48;
            std::mt19937 draws;
            TestWorld world{4};
            std::vector<TestEntity*> bodies;
        };
    }

    TEST(OrbitBodyRingSearch, AnswersAsThePlainListSearchOnRandomGalaxies)
    {
        for (unsigned seed = 1; seed <= 12; ++seed)
        {
            SCOPED_TRACE(seed);
            ReportCapture capture;
            RingSearchGalaxy galaxy(seed);
            TestWorld& world = galaxy.world;
            std::set<const Entity*> chosen;
            EntityList owned;
            for (TestEntity* body : galaxy.bodies)
            {
                if (galaxy.Draw(10) == 0)
                {
                    chosen.insert(body);
                }
                if (galaxy.Draw(12) == 0)
                {
                    owned.PushBack(body);
                }
            }
            int found = 0;
            for (TestEntity* start : galaxy.bodies)
            {
                EntityList expected;
                EntityList threats;
                const bool expectedAnswer = FindThreatsByLists(0, expected, *start);
                EXPECT_EQ(IOrbitBody::FindThreats(&world.Player(0), threats, *start), expectedAnswer);
                EXPECT_EQ(IDs(threats), IDs(expected));
                found += expectedAnswer ? 1 : 0;
            }
            // Some starts find threats and some do not.
            EXPECT_GT(found, 0);
            for (const bool expand : {false, true})
            {
                for (const bool searchInside : {false, true})
                {
                    const IsChosenPlanet filter(0, chosen, searchInside);
                    EntityList expected;
                    EntityList planets;
                    FindPlanetsNearByLists(owned, expected, filter, expand);
                    world.GetRingSearch().FindPlanetsNear(owned, planets, filter, expand);
                    EXPECT_EQ(IDs(planets), IDs(expected)) << expand << searchInside;
                    // The search keeps nothing from the last one.
                    planets.Clear();
                    world.GetRingSearch().FindPlanetsNear(owned, planets, filter, expand);
                    EXPECT_EQ(IDs(planets), IDs(expected));
                }
            }
            capture.ExpectNone();
        }
    }
}
