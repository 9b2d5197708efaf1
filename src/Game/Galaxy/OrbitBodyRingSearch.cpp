/*
 * Searches outwards over connected wells, one ring per loop turn: CollectRing lists the ring's
 * neighbours and adds the accepted ones to the result, then the caller builds the next ring from
 * neighbours not yet visited. Both searches end at the first ring that leaves the result filled,
 * or when no new well remains. Visited and judged are kept apart because a starting well is
 * visited from the outset but can still be tested when a neighbour leads back to it.
 */
#include "Game/Galaxy/OrbitBodyRingSearch.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"

namespace Kvar
{
    namespace
    {
        // Marks the search as running for its lifetime.
        class RingSearchRun
        {
        public:
            explicit RingSearchRun(bool& isSearching) : m_IsSearching(isSearching) { m_IsSearching = true; }
            // Lowering the flag here covers each return of a search; left up, it would send later
            // searches to a fresh object without the kept storage.
            ~RingSearchRun() { m_IsSearching = false; }
            RingSearchRun(const RingSearchRun&) = delete;
            RingSearchRun& operator=(const RingSearchRun&) = delete;

        private:
            bool& m_IsSearching;
        };
    }

    void OrbitBodyRingSearch::Reserve(const EntityList& wells)
    {
        std::size_t ends = 0;
        for (const Entity* well : wells)
        {
            if (const IOrbitBody* orbitBody = well->GetIOrbitBodyPtr())
            {
                // The sum covers the worst ring, one holding all the wells: a chain A-B-C has 1 +
                // 2 + 1 = 4 ends.
                ends += orbitBody->GetConnectionEnds().size();
            }
        }
        const std::size_t count = std::size_t(wells.Size());
        m_Visited.Reserve(count);
        m_Judged.Reserve(count);
        m_Ring.reserve(count);
        m_Neighbours.reserve(ends);
    }

    void OrbitBodyRingSearch::Begin(const EntityList& result)
    {
        m_Visited.Clear();
        m_Judged.Clear();
        m_Ring.clear();
        for (const Entity* found : result)
        {
            // What the caller already holds is neither tested nor added again. A list handed in
            // filled also ends the search after one ring, since the loops only ask whether it is
            // empty.
            m_Judged.Insert(found);
        }
    }

    void OrbitBodyRingSearch::CollectRing(EntityList& result, const IsPlanetValid& predicate)
    {
        // A well met twice stays in the neighbour list twice: the visited
        // set, which every use of the list asks first, passes it once, at
        // its first place.
        m_Neighbours.clear();
        for (const Entity* body : m_Ring)
        {
            const IOrbitBody* orbitBody = body->GetIOrbitBodyPtr();
            if (orbitBody == nullptr)
            {
                continue;
            }
            orbitBody->ForEachConnectedOrbitBody(predicate.playerIndex, [&](Entity& other) {
                m_Neighbours.push_back(&other);
                // Insert comes first, so the predicate is skipped for a repeat: with P and Q in
                // the ring and both joined to X, X is listed twice but tested once.
                if (m_Judged.Insert(&other) && predicate(other))
                {
                    result.PushBack(&other);
                }
            });
        }
    }

    bool OrbitBodyRingSearch::FindThreats(int playerIndex, EntityList& threats, Entity& start)
    {
        const IOrbitBody* startBody = start.GetIOrbitBodyPtr();
        // A negative index or a start that is no orbit body gives a null info and ends like an
        // unexplored start, with threats untouched.
        const PlayerOrbitBodyInfo* startInfo =
            playerIndex >= 0 && startBody != nullptr ? startBody->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
        if (startInfo == nullptr || !startInfo->IsExplored())
        {
            return false;
        }
        // Must come before Begin, which would empty the sets the outer search is still using. The
        // inner object's flag starts false, so it searches at once.
        if (m_IsSearching)
        {
            OrbitBodyRingSearch inner;
            return inner.FindThreats(playerIndex, threats, start);
        }
        const RingSearchRun run(m_IsSearching);
        const IsPlanetAttackable attackable(playerIndex);
        const IsPlanetFriendly friendly(playerIndex);
        Begin(threats);
        // A well is visited from the moment it joins a ring or is found
        // friendly (a wall): either way it is passed over when met again.
        m_Ring.push_back(&start);
        m_Visited.Insert(&start);
        while (!m_Ring.empty())
        {
            CollectRing(threats, attackable);
            if (!threats.IsEmpty())
            {
                return true;
            }
            m_Ring.clear();
            for (Entity* neighbour : m_Neighbours)
            {
                // Say S joins friendly F and neutral N, neither attackable: the next ring is N
                // alone, so a threat behind N is found and one reached only through F is not.
                if (m_Visited.Insert(neighbour) && !friendly(*neighbour))
                {
                    m_Ring.push_back(neighbour);
                }
            }
        }
        return false;
    }

    void OrbitBodyRingSearch::FindPlanetsNear(const EntityList& owned, EntityList& planets,
                                              const IsPlanetValid& filter, bool expand)
    {
        if (m_IsSearching)
        {
            OrbitBodyRingSearch inner;
            inner.FindPlanetsNear(owned, planets, filter, expand);
            return;
        }
        const RingSearchRun run(m_IsSearching);
        Begin(planets);
        // The owned planets form the starting ring together, so distance counts from the nearest
        // of them. With none owned, the loop below does not run.
        for (Entity* planet : owned)
        {
            m_Ring.push_back(planet);
            m_Visited.Insert(planet);
        }
        while (!m_Ring.empty())
        {
            CollectRing(planets, filter);
            if (!planets.IsEmpty() || !expand)
            {
                return;
            }
            m_Ring.clear();
            for (Entity* neighbour : m_Neighbours)
            {
                if (m_Visited.Insert(neighbour))
                {
                    m_Ring.push_back(neighbour);
                }
            }
        }
    }
}
