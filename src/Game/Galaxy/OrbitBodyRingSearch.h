#pragma once
// The computer players' neighbourhood searches over the wells, ring by ring
// outwards from a start: the planets near a player's own (the first ring
// holding any that a test accepts) and the threats around a well (the nearest
// ring with planets the player may attack, friendly wells being walls).
//
// A ring's wells are visited in order, each one's connections in connection
// order, and a well enters a ring and the result once, at its first sight
// (the neighbour list keeps repeats, which the visited set passes over); so
// the lists come out in the order a plain search over lists gives. The test is put to each well once per search, at its first
// sight: a well it refused is refused again wherever the search meets it,
// as its answer may not change while a search runs (the planet tests read
// what the player knows, which a search leaves as it is). The galaxy owns one search (Galaxy::GetRingSearch) so that its
// sets and lists keep their storage from search to search: they hold nothing
// between searches. A search asked for while one runs (a test that searches
// again) runs on a search of its own.
//
// The sets of wells seen, listed and judged are StampedPointerSets (cleared
// by a new stamp, storage kept), so a search allocates nothing once grown and
// nothing is quadratic; tests/Game/Galaxy/OrbitBodyRingSearchTest.cpp keeps
// the plain list search as the reference on random galaxies.
//
// Within one step of PlayerAI::Update the searches near the owned planets
// filter OrbitBodyRings (Game/Galaxy, owned by PlayerAI, opened and emptied
// with the step like PlayerAIThreats): the walk's first-sight order per ring
// does not depend on the test, so it is walked once, ring by ring as far as a
// search needs, and each search puts its test to the kept wells in the same
// order as the plain walk. It serves the owned list and player of its first
// search only (another list, say after a planet changed hands, gets the plain
// walk); nothing in a step changes connections or exploration. The planet
// tests (PlanetPredicates) keep the players they looked up and those players'
// enemy and friend answers for their own life, one search.

#include "Engine/DataStructures/StampedPointerSet.h"
#include "Game/Entity/EntityList.h"

#include <vector>

namespace Kvar
{
    class Entity;
    class IsPlanetValid;

    class OrbitBodyRingSearch
    {
    public:
        OrbitBodyRingSearch() = default;
        OrbitBodyRingSearch(const OrbitBodyRingSearch&) = delete;
        OrbitBodyRingSearch& operator=(const OrbitBodyRingSearch&) = delete;

        // IOrbitBody::FindThreats for a player index: false for a start the
        // player has not explored.
        bool FindThreats(int playerIndex, EntityList& threats, Entity& start);
        // PlayerAI::FindPlanetsNearOwnedPlanets from the given planets: the
        // first ring around them with planets the filter accepts (only the
        // ring next to them unless expand).
        void FindPlanetsNear(const EntityList& owned, EntityList& planets, const IsPlanetValid& filter, bool expand);
        // Room for searches over these wells: each set and ring holds a well
        // once, the neighbour list at most every connection end of a ring's
        // wells, so a search over them allocates nothing.
        void Reserve(const EntityList& wells);

    private:
        // Every well of m_Ring: its neighbours into m_Neighbours, those the
        // predicate accepts into result.
        void CollectRing(EntityList& result, const IsPlanetValid& predicate);
        // Starts a search: the result's present entries count as judged.
        void Begin(const EntityList& result);

        StampedPointerSet<Entity> m_Visited;
        // The wells in the result or refused by the test.
        StampedPointerSet<Entity> m_Judged;
        std::vector<Entity*> m_Ring;
        std::vector<Entity*> m_Neighbours;
        bool m_IsSearching = false;
    };
}
