#pragma once
// The rings around one player's owned wells, walked once and kept while
// open: what OrbitBodyRingSearch::FindPlanetsNear sees, ring by ring, with
// each well at its first sight. That walk puts its test to each well at its
// first sight, in an order that only the owned list, the connections the
// player sees and the walk itself decide, never the test; so a search with
// any test filters the kept order and gives the plain walk's list, in the
// plain walk's order, asking the test the same wells in the same order.
//
// Owner and reset: PlayerAI::Update opens it for its step (StepScope) and it
// is closed, empty, on every way out; closed, the plain walk answers. The
// rings are walked lazily, one more each time a search needs it, and kept
// for the owned list and player index of the first search: a search from
// another list or for another player gets the plain walk. PlayerAI sizes
// it, its PlayerAIThreats and the galaxy's search for every well at its
// first step, so no later step grows them. Invariant: while
// open, the connections and what the player has explored stay as they are
// (a step only queues orders and purchases; see PlayerAIThreats).

#include "Engine/DataStructures/StampedPointerSet.h"
#include "Engine/DataStructures/StepKept.h"
#include "Game/Entity/EntityList.h"

#include <cstddef>
#include <vector>

namespace Kvar
{
    class Entity;
    class IsPlanetValid;

    class OrbitBodyRings : public StepKept<OrbitBodyRings>
    {
    public:
        OrbitBodyRings() = default;

        // OrbitBodyRingSearch::FindPlanetsNear into an empty list, from the
        // kept rings; false (planets untouched) when they cannot answer:
        // closed, planets not empty, or another owned list or player.
        bool FindPlanetsNear(const EntityList& owned, EntityList& planets, const IsPlanetValid& filter, bool expand);
        // Room for a walk over this many wells: each list and set holds a
        // well at most once, so a step over a galaxy of that many allocates
        // nothing. Storage is kept while the record opens and closes.
        void Reserve(std::size_t wells);

    private:
        friend class StepKept<OrbitBodyRings>;
        void Drop();
        // Whether the kept rings are those of owned for playerIndex; the
        // first search keeps its own.
        bool Keeps(const EntityList& owned, int playerIndex);
        // Walks one more ring; false once the walk has ended.
        bool WalkRing();

        bool m_IsStarted = false;
        int m_PlayerIndex = -1;
        std::vector<Entity*> m_Owned;
        // Every ring's wells at their first sight, ring after ring; each
        // ring ends at its entry of m_RingEnds.
        std::vector<Entity*> m_Sighted;
        std::vector<std::size_t> m_RingEnds;
        // The walk's state between rings.
        std::vector<Entity*> m_Ring;
        std::vector<Entity*> m_NextRing;
        StampedPointerSet<Entity> m_Visited;
        StampedPointerSet<Entity> m_Judged;
    };
}
