// The phase lanes of a generated star system: chance lanes without
// crossings, isolated planets joined, sharp angles removed.

#include "Game/Galaxy/GalaxyScenarioRandomizerPlanetConnectionMap.h"

#include "Engine/Math/RandomStream.h"
#include "Game/Galaxy/GalaxyScenarioStar.h"

#include "GalaxyScenarioTestSupport.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using LaneMap = GalaxyScenarioRandomizerPlanetConnectionMap;

        // A planet's index is its place in positions, and the lane checks below rely on that. The
        // star is not among the planets; lanes refer to it by index -1.
        GalaxyScenarioStar StarWithPlanets(const std::vector<Point>& positions, Point starPosition = Point(0, 0))
        {
            GalaxyScenarioStar star;
            star.pos = starPosition;
            for (const Point& position : positions)
            {
                star.planets.AddNew().pos = position;
            }
            return star;
        }

        // Lanes have no direction, so each pair is stored with the smaller index first: (0, -1)
        // and (-1, 0) both become (-1, 0). A set also makes the order in which lanes were added
        // irrelevant.
        std::set<std::pair<int, int>> LaneSet(const GalaxyScenarioStar& star)
        {
            std::set<std::pair<int, int>> lanes;
            for (const GalaxyScenarioConnection& connection : star.connections)
            {
                EXPECT_EQ(PlanetConnectionType::PhaseLane, connection.type);
                lanes.insert(std::minmax(connection.planetIndexA, connection.planetIndexB));
            }
            return lanes;
        }

        // Whether every planet reaches the star over the star's lanes.
        bool EveryPlanetReachesTheStar(const GalaxyScenarioStar& star)
        {
            // Starts at the star and sweeps over the lanes until a sweep adds nothing, so lane
            // order does not matter. With lanes (1, 2), (0, 1), (-1, 0) the sweeps add 0, then 1,
            // then 2, and a fourth ends the loop.
            std::set<int> reached{-1};
            bool grew = true;
            while (grew)
            {
                grew = false;
                for (const GalaxyScenarioConnection& lane : star.connections)
                {
                    const bool hasA = reached.count(lane.planetIndexA) != 0;
                    const bool hasB = reached.count(lane.planetIndexB) != 0;
                    // Only a lane with exactly one end reached extends the set. Each extension
                    // adds a new node, so the loop must end.
                    if (hasA != hasB)
                    {
                        reached.insert(hasA ? lane.planetIndexB : lane.planetIndexA);
                        grew = true;
                    }
                }
            }
            // The extra one is the star itself, which is in the set from the start.
            return int(reached.size()) == star.planets.Size() + 1;
        }

        // Irregular places around a star at the origin, no two of them as much as 600 apart. The
        // tests choose their reach with that in mind.
        const std::vector<Point> SCATTERED = {Point(120, 40), Point(-90, 150), Point(200, -60), Point(-170, -120),
                                              Point(60, 260), Point(300, 180), Point(-260, 40)};
    }

    TEST(GalaxyScenarioLanes, ALonePlanetReachesTheStarWithOrWithoutItsDraw)
    {
        ReportCapture capture;
        // The planet is 100 from the star. At reach 500 and chance 1 it costs one draw; at chance
        // 0 the draw is skipped; at reach 10 the pair is never offered. In all three the lane must
        // exist, so without a draw it comes from joining isolated planets.
        const struct
        {
            float maxDistance;
            float chance;
            int draws;
        } cases[] = {{500.0f, 1.0f, 1}, {500.0f, 0.0f, 0}, {10.0f, 1.0f, 0}};
        for (const auto& c : cases)
        {
            GalaxyScenarioStar star = StarWithPlanets({Point(100, 0)});
            RandomStream stream;
            stream.Seed(4);
            // A copy of the stream's state, from which DrawsBetween can tell how many numbers were
            // taken since.
            const RandomStream before = stream;
            // Does the whole job in one call. The tests below take the steps one by one: Build
            // first, then ConnectNearby for each planet, ConnectIsolated, and Clear at the end.
            LaneMap().Connect(star, c.maxDistance, c.chance, stream);
            EXPECT_EQ((std::set<std::pair<int, int>>{{-1, 0}}), LaneSet(star));
            EXPECT_EQ(c.draws, DrawsBetween(before, stream));
        }
        capture.ExpectNone();
    }

    TEST(GalaxyScenarioLanes, ChanceZeroDrawsNothingAndLeavesATree)
    {
        ReportCapture capture;
        GalaxyScenarioStar star = StarWithPlanets(SCATTERED);
        RandomStream stream;
        stream.Seed(8);
        const RandomStream before = stream;
        LaneMap lanes;
        lanes.Build(star);
        for (int i = 0; i < star.planets.Size(); ++i)
        {
            // A reach of 10000 covers every pair, so it is the zero chance alone that keeps lanes
            // away.
            lanes.ConnectNearby(i, 10000.0f, 0.0f, stream);
        }
        EXPECT_EQ(0, star.connections.Size());
        // Has to supply every lane here, and does so without a stream, so it cannot use up draws.
        lanes.ConnectIsolated();
        lanes.Clear();
        EXPECT_EQ(0, DrawsBetween(before, stream));
        // The count and the reach check belong together. Seven lanes for seven planets could still
        // form a loop with one planet cut off; if all are reached as well, there is no lane to
        // spare.
        EXPECT_EQ(star.planets.Size(), star.connections.Size()) << "n nodes besides the star, n lanes: a tree";
        EXPECT_TRUE(EveryPlanetReachesTheStar(star));
        capture.ExpectNone();
    }

    TEST(GalaxyScenarioLanes, ChanceOneOffersEveryPairInReachOnceAndKeepsThoseThatCrossNothing)
    {
        ReportCapture capture;
        GalaxyScenarioStar star = StarWithPlanets(SCATTERED);
        // Chosen so that some pairs fall outside. From the star, the planet at (200, -60) is about
        // 209 away and in reach, the one at (60, 260) about 267 and out.
        const float reach = 250.0f;
        // Works out the expected number of draws independently of the lane map. The star joins the
        // planets as a node, and b starts after a, so each of the 28 pairs among eight nodes is
        // looked at once.
        int pairsInReach = 0;
        std::vector<Point> nodes = {star.pos};
        for (const GalaxyScenarioPlanet& planet : star.planets)
        {
            nodes.push_back(planet.pos);
        }
        for (size_t a = 0; a < nodes.size(); ++a)
        {
            for (size_t b = a + 1; b < nodes.size(); ++b)
            {
                const float dx = float(nodes[b].x - nodes[a].x);
                const float dy = float(nodes[b].y - nodes[a].y);
                pairsInReach += std::sqrt(dx * dx + dy * dy) <= reach ? 1 : 0;
            }
        }
        RandomStream stream;
        stream.Seed(21);
        const RandomStream before = stream;
        LaneMap lanes;
        lanes.Build(star);
        for (int i = 0; i < star.planets.Size(); ++i)
        {
            // Runs for every planet, so two planets in reach of each other meet twice, yet the
            // pair may cost only one draw.
            lanes.ConnectNearby(i, reach, 1.0f, stream);
        }
        // Compared with the pairs in reach and not with the lanes made: a pair dropped for
        // crossing another lane has used its draw all the same.
        EXPECT_EQ(pairsInReach, DrawsBetween(before, stream));
        for (const GalaxyScenarioConnection& lane : star.connections)
        {
            for (const GalaxyScenarioConnection& other : star.connections)
            {
                const std::set<int> ends{lane.planetIndexA, lane.planetIndexB, other.planetIndexA, other.planetIndexB};
                // Fewer than four different ends means the same lane twice or two lanes meeting at
                // a node. Touching counts as crossing in DoSegmentsCross, so such pairs would fail
                // here without being a fault.
                if (ends.size() == 4)
                {
                    const auto at = [&](int index) { return index == -1 ? star.pos : star.planets[index].pos; };
                    EXPECT_FALSE(LaneMap::DoSegmentsCross(at(lane.planetIndexA), at(lane.planetIndexB),
                                                          at(other.planetIndexB), at(other.planetIndexA)));
                }
            }
        }
        lanes.ConnectIsolated();
        lanes.Clear();
        EXPECT_TRUE(EveryPlanetReachesTheStar(star));
        capture.ExpectNone();
    }

    TEST(GalaxyScenarioLanes, TheCrossingTestTakesTheGamesIntegers)
    {
        ReportCapture capture;
        // The first segment runs from p1 to p2, the second from p3 to p4. The proper crossing is
        // at (5, 5), halfway along both. In the touching case (5, 0) is the second segment's own
        // start, and ends count. In the last but one the lines meet at (20, 0), twice the first
        // segment's length from its start, so the segments do not.
        const struct
        {
            const char* what;
            Point p1, p2, p3, p4;
            bool crosses;
        } cases[] = {
            {"proper crossing", Point(0, 0), Point(10, 10), Point(10, 0), Point(0, 10), true},
            {"parallel", Point(0, 0), Point(10, 0), Point(0, 5), Point(10, 5), false},
            {"collinear overlap", Point(0, 0), Point(10, 0), Point(5, 0), Point(15, 0), false},
            {"touching at an end", Point(0, 0), Point(10, 0), Point(5, 0), Point(5, 8), true},
            {"apart", Point(0, 0), Point(10, 0), Point(20, -5), Point(20, 5), false},
            // D = -2e10 and the first numerator -1e10 wrap to 1474836480 and
            // -1410065408: ua is about -0.96, so these do not cross.
            {"products that wrap", Point(0, 0), Point(100000, 100000), Point(100000, 0), Point(0, 100000), false},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.crosses, LaneMap::DoSegmentsCross(c.p1, c.p2, c.p3, c.p4)) << c.what;
        }

        // Lanes that share a planet are never tested.
        GalaxyScenarioStar star = StarWithPlanets({Point(0, 0), Point(10, 0), Point(20, 0), Point(5, -5), Point(5, 5)},
                                                  Point(-100, -100));
        LaneMap lanes;
        lanes.Build(star);
        // Lays a lane along the x axis from 0 to 20 by hand, with no chance involved. Planet 1
        // lies on it, and the line from planet 3 to planet 4 cuts it at (5, 0).
        lanes.AddConnection(0, 2);
        EXPECT_FALSE(lanes.CrossesConnection(0, 1)) << "shares planet 0 and lies along it";
        EXPECT_TRUE(lanes.CrossesConnection(3, 4));
        lanes.Clear();
        capture.ExpectNone();
    }

    TEST(GalaxyScenarioLanes, TwentyDegreesApartTheLongerLaneMovesToTheNearEnd)
    {
        ReportCapture capture;
        // Planet 0 with lanes to planet 1 (100 away along x) and planet 2
        // (200 away at 20 degrees); the star lies far off.
        GalaxyScenarioStar star = StarWithPlanets({Point(0, 0), Point(100, 0), Point(188, 68)}, Point(-1000, 0));
        LaneMap lanes;
        lanes.Build(star);
        // Ties planet 0 to the star, which the reach check below needs. This lane points the
        // opposite way from the other two, so it forms no sharp angle with them.
        lanes.AddConnection(-1, 0);
        lanes.AddConnection(0, 1);
        lanes.AddConnection(0, 2);
        // Planet 2 at (188, 68) is seen from planet 0 at just under 20 degrees from planet 1. Of
        // the two lanes, 0 to 2 is the longer, so it goes, and planet 2 is joined to planet 1,
        // about 111 away.
        lanes.RemoveSharpAngles(0, LaneMap::SHARP_ANGLE);
        EXPECT_EQ((std::set<std::pair<int, int>>{{-1, 0}, {0, 1}, {1, 2}}), LaneSet(star));
        // Moving the lane instead of dropping it is what keeps planet 2 connected, now by way of
        // planet 1.
        EXPECT_TRUE(EveryPlanetReachesTheStar(star));

        // Already joined far ends only lose the longer lane.
        lanes.AddConnection(0, 2);
        lanes.RemoveSharpAngles(0, LaneMap::SHARP_ANGLE);
        EXPECT_EQ((std::set<std::pair<int, int>>{{-1, 0}, {0, 1}, {1, 2}}), LaneSet(star));
        lanes.Clear();
        capture.ExpectNone();
    }
}
