/*
 * Checks two ways of searching a galaxy outward along its lanes, ring by ring, against simpler
 * walks that serve as the reference. Random lattice galaxies are built from fixed seeds, the same
 * question goes to both sides, and the resulting entity IDs are compared in order. The first test
 * sets the ring search against list walks written here; the second sets the kept rings against a
 * fresh ring search and also compares which wells the filter was asked about. The last test uses a
 * small hand-made chain to pin down when kept rings refuse to answer. Kept rings answer only while
 * a StepScope is open on them.
 */
#include "Game/Galaxy/OrbitBodyRingSearch.h"

#include "Game/Galaxy/OrbitBodyRings.h"

#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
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
            // Only neighbours is emptied; result keeps growing over the calls, and callers look at
            // it to decide when to stop. ring and neighbours must be different lists, or this
            // would wipe the ring before it is walked. Bodies are taken in ring order, which fixes
            // the order of both outputs.
            neighbours.Clear();
            for (const Entity* body : ring)
            {
                body->GetIOrbitBodyPtr()->CollectConnectedOrbitBodies(result, &neighbours, predicate);
            }
        }

        // Walks outward from start and returns true at the first ring that adds a threat. The
        // whole frontier is collected before threats is looked at, so one ring's finds come back
        // together. threats has to be empty on entry: an entry already there would end the walk
        // with true after one ring.
        bool FindThreatsByLists(int playerIndex, EntityList& threats, Entity& start)
        {
            // A start the player knows nothing of, or has not explored, gives false and leaves
            // threats untouched.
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
                // The frontier joins visited before its neighbours are sorted below. Lanes lead
                // both ways, so without this a ring would send the walk back to the bodies it came
                // from and the loop might not end.
                for (Entity* body : frontier)
                {
                    visited.PushBack(body);
                }
                if (!threats.IsEmpty())
                {
                    return true;
                }
                frontier.Clear();
                // A friendly neighbour is marked visited without entering the frontier, so the
                // walk never passes through it. In a chain start - friend - enemy with no other
                // lanes, the friend goes to visited, the frontier stays empty and the answer is
                // false.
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

        // Starts from all owned bodies at once and stops at the first ring in which the filter
        // accepts something. Without expand just the direct neighbours of the owned bodies are
        // looked at. planets must be empty on entry, since leftovers would end the walk after one
        // ring. An empty owned list leaves planets as it was.
        void FindPlanetsNearByLists(const EntityList& owned, EntityList& planets, const IsPlanetValid& filter,
                                    bool expand)
        {
            EntityList ring = owned;
            // Owned bodies count as visited from the beginning, so none of them is put in a later
            // ring.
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
                        // Marked as soon as it is queued, so a well reached from two bodies of the
                        // ring stands in the next ring once, at the place where it was first met.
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

            // The inner search's result is thrown away and has no bearing on the answer; it runs
            // to show that a search started from inside a filter does not disturb the one that is
            // asking. The const_cast is needed because FindThreats takes its start as a mutable
            // Entity.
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


        // Asks another test and records the wells it was asked about, in
        // order; may first search the kept rings again from its own wells
        // (a search inside a search), recording what that search found.
        class RecordingFilter final : public IsPlanetValid
        {
        public:
            RecordingFilter(const IsPlanetValid& innerValue, OrbitBodyRings* againValue, const EntityList* ownedValue)
                : IsPlanetValid(innerValue.playerIndex)
                , inner(innerValue)
                , again(againValue)
                , owned(ownedValue)
            {
            }

            // Notes the entity first, then perhaps searches again, then passes on the inner test's
            // answer unchanged, so wrapping a filter does not alter what is accepted.
            bool operator()(const Entity& entity) const override
            {
                asked.push_back(entity.GetEntityID());
                // The size is read after the push, so the nested search runs on the 1st, 6th, 11th
                // question and so on. It happens in the middle of the outer search, and a null
                // owned turns it off.
                if (owned != nullptr && asked.size() % 5 == 1)
                {
                    EntityList found;
                    const IsPlanetNeutral neutral(playerIndex);
                    // Without kept rings, or when they refuse, the list walk supplies the answer.
                    // Equal againFound lists therefore show that the nested answers are right, not
                    // that the rings gave them.
                    if (again == nullptr || !again->FindPlanetsNear(*owned, found, neutral, true))
                    {
                        FindPlanetsNearByLists(*owned, found, neutral, true);
                    }
                    againFound.push_back(IDs(found));
                }
                return inner(entity);
            }

            // Held by reference: the wrapped filter has to outlive this one.
            const IsPlanetValid& inner;
            OrbitBodyRings* again;
            const EntityList* owned;
            // Mutable because the filter's call operator is const, yet each question must be
            // recorded.
            mutable std::vector<int> asked;
            mutable std::vector<std::vector<int>> againFound;
        };

        // A lattice of 48 wells joined to their right and lower neighbours,
        // with random extra lanes (some doubled), random owners among four
        // players and random exploration by player 0, from a seed.
        class RingSearchGalaxy
        {
        public:
            explicit RingSearchGalaxy(unsigned seed) : draws(seed)
            {
                // Sets up both kinds of owner the searches tell apart for player 0: attackable
                // ones and friendly ones.
                world.Player(0).enemies = {1, 2};
                world.Player(0).friends = {3};
                for (int i = 0; i < COUNT; ++i)
                {
                    bodies.push_back(&world.Create(TestKind::Planet));
                }
                for (int i = 0; i < COUNT; ++i)
                {
                    // Keeps lanes within a row: well 7 is the last of its row, 7 % 8 + 1 is 8, and
                    // so it gets no lane to well 8, which begins the next row.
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
                    // Both ends are drawn freely, so an extra lane can repeat a lattice lane or
                    // join a well to itself.
                    Connect(Draw(COUNT), Draw(COUNT));
                }
                for (TestEntity* body : bodies)
                {
                    // Draws -2 to 3: two values in six leave the well without an owner, and each
                    // of the four players gets one in six.
                    const int owner = Draw(6) - 2;
                    if (owner >= 0)
                    {
                        body->SetPlayerIndex(owner, 0);
                    }
                    world.Knowledge(*body).Get(0).SetExplored(Draw(8) != 0);
                    // Detected ownership matches the real owner, with -1 for none, and is set even
                    // on wells left unexplored.
                    world.Knowledge(*body).Get(0).SetLastDetectedPlayerOwnerIndex(owner < 0 ? -1 : owner);
                }
            }

            // Takes the generator's output modulo count, giving 0 to count - 1; count must be
            // above zero. The standard fixes the mt19937 sequence, while the results of its
            // distribution classes may differ between libraries.
            int Draw(int count) { return int(draws() % unsigned(count)); }

            void Connect(int a, int b)
            {
                TestEntity& lane = world.Create(TestKind::Connection);
                lane.SetEndPoints(bodies[a], bodies[b]);
                lane.connectionType = PlanetConnectionType::PhaseLane;
                bodies[a]->AddConnection(&lane);
                // A lane from a well to itself is added once, so that the well does not list the
                // same connection twice.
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
                // The draws continue the sequence that built the galaxy, so adding, removing or
                // reordering any draw changes every case after it for that seed.
                if (galaxy.Draw(10) == 0)
                {
                    chosen.insert(body);
                }
                if (galaxy.Draw(12) == 0)
                {
                    owned.PushBack(body);
                }
            }
            // Sized for every well or left to grow: the answers are the same.
            if (seed % 2 == 0)
            {
                EntityList wells;
                for (TestEntity* body : galaxy.bodies)
                {
                    wells.PushBack(body);
                }
                world.GetRingSearch().Reserve(wells);
            }
            // Guards against a test that passes emptily: were no start to find a threat, the
            // comparisons would only match empty lists.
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
                    // Same chosen set with and without the nested search, so the two settings must
                    // give the same planets.
                    const IsChosenPlanet filter(0, chosen, searchInside);
                    EntityList expected;
                    EntityList planets;
                    FindPlanetsNearByLists(owned, expected, filter, expand);
                    world.GetRingSearch().FindPlanetsNear(owned, planets, filter, expand);
                    EXPECT_EQ(IDs(planets), IDs(expected)) << expand << searchInside;
                    // The search keeps nothing from the last one.
                    planets.Clear();
                    // Repeats the identical query on the same search object, where marks left over
                    // from the first run would show as missing or extra planets.
                    world.GetRingSearch().FindPlanetsNear(owned, planets, filter, expand);
                    EXPECT_EQ(IDs(planets), IDs(expected));
                }
            }
            capture.ExpectNone();
        }
    }

    // The kept rings answer every test in turn as the plain walk would: the
    // same list in the same order, and the test asked about the same wells
    // in the same order, also when a test searches the kept rings again.
    TEST(OrbitBodyRings, AnswerEveryTestInTurnAsThePlainWalk)
    {
        for (unsigned seed = 1; seed <= 12; ++seed)
        {
            SCOPED_TRACE(seed);
            ReportCapture capture;
            RingSearchGalaxy galaxy(seed);
            std::set<const Entity*> sparse;
            std::set<const Entity*> dense;
            EntityList owned;
            for (TestEntity* body : galaxy.bodies)
            {
                if (galaxy.Draw(16) == 0)
                {
                    sparse.insert(body);
                }
                if (galaxy.Draw(3) == 0)
                {
                    dense.insert(body);
                }
                if (galaxy.Draw(12) == 0)
                {
                    owned.PushBack(body);
                }
            }
            // The filters differ in how far they drive the walk: the sparse set tends to need
            // several rings, the dense one stops early, and the empty set accepts nothing, so with
            // expand it runs through every well that can be reached.
            const IsChosenPlanet chosenSparse(0, sparse, false);
            const IsChosenPlanet chosenDense(0, dense, true);
            const IsChosenPlanet chosenNone(0, {}, false);
            const IsPlanetAttackable attackable(0);
            const IsPlanetFriendly friendly(0);
            const IsPlanetNeutral neutral(0);
            const IsPlanetUnexplored unexplored(0);
            const std::vector<const IsPlanetValid*> tests{&chosenSparse, &chosenDense, &attackable, &chosenNone,
                                                          &friendly, &neutral, &unexplored};
            OrbitBodyRings rings;
            // Sized for the whole galaxy, for part of it or not at all: the
            // answers are the same.
            rings.Reserve(galaxy.bodies.size() * (seed % 3) / 2);
            // Opens the rings for all the searches of this seed, so later tests and rounds ask
            // rings that earlier ones have already used.
            const OrbitBodyRings::StepScope step(rings);
            int searches = 0;
            for (int round = 0; round < 3; ++round)
            {
                for (const IsPlanetValid* test : tests)
                {
                    for (const bool expand : {false, true})
                    {
                        SCOPED_TRACE(searches++);
                        // Only the middle round searches from inside the filter. The last round
                        // repeats the first, and so would show any damage the nested searches did
                        // to the kept rings.
                        const bool searchAgain = round == 1;
                        // Both recorders are new for each search, so their records start empty.
                        // The plain one has no rings to ask and does its nested searches by list
                        // walk; the other tries the rings that are busy answering it.
                        const RecordingFilter plain(*test, nullptr, searchAgain ? &owned : nullptr);
                        const RecordingFilter kept(*test, &rings, searchAgain ? &owned : nullptr);
                        EntityList expected;
                        EntityList planets;
                        // The galaxy's walk, which asks each well once (the
                        // list walk above asks a refused well again).
                        OrbitBodyRingSearch walk;
                        walk.FindPlanetsNear(owned, expected, plain, expand);
                        EXPECT_TRUE(rings.FindPlanetsNear(owned, planets, kept, expand));
                        EXPECT_EQ(IDs(planets), IDs(expected)) << expand;
                        // Equal planets alone would not show a well asked about twice or in
                        // another order, which matters to a filter that does work of its own when
                        // called.
                        EXPECT_EQ(kept.asked, plain.asked);
                        EXPECT_EQ(kept.againFound, plain.againFound);
                    }
                }
            }
            capture.ExpectNone();
        }
    }

    // The kept rings serve the owned list and player they were first asked
    // for, nothing once closed, and a new step walks the galaxy as it is
    // then: a lane opened between two steps is in the next step's rings.
    TEST(OrbitBodyRings, ServeTheirOwnListOnlyAndANewStepSeesTheGalaxyAsItIsThen)
    {
        ReportCapture capture;
        TestWorld world{2};
        std::vector<TestEntity*> bodies;
        for (int i = 0; i < 5; ++i)
        {
            bodies.push_back(&world.Create(TestKind::Planet));
            world.Knowledge(*bodies.back()).Get(0).SetExplored(true);
        }
        // Puts the lane in both ends' connection lists, so it can be walked either way.
        const auto connect = [&](int a, int b) {
            TestEntity& lane = world.Create(TestKind::Connection);
            lane.SetEndPoints(bodies[a], bodies[b]);
            lane.connectionType = PlanetConnectionType::PhaseLane;
            bodies[a]->AddConnection(&lane);
            bodies[b]->AddConnection(&lane);
        };
        // 0 - 1 - 2 - 3, and 4 alone.
        connect(0, 1);
        connect(1, 2);
        connect(2, 3);
        EntityList owned;
        owned.PushBack(bodies[0]);
        // Accepts the far end of the chain and the lone body, so the answer shows which of them
        // the rings reach.
        const IsChosenPlanet farOnes(0, {bodies[3], bodies[4]}, false);
        OrbitBodyRings rings;
        EntityList planets;
        EXPECT_FALSE(rings.FindPlanetsNear(owned, planets, farOnes, true)) << "closed";
        {
            const OrbitBodyRings::StepScope step(rings);
            // From body 0 the rings are 1, then 2, then 3. Body 3 is the first one accepted, and
            // body 4 has no lane yet.
            EXPECT_TRUE(rings.FindPlanetsNear(owned, planets, farOnes, true));
            EXPECT_EQ(IDs(planets), std::vector<int>{bodies[3]->GetEntityID()});
            EntityList more = owned;
            more.PushBack(bodies[2]);
            EntityList fromMore;
            EXPECT_FALSE(rings.FindPlanetsNear(more, fromMore, farOnes, true)) << "another owned list";
            // planets still holds body 3 from the search above; the call is refused and the list
            // must stay as it was.
            EXPECT_FALSE(rings.FindPlanetsNear(owned, planets, farOnes, true)) << "a list not empty";
            EXPECT_EQ(IDs(planets), std::vector<int>{bodies[3]->GetEntityID()});
            // Emptied so that the different player is the one reason left for the next refusal.
            planets.Clear();
            EXPECT_FALSE(rings.FindPlanetsNear(owned, planets, IsChosenPlanet(1, {bodies[3]}, false), true))
                << "another player";
        }
        // Added while no step is open. Body 4 is now one lane from body 0, nearer than body 3.
        connect(0, 4);
        {
            const OrbitBodyRings::StepScope step(rings);
            planets.Clear();
            EXPECT_TRUE(rings.FindPlanetsNear(owned, planets, farOnes, true));
            // The search ends at the first ring, where body 4 is found, so body 3 is no longer in
            // the answer although the filter accepts it. Rings left from the earlier step would
            // have given body 3 again.
            EXPECT_EQ(IDs(planets), std::vector<int>{bodies[4]->GetEntityID()});
        }
        // Leaving the block destroyed the StepScope, which closes the rings.
        EXPECT_FALSE(rings.IsOpen());
        capture.ExpectNone();
    }
}
