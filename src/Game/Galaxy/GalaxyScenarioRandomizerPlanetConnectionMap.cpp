/*
 * Builds a graph of one star and its planets, joins the nodes and writes each lane into the star's
 * connection records. Build fills a node per planet with a distance-sorted neighbour list; the
 * passes run by Connect then choose pairs from those lists. Lanes are added and removed through
 * AddConnection and RemoveConnection, which keep the index lists of both ends and the star's
 * records in step. The isConnectedToStar flags, spread along lanes as they are added, tell
 * ConnectIsolated which planets still need one. The star must outlive the work and keep its
 * planets unchanged from Build to Clear.
 */
#include "Game/Galaxy/GalaxyScenarioRandomizerPlanetConnectionMap.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Galaxy/GalaxyScenarioStar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Kvar
{
    namespace
    {
        Point LaneEndPosition(const GalaxyScenarioStar& star, int planetIndex)
        {
            return planetIndex == -1 ? star.pos : star.planets[planetIndex].pos;
        }

        // A 32-bit product sum as the game's integers give it: wrapped as two's
        // complement, computed in 64 bits so that nothing overflows.
        int32_t WrapToInt32(int64_t value)
        {
            return int32_t(uint32_t(uint64_t(value)));
        }
    }

    void GalaxyScenarioRandomizerPlanetConnectionMap::PlanetInfo::Init(const GalaxyScenarioStar& star, int index)
    {
        // Init appends to the neighbour list, so it has to run on a fresh node.
        VerifyText(thisPlanetIndex == -1, u"thisPlanetIndex == -1");
        thisPlanetIndex = index;
        // The star counts as connected from the start; the flag spreads to the planets from here.
        isConnectedToStar = index == -1;
        const int planetCount = star.planets.Size();
        const Point own = LaneEndPosition(star, index);
        neighbours.SetMaxSize(planetCount, false);
        for (int k = 0; k < planetCount; ++k)
        {
            NeighbourInfo& neighbour = neighbours.AddNew();
            // A planet's own slot is given to the star, so the list holds every other node exactly
            // once: with 4 planets, planet 2 gets the slots 0, 1, -1, 3. For the star itself no
            // slot matches, and it lists all planets.
            neighbour.otherPlanetIndex = k == index ? -1 : k;
            const Point other = LaneEndPosition(star, neighbour.otherPlanetIndex);
            const float dx = float(other.x - own.x);
            const float dy = float(other.y - own.y);
            // The direction runs from this node to the other, and the other end stores the reverse
            // one. Angles can therefore only be compared within one node's list.
            neighbour.angle = Math::ArcTan2(dy, dx);
            neighbour.distance = Math::Sqrt(dx * dx + dy * dy);
        }
        std::stable_sort(neighbours.begin(), neighbours.end(),
                         [](const NeighbourInfo& a, const NeighbourInfo& b) { return a.distance < b.distance; });
        // With the star there are planetCount + 1 nodes, so a node can have at most planetCount
        // different lanes.
        connections.SetMaxSize(planetCount, false);
    }

    GalaxyScenarioRandomizerPlanetConnectionMap::NeighbourInfo*
    GalaxyScenarioRandomizerPlanetConnectionMap::PlanetInfo::FindNeighbour(int otherPlanetIndex)
    {
        // A node is not in its own list, so asking for itself also ends in the null result below.
        VerifyText(otherPlanetIndex != thisPlanetIndex, u"otherPlanetIndex != thisPlanetIndex");
        for (NeighbourInfo& neighbour : neighbours)
        {
            if (neighbour.otherPlanetIndex == otherPlanetIndex)
            {
                return &neighbour;
            }
        }
        VerifyText(false, u"otherPlanetInfo != NULL");
        return nullptr;
    }

    bool GalaxyScenarioRandomizerPlanetConnectionMap::PlanetInfo::HasConnection(int otherPlanetIndex) const
    {
        return std::find(connections.begin(), connections.end(), otherPlanetIndex) != connections.end();
    }

    // Records one side only; AddConnection calls it for both ends.
    void GalaxyScenarioRandomizerPlanetConnectionMap::PlanetInfo::AddConnectionIndex(int otherPlanetIndex)
    {
        VerifyText(!HasConnection(otherPlanetIndex), u"!HasConnection(otherPlanetIndex)");
        connections.Add(otherPlanetIndex);
    }

    void GalaxyScenarioRandomizerPlanetConnectionMap::PlanetInfo::RemoveConnectionIndex(int otherPlanetIndex)
    {
        if (VerifyText(HasConnection(otherPlanetIndex), u"HasConnection(otherPlanetIndex)"))
        {
            connections.Remove(otherPlanetIndex);
        }
    }

    // Connect clears the map itself. Code that calls Build directly has to call Clear before the
    // map is destroyed.
    GalaxyScenarioRandomizerPlanetConnectionMap::~GalaxyScenarioRandomizerPlanetConnectionMap()
    {
        VerifyText(m_pStar == nullptr, u"star == NULL");
    }

    // The loops start from planets only, since each planet has the star among its neighbours and
    // star lanes are considered from there. Planet order decides which lanes come first, and with
    // that which later ones are blocked and which random number each pair gets.
    void GalaxyScenarioRandomizerPlanetConnectionMap::Connect(GalaxyScenarioStar& star, float maxDistance,
                                                              float chance, RandomStream& stream)
    {
        Build(star);
        const int planetCount = star.planets.Size();
        for (int i = 0; i < planetCount; ++i)
        {
            ConnectNearby(i, maxDistance, chance, stream);
        }
        ConnectIsolated();
        for (int j = 0; j < planetCount; ++j)
        {
            RemoveSharpAngles(j, SHARP_ANGLE);
        }
        Clear();
    }

    void GalaxyScenarioRandomizerPlanetConnectionMap::Build(GalaxyScenarioStar& star)
    {
        m_pStar = &star;
        // Starts from an empty node, because Init would otherwise append to the old neighbours.
        m_StarInfo = PlanetInfo();
        m_StarInfo.Init(star, -1);
        m_PlanetInfos.SetMaxSize(star.planets.Size(), false);
        for (int i = 0; i < star.planets.Size(); ++i)
        {
            // Nodes are added in planet order, so entry i is planet i, as GetNode expects. No node
            // is added after this, so references from GetNode stay valid during the passes.
            m_PlanetInfos.AddNew().Init(star, i);
        }
    }

    GalaxyScenarioRandomizerPlanetConnectionMap::PlanetInfo&
    GalaxyScenarioRandomizerPlanetConnectionMap::GetNode(int planetIndex)
    {
        return planetIndex == -1 ? m_StarInfo : m_PlanetInfos[planetIndex];
    }

    const GalaxyScenarioRandomizerPlanetConnectionMap::PlanetInfo&
    GalaxyScenarioRandomizerPlanetConnectionMap::GetNode(int planetIndex) const
    {
        return planetIndex == -1 ? m_StarInfo : m_PlanetInfos[planetIndex];
    }

    Point GalaxyScenarioRandomizerPlanetConnectionMap::GetPosition(int planetIndex) const
    {
        return LaneEndPosition(*m_pStar, planetIndex);
    }

    void GalaxyScenarioRandomizerPlanetConnectionMap::ConnectNearby(int planetIndex, float maxDistance, float chance,
                                                                    RandomStream& stream)
    {
        PlanetInfo& node = GetNode(planetIndex);
        for (NeighbourInfo& neighbour : node.neighbours)
        {
            if (neighbour.visited)
            {
                continue;
            }
            const int other = neighbour.otherPlanetIndex;
            // Marked on both sides before any test, so a pair is decided once even if it is
            // refused: planets 0 and 3 are settled from planet 0 and skipped from planet 3.
            neighbour.visited = true;
            if (NeighbourInfo* back = GetNode(other).FindNeighbour(planetIndex))
            {
                back->visited = true;
            }
            // Refused pairs use no random number. With maxDistance 100 and chance 0.4, a neighbour
            // at 120 is passed over without a draw, while one at 80 gets its lane on a draw of 0.3
            // but not on 0.7.
            if (!(maxDistance >= neighbour.distance) || !(chance > 0.0f))
            {
                continue;
            }
            // Drawn before the crossing test, so a blocked lane uses up a number too. Moving the
            // draw behind that test would change the results of all later pairs.
            const float u = stream.RandomFloat(0.0f, 1.0f);
            if (chance >= u && !node.HasConnection(other) && !CrossesConnection(planetIndex, other))
            {
                AddConnection(planetIndex, other);
            }
        }
    }

    void GalaxyScenarioRandomizerPlanetConnectionMap::ConnectIsolated()
    {
        // Goes outwards from the star, so planets closer in are joined first and can serve those
        // behind them. Take planet 0 at 10 from the star and planet 1 at 25, 15 from planet 0,
        // with no lanes: planet 0 is joined to the star, then planet 1 to planet 0.
        for (const NeighbourInfo& fromStar : m_StarInfo.neighbours)
        {
            const int planetIndex = fromStar.otherPlanetIndex;
            PlanetInfo& node = GetNode(planetIndex);
            if (node.isConnectedToStar)
            {
                continue;
            }
            for (const NeighbourInfo& neighbour : node.neighbours)
            {
                const int other = neighbour.otherPlanetIndex;
                if (other == -1 || GetNode(other).isConnectedToStar)
                {
                    // The two cannot have a lane yet, or this planet would already carry the flag.
                    // Adding it also connects every planet that hangs on this one.
                    AddConnection(planetIndex, other);
                    break;
                }
            }
            VerifyText(node.isConnectedToStar, u"planetInfo->isConnectedToStar");
        }
    }

    void GalaxyScenarioRandomizerPlanetConnectionMap::RemoveSharpAngles(int planetIndex, float maxAngle)
    {
        PlanetInfo& node = GetNode(planetIndex);
        // Each replacement takes one lane from this planet, so the scans end.
        bool replaced = true;
        while (replaced)
        {
            replaced = false;
            for (int a = 0; a < node.connections.Size() && !replaced; ++a)
            {
                for (int b = 0; b < node.connections.Size() && !replaced; ++b)
                {
                    if (a == b)
                    {
                        continue;
                    }
                    const int indexA = node.connections[a];
                    const int indexB = node.connections[b];
                    const NeighbourInfo* laneA = node.FindNeighbour(indexA);
                    const NeighbourInfo* laneB = node.FindNeighbour(indexB);
                    // For example, lanes at 0.2 and 0.6 radians differ by 0.4, which is below
                    // SHARP_ANGLE (30 degrees).
                    if (laneA == nullptr || laneB == nullptr || !(std::fabs(laneA->angle - laneB->angle) < maxAngle))
                    {
                        continue;
                    }
                    // At equal distances lane B is taken as the far one.
                    const bool isAFar = laneA->distance > laneB->distance;
                    const int nearIndex = isAFar ? indexB : indexA;
                    const int farIndex = isAFar ? indexA : indexB;
                    // With planets at distances 50 and 80, the lane of 80 goes and the two planets
                    // are joined instead. The far one is still reached through the near one, so no
                    // planet loses its way to the star.
                    RemoveConnection(planetIndex, farIndex);
                    if (!GetNode(nearIndex).HasConnection(farIndex))
                    {
                        AddConnection(nearIndex, farIndex);
                    }
                    // The connection list has changed under both loops, so the scan starts again
                    // from the first pair.
                    replaced = true;
                }
            }
        }
    }

    // Walks the lanes with an explicit stack and flags each node it reaches. Nodes that already
    // have the flag end the walk, so loops of lanes are harmless and a start that is already
    // connected changes nothing.
    void GalaxyScenarioRandomizerPlanetConnectionMap::SpreadConnectedToStar(int planetIndex)
    {
        DynamicVector<int, 1> pending;
        pending.Add(planetIndex);
        while (!pending.IsEmpty())
        {
            const int index = pending[pending.Size() - 1];
            pending.Erase(pending.End() - 1);
            PlanetInfo& node = GetNode(index);
            if (node.isConnectedToStar)
            {
                continue;
            }
            node.isConnectedToStar = true;
            for (const int next : node.connections)
            {
                if (next != -1)
                {
                    pending.Add(next);
                }
            }
        }
    }

    // Does not test for crossings; a caller that cares has to do so first. The pair must not have
    // a lane yet, as AddConnectionIndex verifies.
    void GalaxyScenarioRandomizerPlanetConnectionMap::AddConnection(int planetIndexA, int planetIndexB)
    {
        if (!VerifyText(planetIndexA != planetIndexB, u"planetIndexA != planetIndexB"))
        {
            return;
        }
        PlanetInfo& a = GetNode(planetIndexA);
        PlanetInfo& b = GetNode(planetIndexB);
        a.AddConnectionIndex(planetIndexB);
        b.AddConnectionIndex(planetIndexA);
        // Once one end reaches the star, everything on the other end does too. The call for the
        // end that already has the flag returns at once.
        if (a.isConnectedToStar || b.isConnectedToStar)
        {
            SpreadConnectedToStar(planetIndexA);
            SpreadConnectedToStar(planetIndexB);
        }
        GalaxyScenarioConnection& connection = m_pStar->connections.AddNew();
        connection.planetIndexA = planetIndexA;
        connection.planetIndexB = planetIndexB;
        connection.spawnProbability = 1.0f;
        connection.type = PlanetConnectionType::PhaseLane;
    }

    // Leaves the isConnectedToStar flags alone, so the caller has to keep both ends joined to the
    // star some other way, as RemoveSharpAngles does.
    void GalaxyScenarioRandomizerPlanetConnectionMap::RemoveConnection(int planetIndexA, int planetIndexB)
    {
        if (!VerifyText(planetIndexA != planetIndexB, u"planetIndexA != planetIndexB"))
        {
            return;
        }
        GetNode(planetIndexA).RemoveConnectionIndex(planetIndexB);
        GetNode(planetIndexB).RemoveConnectionIndex(planetIndexA);
        DynamicVector<GalaxyScenarioConnection, 1>& records = m_pStar->connections;
        for (auto it = records.begin(); it != records.end(); ++it)
        {
            // A lane may have been recorded from either end, so both orders count as the same.
            const bool sameEnds = (it->planetIndexA == planetIndexA && it->planetIndexB == planetIndexB) ||
                                  (it->planetIndexA == planetIndexB && it->planetIndexB == planetIndexA);
            if (it->type == PlanetConnectionType::PhaseLane && sameEnds)
            {
                records.Erase(it);
                // Erasing ends the loop at once, since the iterator must not be used afterwards.
                return;
            }
        }
        VerifyText(false, u"foundConnection");
    }

    bool GalaxyScenarioRandomizerPlanetConnectionMap::CrossesConnection(int planetIndexA, int planetIndexB) const
    {
        const Point p1 = GetPosition(planetIndexA);
        const Point p2 = GetPosition(planetIndexB);
        for (const GalaxyScenarioConnection& record : m_pStar->connections)
        {
            // Lanes that meet at a common node touch there, and the segment test counts touching
            // as crossing. Without this skip, no node could get a second lane from this test.
            if (record.planetIndexA == planetIndexA || record.planetIndexA == planetIndexB ||
                record.planetIndexB == planetIndexA || record.planetIndexB == planetIndexB)
            {
                continue;
            }
            if (DoSegmentsCross(p1, p2, GetPosition(record.planetIndexB), GetPosition(record.planetIndexA)))
            {
                return true;
            }
        }
        return false;
    }

    bool GalaxyScenarioRandomizerPlanetConnectionMap::DoSegmentsCross(const Point& p1, const Point& p2,
                                                                      const Point& p3, const Point& p4)
    {
        const int64_t x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y, x4 = p4.x, y4 = p4.y;
        // Zero means parallel segments and would be the divisor below.
        const int32_t d = WrapToInt32((y3 - y4) * (x2 - x1) - (y2 - y1) * (x3 - x4));
        if (d == 0)
        {
            return false;
        }
        const int32_t numeratorA = WrapToInt32((y1 - y4) * (x3 - x4) - (y3 - y4) * (x1 - x4));
        const int32_t numeratorB = WrapToInt32((y1 - y4) * (x2 - x1) - (y2 - y1) * (x1 - x4));
        // ua is the place of the meeting point along P1-P2, and ub its place from P4 towards P3.
        // For (0,0)-(10,0) with P3 (5,5) and P4 (5,-15), d is 200, ua is 100 / 200 = 0.5 and ub is
        // 150 / 200 = 0.75: they cross at (5,0).
        const float ua = float(numeratorA) / float(d);
        const float ub = float(numeratorB) / float(d);
        return ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f;
    }

    // Drops only the working graph; the lanes stay in the star's records. The null pointer is what
    // the destructor checks.
    void GalaxyScenarioRandomizerPlanetConnectionMap::Clear()
    {
        m_PlanetInfos.Clear();
        m_StarInfo = PlanetInfo();
        m_pStar = nullptr;
    }
}
