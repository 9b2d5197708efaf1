#pragma once
// The phase lanes of one generated star system. The star is a node too
// (index -1), among every planet's neighbours, so every planet can always be
// joined to it. Three passes, in this order: chance lanes between nearby
// planets that cross no earlier lane (one draw per pair in reach, nearest
// first); a lane from every planet that cannot reach the star to its
// nearest neighbour that can; then, of two lanes leaving one planet at too
// sharp an angle, the longer is moved to join the two far ends. The lanes
// end up in the star's connection records; the map itself is cleared
// before it goes.
//
// Choices the whole game relies on being the same everywhere: neighbours
// are sorted by distance with a stable sort (ties keep planet order, the
// star's own slot standing where the planet itself would); the crossing
// test's products are 32-bit values that wrap as two's complement
// (computed in 64 bits, so nothing overflows); the sharp-angle test
// compares the absolute difference of the two stored angles (each in
// (-pi, pi]), so lanes either side of pi count as far apart.
//
// Every node keeps all its neighbours and the crossing test scans every
// lane of the star: the passes are quadratic to cubic in the star's planet
// count, a few dozen at most.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Math/Point.h"

namespace Kvar
{
    class GalaxyScenarioStar;
    class RandomStream;

    class GalaxyScenarioRandomizerPlanetConnectionMap
    {
    public:
        static constexpr float SHARP_ANGLE = 0.5235988f;

        struct NeighbourInfo
        {
            int otherPlanetIndex = -1;
            // Radians, atan2 of the integer offset to the other node.
            float angle = 0.0f;
            float distance = 0.0f;
            // The pair was considered for a lane (set on both sides).
            bool visited = false;
        };

        class PlanetInfo
        {
        public:
            void Init(const GalaxyScenarioStar& star, int index);
            // NULL (reported) for the node itself or a node that is no neighbour.
            NeighbourInfo* FindNeighbour(int otherPlanetIndex);
            bool HasConnection(int otherPlanetIndex) const;
            void AddConnectionIndex(int otherPlanetIndex);
            void RemoveConnectionIndex(int otherPlanetIndex);

            int thisPlanetIndex = -1;
            bool isConnectedToStar = false;
            // Nearest first.
            DynamicVector<NeighbourInfo, 0> neighbours;
            // Reserved for the star's planet count; never grows.
            DynamicVector<int, 0> connections;
        };

        GalaxyScenarioRandomizerPlanetConnectionMap() = default;
        ~GalaxyScenarioRandomizerPlanetConnectionMap();
        GalaxyScenarioRandomizerPlanetConnectionMap(const GalaxyScenarioRandomizerPlanetConnectionMap&) = delete;
        GalaxyScenarioRandomizerPlanetConnectionMap& operator=(const GalaxyScenarioRandomizerPlanetConnectionMap&) =
            delete;

        // The whole network of the star: build, the three passes, clear.
        void Connect(GalaxyScenarioStar& star, float maxDistance, float chance, RandomStream& stream);

        void Build(GalaxyScenarioStar& star);
        void ConnectNearby(int planetIndex, float maxDistance, float chance, RandomStream& stream);
        void ConnectIsolated();
        void RemoveSharpAngles(int planetIndex, float maxAngle);
        void AddConnection(int planetIndexA, int planetIndexB);
        void RemoveConnection(int planetIndexA, int planetIndexB);
        // Whether a lane between the two would cross a lane of the star that
        // shares no end with it.
        bool CrossesConnection(int planetIndexA, int planetIndexB) const;
        void Clear();

        // Segments P1-P2 and P3-P4 (P3 the record's B end, P4 its A end);
        // parallel and collinear ones never cross, touching ends do.
        static bool DoSegmentsCross(const Point& p1, const Point& p2, const Point& p3, const Point& p4);

        // The node of a planet, or the star's for -1.
        PlanetInfo& GetNode(int planetIndex);
        const PlanetInfo& GetNode(int planetIndex) const;

    private:
        Point GetPosition(int planetIndex) const;
        void SpreadConnectedToStar(int planetIndex);

        GalaxyScenarioStar* m_pStar = nullptr;
        PlanetInfo m_StarInfo;
        DynamicVector<PlanetInfo, 0> m_PlanetInfos;
    };
}
