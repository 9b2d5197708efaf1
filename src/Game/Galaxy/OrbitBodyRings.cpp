/*
 * Walks the rings around a player's planets once and lets several searches filter the kept wells.
 * FindPlanetsNear asks Keeps whether the record fits the request, reads the rings out of
 * m_Sighted, and calls WalkRing only for a ring not walked yet. The walk's state stays in the
 * members, so a later search carries on where an earlier one stopped. After Drop the next search
 * sets the owned list and player anew.
 */
#include "Game/Galaxy/OrbitBodyRings.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"

namespace Kvar
{
    void OrbitBodyRings::Drop()
    {
        // Keeps appends to these lists on a fresh start, so anything left here would mix two
        // walks.
        m_IsStarted = false;
        m_PlayerIndex = -1;
        m_Owned.clear();
        m_Sighted.clear();
        m_RingEnds.clear();
        m_Ring.clear();
        m_NextRing.clear();
        m_Visited.Clear();
        m_Judged.Clear();
    }

    void OrbitBodyRings::Reserve(std::size_t wells)
    {
        m_Owned.reserve(wells);
        m_Sighted.reserve(wells);
        // One end per ring walked, and a walk ends after the last ring.
        m_RingEnds.reserve(wells + 1);
        m_Ring.reserve(wells);
        m_NextRing.reserve(wells);
        m_Visited.Reserve(wells);
        m_Judged.Reserve(wells);
    }

    bool OrbitBodyRings::Keeps(const EntityList& owned, int playerIndex)
    {
        if (!m_IsStarted)
        {
            m_IsStarted = true;
            m_PlayerIndex = playerIndex;
            for (Entity* planet : owned)
            {
                m_Owned.push_back(planet);
                m_Ring.push_back(planet);
                m_Visited.Insert(planet);
            }
            return true;
        }
        // The size check also keeps the index below within m_Owned. Order counts too: A, B does
        // not match B, A, because the order of first sights follows from it.
        if (playerIndex != m_PlayerIndex || std::size_t(owned.Size()) != m_Owned.size())
        {
            return false;
        }
        std::size_t i = 0;
        for (const Entity* planet : owned)
        {
            if (planet != m_Owned[i++])
            {
                return false;
            }
        }
        return true;
    }

    bool OrbitBodyRings::WalkRing()
    {
        if (m_Ring.empty())
        {
            return false;
        }
        // A well is judged at its first sight and joins the next ring at its
        // first sight as a neighbour, as in the plain walk, whose neighbour
        // list the visited set filters in the same order.
        m_NextRing.clear();
        // Example: A is owned and joined to B and C, and B also to D. The first walk sights B, C
        // and ends at 2; the second sights A, D and ends at 4; the third sights nothing new and
        // ends at 4 again. The next call finds the ring empty and returns false.
        for (const Entity* body : m_Ring)
        {
            const IOrbitBody* orbitBody = body->GetIOrbitBodyPtr();
            if (orbitBody == nullptr)
            {
                continue;
            }
            orbitBody->ForEachConnectedOrbitBody(m_PlayerIndex, [&](Entity& other) {
                // No test is made here: the set only marks a well as recorded, and each search
                // puts its own filter to it later.
                if (m_Judged.Insert(&other))
                {
                    m_Sighted.push_back(&other);
                }
                if (m_Visited.Insert(&other))
                {
                    m_NextRing.push_back(&other);
                }
            });
        }
        m_RingEnds.push_back(m_Sighted.size());
        m_Ring.swap(m_NextRing);
        return true;
    }

    bool OrbitBodyRings::FindPlanetsNear(const EntityList& owned, EntityList& planets, const IsPlanetValid& filter,
                                         bool expand)
    {
        // The kept walk started with nothing judged, while the plain walk skips what the result
        // already holds, so a filled list is refused. Keeps is asked last because its first call
        // starts the record.
        if (!IsOpen() || !planets.IsEmpty() || !Keeps(owned, filter.playerIndex))
        {
            return false;
        }
        // Indexes, not iterators: the filter may search again and walk more
        // rings, which grows the lists.
        std::size_t begin = 0;
        for (std::size_t ring = 0;; ++ring)
        {
            if (ring == m_RingEnds.size() && !WalkRing())
            {
                // True with an empty list means the search was answered and found nothing; false
                // would send the caller to the plain walk.
                return true;
            }
            const std::size_t end = m_RingEnds[ring];
            for (std::size_t i = begin; i < end; ++i)
            {
                Entity* body = m_Sighted[i];
                if (filter(*body))
                {
                    planets.PushBack(body);
                }
            }
            if (!planets.IsEmpty() || !expand)
            {
                return true;
            }
            begin = end;
        }
    }
}
