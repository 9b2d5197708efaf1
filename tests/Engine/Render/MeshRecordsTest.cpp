/*
 * Checks the vertex lists MeshData keeps for six directions, its ray, point and texture queries,
 * and the archive form of single materials, points, triangles and vertices. The list tests fill a
 * mesh, set its bounding radius where it matters and call UpdateCachedVertexIndices, then compare
 * the lists with hand-worked results or with a plain version of the same rule. The rule has three
 * steps: pick the vertices whose normal faces the direction, sort them by distance from the radius
 * along one axis, then drop those too close to the last one kept. The record tests write a record
 * to bytes and read it back, since some values are worked out or dropped only on the way through.
 */
#include "Engine/Math/Ray.h"
#include "Engine/Render/Mesh/MeshData.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace Kvar::MeshRecordsTests
{
    namespace
    {
        // Only position and normal are set, the two fields the cached lists are built from; the
        // rest keeps its default.
        MeshVertex MakeVertex(const Vector3& position, const Vector3& normal)
        {
            MeshVertex vertex;
            vertex.m_Position = position;
            vertex.m_Normal = normal;
            return vertex;
        }

        // Writes straight into the mesh's own array, so a test has to call
        // UpdateCachedVertexIndices afterwards before it looks at the lists.
        void SetVertices(MeshData& data, const std::vector<MeshVertex>& vertices)
        {
            data.GetVertices().SetSize(int(vertices.size()));
            for (size_t i = 0; i < vertices.size(); ++i)
            {
                data.GetVertices()[int(i)] = vertices[i];
            }
        }

        // Returns a copy, so a result can be compared by value and does not change when the lists
        // are rebuilt.
        std::vector<int> CachedList(const MeshData& data, Direction::Enum direction)
        {
            const MeshData::VertexIndexVector& list = data.GetCachedVertexIndices(direction);
            return std::vector<int>(list.begin(), list.end());
        }

        // The corners are taken unchecked, which lets a test build a triangle that names a vertex
        // the mesh does not have.
        MeshTriangle MakeTriangle(uint32_t v0, uint32_t v1, uint32_t v2)
        {
            MeshTriangle triangle;
            triangle.iVertex0 = v0;
            triangle.iVertex1 = v1;
            triangle.iVertex2 = v2;
            triangle.iMaterial = 0;
            return triangle;
        }
    }

    TEST(MeshCachedVertexIndices, AVertexIsInEveryDirectionWithin67AndAHalfDegrees)
    {
        Kvar::Test::ReportCapture capture;
        // Normals whose dot with UP sweeps the limit unit by unit in the last
        // place, plus the exact cosine, both ends and a NaN. The radius -1
        // thins nothing, so each list holds every vertex that passes.
        const float limitCosine = std::cos(MeshData::CACHED_DIRECTION_MAX_ANGLE);
        // The order counts: the checks at the end pick out index 3, the exact limit, and index 7,
        // the NaN. The values 1.5 and -1.5 lie outside the domain of acos and pass only if the dot
        // is clamped first.
        std::vector<float> dots = {1.0f, -1.0f, 0.0f, limitCosine, -limitCosine, 1.5f, -1.5f,
                                   std::numeric_limits<float>::quiet_NaN()};
        for (int step = -300; step <= 300; ++step)
        {
            // The limit cosine is positive, about 0.383, so adding 1 to its bits gives the next
            // larger float. A negative step wraps as unsigned and so subtracts. This puts 300
            // neighbours on each side of the limit, where a rounding difference would show.
            dots.push_back(std::bit_cast<float>(std::bit_cast<uint32_t>(limitCosine) + uint32_t(step)));
        }
        std::vector<MeshVertex> vertices;
        for (size_t i = 0; i < dots.size(); ++i)
        {
            // With only y set, the dot with UP is dots[i] itself and the dot with DOWN is its
            // negative. The vertex index equals the index into dots, which is what the sets below
            // rely on.
            vertices.push_back(MakeVertex(Vector3(float(i), 0.0f, 0.0f), Vector3(0.0f, dots[i], 0.0f)));
        }
        MeshData data;
        SetVertices(data, vertices);
        data.UpdateCachedVertexIndices();

        std::set<int> up;
        std::set<int> down;
        for (size_t i = 0; i < dots.size(); ++i)
        {
            // What the rule says, computed the slow way.
            const auto passes = [](float dot) {
                // A NaN fails both comparisons and comes through unclamped; acos then gives NaN,
                // and NaN <= limit is false, so it never passes.
                const float clamped = dot < -1.0f ? -1.0f : (dot > 1.0f ? 1.0f : dot);
                return std::acos(clamped) <= MeshData::CACHED_DIRECTION_MAX_ANGLE;
            };
            if (passes(dots[i]))
            {
                up.insert(int(i));
            }
            // Adding 0 turns the -0 that negating a zero dot gives into a plain 0, as a summed dot
            // product would have it.
            if (passes(-dots[i] + 0.0f))
            {
                down.insert(int(i));
            }
        }
        const std::vector<int> upList = CachedList(data, Direction::UP);
        const std::vector<int> downList = CachedList(data, Direction::DOWN);
        // Compared as sets, because only membership is tested here; the order is the subject of
        // the next test.
        EXPECT_EQ(up, std::set<int>(upList.begin(), upList.end()));
        EXPECT_EQ(down, std::set<int>(downList.begin(), downList.end()));
        EXPECT_TRUE(up.count(3) == 1) << "the exact limit is taken";
        EXPECT_TRUE(up.count(7) == 0 && down.count(7) == 0) << "a NaN normal is in no list";
        // A normal along y is at 90 degrees from the four other axes.
        for (Direction::Enum side : {Direction::LEFT, Direction::RIGHT, Direction::FRONT, Direction::BACK})
        {
            EXPECT_TRUE(CachedList(data, side).empty()) << Kvar::Test::Narrow(Direction::GetName(side));
        }
    }

    TEST(MeshCachedVertexIndices, ListsAreSortedAlongTheSweepAxisAndThinned)
    {
        Kvar::Test::ReportCapture capture;
        const Vector3 up(0.0f, 1.0f, 0.0f);
        const Vector3 front(0.0f, 0.0f, 1.0f);
        struct Case
        {
            const char* name;
            float radius;
            std::vector<MeshVertex> vertices;
            Direction::Enum direction;
            std::vector<int> expected;
        };
        // Most cases use radius 10, which gives a threshold of 10 * 0.01 = 0.1. In the fourth case
        // the keys are 7, 6.99 and 9, so the order is 1, 0, 2. Vertex 1 is about 0.051 from vertex
        // 0 and goes; vertex 0 is then the reference itself and stays; vertex 2 is 2 away and
        // stays. With radius -1 all keys are equal and the lower index comes first.
        const Case cases[] = {
            // Key |10 - z|: vertex 2 (z 9, key 1), 1 (z 5, key 5), 0 (z 0, key 10); nothing close.
            {"sorted by the distance from the radius along z",
             10.0f,
             {MakeVertex({0, 0, 0}, up), MakeVertex({0, 0, 5}, up), MakeVertex({0, 0, 9}, up)},
             Direction::UP,
             {2, 1, 0}},
            // FRONT and BACK sweep along x: keys |10 - x| are 8, 2, 4.
            {"the two end directions sweep along x",
             10.0f,
             {MakeVertex({2, 0, 0}, front), MakeVertex({8, 0, 0}, front), MakeVertex({6, 0, 0}, front)},
             Direction::FRONT,
             {1, 2, 0}},
            // Vertices 1 and 2 share a place and sort next to each other: the second goes.
            {"the second of two vertices at one place goes",
             10.0f,
             {MakeVertex({0, 0, 0}, up), MakeVertex({0, 0, 5}, up), MakeVertex({0, 0, 5}, up)},
             Direction::UP,
             {1, 0}},
            // Vertex 1 sorts first but lies within 0.1 (radius x 0.01) of vertex 0,
            // the reference the walk starts from: it goes.
            {"the first entry goes when it is close to vertex 0",
             10.0f,
             {MakeVertex({0, 0, 3}, up), MakeVertex({0.05f, 0, 3.01f}, up), MakeVertex({0, 0, 1}, up)},
             Direction::UP,
             {0, 2}},
            // Sorted 1, 2, 3, 4, 0. The reference moves on to each entry kept and
            // only to those: 2 goes (close to 1), 3 stays (0.15 from 1), 4 goes
            // (close to 3, though 0.2 from 1).
            {"each entry kept, and only such an entry, becomes the reference",
             10.0f,
             {MakeVertex({0, 0, 0}, up), MakeVertex({0, 0, 9}, up), MakeVertex({0, 0, 8.95f}, up),
              MakeVertex({0, 0, 8.85f}, up), MakeVertex({0, 0, 8.8f}, up)},
             Direction::UP,
             {1, 3, 0}},
            // The default radius -1 makes the threshold negative: nothing is thinned.
            {"a negative radius thins nothing",
             -1.0f,
             {MakeVertex({0, 0, 0}, up), MakeVertex({0, 0, 0}, up), MakeVertex({0, 0, 0}, up)},
             Direction::UP,
             {0, 1, 2}},
            // Vertices whose normals point elsewhere are not in the list at all.
            {"only the vertices facing the direction",
             10.0f,
             {MakeVertex({0, 0, 0}, front), MakeVertex({0, 0, 5}, up), MakeVertex({0, 0, 9}, -up)},
             Direction::UP,
             {1}},
        };
        for (const Case& c : cases)
        {
            MeshData data;
            SetVertices(data, c.vertices);
            // The radius has to be in place before the update, because both the sort keys and the
            // thinning threshold come from it.
            data.SetBoundingRadius(c.radius);
            data.UpdateCachedVertexIndices();
            EXPECT_EQ(c.expected, CachedList(data, c.direction)) << c.name;
            // A fresh list's block is as long as the list.
            EXPECT_EQ(int(c.expected.size()), data.GetCachedVertexIndices(c.direction).GetMaxSize()) << c.name;
        }
    }

    TEST(MeshCachedVertexIndices, ALargeMeshGivesTheListsOfThePlainRule)
    {
        // Many vertices, normals in every direction (so most vertices are in
        // two or three lists), positions on a coarse grid (so keys repeat and
        // thinning bites), keys spanning several binary exponents: every list
        // against the rule written out plainly with a comparison sort.
        Kvar::Test::ReportCapture capture;
        // A fixed seed gives the same mesh on every run with one standard library, so a failure
        // can be repeated.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::uniform_int_distribution<int> grid(-400, 400);
        std::vector<MeshVertex> vertices;
        for (int i = 0; i < 20000; ++i)
        {
            // Steps of 1/8 are exact in a float, and the coordinates run from -50 to 50. The
            // threshold of 0.5 is four steps, so gaps of exactly the threshold occur, and those
            // must be kept.
            const Vector3 position(float(grid(random)) * 0.125f, float(grid(random)) * 0.125f,
                                   float(grid(random)) * 0.125f);
            vertices.push_back(MakeVertex(position, Vector3(unit(random), unit(random), unit(random))));
        }
        MeshData data;
        data.SetBoundingRadius(50.0f);
        SetVertices(data, vertices);
        data.UpdateCachedVertexIndices();

        // Indexed by the direction's value in the loop below, so the axes have to stand in the
        // order of Direction::Enum, from UP to BACK.
        const Vector3 axes[] = {Vector3(0, 1, 0), Vector3(0, -1, 0), Vector3(-1, 0, 0),
                                Vector3(1, 0, 0), Vector3(0, 0, 1),  Vector3(0, 0, -1)};
        const float threshold = 50.0f * 0.01f;
        size_t total = 0;
        for (int d = Direction::UP; d < Direction::EnumSize; ++d)
        {
            // The sweep axis must not be the one the list faces: FRONT and BACK look along z and
            // so sort along x, while the other four sort along z.
            const bool alongX = d == Direction::FRONT || d == Direction::BACK;
            std::vector<std::pair<float, int>> entries;
            for (int i = 0; i < int(vertices.size()); ++i)
            {
                // The normals are random and not scaled to length 1. The rule takes the raw dot as
                // a cosine, so a short normal can miss every list.
                const float dot = Vector3::Dot(vertices[size_t(i)].m_Normal, axes[d]);
                const float clamped = dot < -1.0f ? -1.0f : (dot > 1.0f ? 1.0f : dot);
                if (std::acos(clamped) <= MeshData::CACHED_DIRECTION_MAX_ANGLE)
                {
                    const Vector3& p = vertices[size_t(i)].m_Position;
                    // The key comes first in the pair and the vertex index second, so the sort
                    // below settles equal keys by the lower index. The grid repeats keys often,
                    // and without that tie-break the expected order would not be fixed.
                    entries.push_back({std::fabs(50.0f - (alongX ? p.x : p.z)), i});
                }
            }
            std::sort(entries.begin(), entries.end());
            std::vector<int> expected;
            // The walk starts from vertex 0 even when vertex 0 does not face this direction and is
            // not among the entries.
            int reference = 0;
            for (const auto& [key, vertex] : entries)
            {
                // The reference is not measured against itself. Its gap would be 0 and below the
                // threshold, so vertex 0 would be lost whenever it is reached while still the
                // reference.
                if (vertex != reference)
                {
                    const Vector3 gap = vertices[size_t(vertex)].m_Position - vertices[size_t(reference)].m_Position;
                    if (std::sqrt(gap.GetLengthSquared()) < threshold)
                    {
                        // A dropped entry leaves the reference where it was, so a long row of
                        // close vertices is measured from the last one kept and not from its
                        // neighbour.
                        continue;
                    }
                    reference = vertex;
                }
                expected.push_back(vertex);
            }
            // The whole list is compared in order, and the first direction that differs ends the
            // test.
            ASSERT_EQ(expected, CachedList(data, Direction::Enum(d))) << Kvar::Test::Narrow(Direction::GetName(Direction::Enum(d)));
            total += expected.size();
        }
        // Most vertices are in more than one list.
        EXPECT_GT(total, vertices.size());
    }

    TEST(MeshCachedVertexIndices, RebuildingReplacesEveryList)
    {
        Kvar::Test::ReportCapture capture;
        MeshData data;
        // Both vertices are at one place. The radius is still the default -1, which thins nothing;
        // with a positive one, vertex 1 would be dropped from RIGHT for lying on vertex 0.
        SetVertices(data, {MakeVertex({0, 0, 0}, {0, 1, 0}), MakeVertex({0, 0, 0}, {1, 0, 0})});
        data.UpdateCachedVertexIndices();
        EXPECT_EQ(std::vector<int>{0}, CachedList(data, Direction::UP));
        EXPECT_EQ(std::vector<int>{1}, CachedList(data, Direction::RIGHT));

        // With no vertices left there is no vertex 0 to start the walk from, and the indices of
        // the last build must not survive.
        data.GetVertices().SetSize(0);
        data.UpdateCachedVertexIndices();
        for (int d = Direction::UP; d < Direction::EnumSize; ++d)
        {
            EXPECT_TRUE(CachedList(data, Direction::Enum(d)).empty()) << d;
        }
    }

    TEST(MeshCachedVertexIndices, ARebuildRefillsAListsBlockThatHoldsTheNewList)
    {
        // A mesh read from a binary file and written again rebuilds lists as
        // long as those it read: they go into the blocks already there, with
        // nothing of the old lists left behind; a longer list gets a block of
        // its own length.
        Kvar::Test::ReportCapture capture;
        const Vector3 up{0, 1, 0};
        const Vector3 right{1, 0, 0};
        MeshData data;
        SetVertices(data, {MakeVertex({0, 0, 3}, up), MakeVertex({0, 0, 2}, up), MakeVertex({0, 0, 1}, up)});
        data.SetBoundingRadius(10.0f);
        data.UpdateCachedVertexIndices();
        // A reference to the live list, so the later GetMaxSize calls see each rebuild, unlike the
        // copies CachedList returns.
        const MeshData::VertexIndexVector& list = data.GetCachedVertexIndices(Direction::UP);
        ASSERT_EQ((std::vector<int>{0, 1, 2}), CachedList(data, Direction::UP));
        // The address of the first element identifies the block; the same address after a rebuild
        // means nothing was allocated anew.
        const int* const block = &list[0];

        // Turning vertex 1 to the right takes it out of UP and puts it into RIGHT. UP now needs
        // two places of its three, so the block stays and its capacity remains 3.
        data.GetVertices()[1].m_Normal = right;
        data.UpdateCachedVertexIndices();
        EXPECT_EQ((std::vector<int>{0, 2}), CachedList(data, Direction::UP));
        EXPECT_EQ(std::vector<int>{1}, CachedList(data, Direction::RIGHT));
        EXPECT_EQ(block, &list[0]);
        EXPECT_EQ(3, list.GetMaxSize());

        // Four entries no longer fit in three places. The radius is still 10, so the keys are 6,
        // 7, 8 and 9 and the order is that of the indices. Overwriting vertex 1 also gives it an
        // up normal again, which empties RIGHT.
        SetVertices(data, {MakeVertex({0, 0, 4}, up), MakeVertex({0, 0, 3}, up), MakeVertex({0, 0, 2}, up),
                           MakeVertex({0, 0, 1}, up)});
        data.UpdateCachedVertexIndices();
        EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), CachedList(data, Direction::UP));
        // The new block holds exactly four, with no room to spare. The old address is not compared
        // again, as it may no longer be valid.
        EXPECT_EQ(4, list.GetMaxSize());
        EXPECT_TRUE(CachedList(data, Direction::RIGHT).empty());
    }

    TEST(MeshData, IntersectRayFindsTheNearestTriangleAndSkipsBadOnes)
    {
        Kvar::Test::ReportCapture capture;
        MeshData data;
        // The name appears in the expected report, so it is set before the first ray is cast.
        data.SetFileName(u"Ship.mesh");
        // Two squares' worth of corners across the z axis, at z 5 and z 2.
        SetVertices(data, {MakeVertex({-1, -1, 5}, {}), MakeVertex({1, -1, 5}, {}), MakeVertex({0, 1, 5}, {}),
                           MakeVertex({-1, -1, 2}, {}), MakeVertex({1, -1, 2}, {}), MakeVertex({0, 1, 2}, {})});
        DynamicArray<MeshTriangle>& triangles = data.GetTriangles();
        triangles.SetSize(5);
        triangles[0] = MakeTriangle(0, 1, 2);  // z 5
        triangles[1] = MakeTriangle(0, 1, 99); // names a vertex past the end
        triangles[2] = MakeTriangle(3, 4, 5);  // z 2: the nearest
        triangles[3] = MakeTriangle(5, 4, 3);  // the same place, later: never replaces the earlier
        triangles[4] = MakeTriangle(0, MeshTriangle::NO_INDEX, 2);

        // Runs up the z axis from the origin, through the inside of both places, so each hit
        // distance is simply the z of its triangle: 5 and 2.
        const Ray ray(Vector3(0, 0, 0), Vector3(0, 0, 1));
        // Starts at values no hit can give, so an output that was not written would show.
        float distance = -1.0f;
        int triangle = -1;
        EXPECT_TRUE(data.IntersectRay(ray, &distance, &triangle));
        EXPECT_FLOAT_EQ(2.0f, distance);
        EXPECT_EQ(2, triangle);
        // Triangles 1 and 4 both name a missing vertex, but there is one report, for the first of
        // them. The hit on triangle 2 is still found, so a bad triangle does not end the search.
        capture.Expect({u"Mesh (Ship.mesh): triangle 1 names vertex 99 of 6. Triangles naming a vertex past the end "
                        u"are skipped.\n"});

        // Reported once per mesh, however often the triangles are used.
        distance = -1.0f;
        EXPECT_TRUE(data.IntersectRay(ray, &distance, nullptr));
        EXPECT_FLOAT_EQ(2.0f, distance);
        // Either output may be null, or both, when the caller only wants to know whether something
        // was hit.
        EXPECT_TRUE(data.IntersectRay(ray, nullptr, nullptr));
        // At x 5, y 5 the ray runs outside all the triangles.
        EXPECT_FALSE(data.IntersectRay(Ray(Vector3(5, 5, 0), Vector3(0, 0, 1)), &distance, &triangle));
        EXPECT_FALSE(data.IsTriangleValid(4));
        capture.ExpectNone();
    }

    TEST(MeshData, PointsPastTheEndGiveTheDefaultPoint)
    {
        Kvar::Test::ReportCapture capture;
        MeshData data;
        data.GetPoints().SetSize(1);
        data.GetPoints()[0].m_Name = u"Weapon:0";
        EXPECT_TRUE(data.GetPoint(0).m_Name == u"Weapon:0");
        // Index 1 equals the size and is the first one past the end. Such indices are not
        // reported, unlike the negative one below.
        for (int index : {1, 2, 1000})
        {
            const MeshPoint& point = data.GetPoint(index);
            EXPECT_TRUE(point.m_Name.IsEmpty());
            EXPECT_EQ(0.0f, point.m_Position.x);
            EXPECT_TRUE(point.m_Orientation.IsLeftHandAndNormalized()) << "the identity";
            // The default point has the identity as its orientation, so a caller that uses it
            // without a check still gets a usable frame.
            EXPECT_EQ(1.0f, point.m_Orientation(2, 2));
        }
        // A negative index is reported, and the default point is returned all the same.
        EXPECT_TRUE(data.GetPoint(-1).m_Name.IsEmpty());
        capture.Expect({u"meshPointIndex >= 0"});
        // A point of the list starts with all numbers 0, orientation included.
        EXPECT_EQ(0.0f, data.GetPoints()[0].m_Orientation(0, 0));
    }

    TEST(MeshData, HasAnyTextureLooksAtEveryKind)
    {
        Kvar::Test::ReportCapture capture;
        MeshData data;
        EXPECT_FALSE(data.HasAnyTexture());
        data.GetMaterials().SetSize(2);
        // Materials alone do not count; at least one texture name has to be non-empty.
        EXPECT_FALSE(data.HasAnyTexture());
        // Pointers to members let one loop try each name field in turn. A new kind of texture has
        // to be added here too, or this test will not cover it.
        FixedString<256> MeshMaterial::*const kinds[] = {
            &MeshMaterial::m_DiffuseTextureFileName, &MeshMaterial::m_SelfIlluminationTextureFileName,
            &MeshMaterial::m_NormalTextureFileName, &MeshMaterial::m_DisplacementTextureFileName,
            &MeshMaterial::m_TeamColorTextureFileName};
        for (FixedString<256> MeshMaterial::*kind : kinds)
        {
            // The name goes into the second material, so a search that stopped at the first would
            // fail.
            data.GetMaterials()[1].*kind = u"hull.dds";
            EXPECT_TRUE(data.HasAnyTexture());
            // Cleared again, so that the next kind is the only name set when it is checked.
            data.GetMaterials()[1].*kind = u"";
        }
    }

    TEST(MeshRecords, EachRecordRoundTripsInBothForms)
    {
        Kvar::Test::ReportCapture capture;
        // The displacement name stays empty, so an empty string makes the trip as well. The four
        // colours differ from one another, which would show two of them swapped.
        MeshMaterial material;
        material.m_DiffuseTextureFileName = u"Hull-cl.dds";
        material.m_SelfIlluminationTextureFileName = u"Hull-da.dds";
        material.m_NormalTextureFileName = u"Hull-nm.dds";
        material.m_TeamColorTextureFileName = u"Textures\\TeamLogo.dds";
        material.m_Diffuse = Color::FromPacked(0xff808080u);
        material.m_Ambient = Color::FromPacked(0xff202020u);
        material.m_Specular = Color::FromPacked(0xffffffffu);
        material.m_Emissive = Color::FromPacked(0x00000000u);
        material.m_Glossiness = 0.25f;
        Kvar::Test::ExpectArchiveRoundTrip(material, u"Material");

        MeshPoint point;
        point.m_Name = u"Weapon:0";
        // These numbers, like the fractions in the other records, are exact both as floats and
        // with six decimals, so the text form loses nothing.
        point.m_Position = Vector3(1.5f, -2.0f, 30.0f);
        point.m_Orientation = Matrix33::Identity();
        Kvar::Test::ExpectArchiveRoundTrip(point, u"Point");

        // Triangles and vertices are archived through a type of their own, built from the plain
        // record the mesh holds.
        MeshArchivableTriangle triangle(MakeTriangle(0, 1, 2));
        Kvar::Test::ExpectArchiveRoundTrip(triangle, u"Triangle");

        MeshArchivableVertex vertex(MakeVertex({1, 2, 3}, {0, 1, 0}));
        vertex.m_Tangent = Vector3(1, 0, 0);
        vertex.m_U0 = 0.5f;
        vertex.m_V1 = 0.75f;
        Kvar::Test::ExpectArchiveRoundTrip(vertex, u"Vertex");
    }

    TEST(MeshRecords, AVertexWritesItsColourAs0AndDropsTheOneItReads)
    {
        Kvar::Test::ReportCapture capture;
        MeshArchivableVertex vertex(MakeVertex({1, 2, 3}, {0, 1, 0}));
        const std::string text = Kvar::Test::WriteArchiveFile(vertex, u"Vertex", ArchiveForm::Text, false);
        EXPECT_EQ("\xEF\xBB\xBFTXT\r\n"
                  "Vertex\r\n"
                  "\tPosition [ 1.000000 2.000000 3.000000 ]\r\n"
                  "\tNormal [ 0.000000 1.000000 0.000000 ]\r\n"
                  "\tTangent [ 0.000000 0.000000 0.000000 ]\r\n"
                  "\tColor 0\r\n"
                  "\tU0 0.000000\r\n"
                  "\tV0 0.000000\r\n"
                  "\tU1 0.000000\r\n"
                  "\tV1 0.000000\r\n",
                  text);

        std::string coloured = text;
        // The 7 is the length of "Color 0", so just that value changes and the lines around it
        // stay as written.
        coloured.replace(coloured.find("Color 0"), 7, "Color ff336699");
        MeshArchivableVertex read;
        Kvar::Test::ReadArchiveFile(coloured, read, u"Vertex", false);
        // Writing what was read gives the first text again: the colour has to be read past to
        // reach U0, but it is not kept, while the other values are.
        EXPECT_EQ(text, Kvar::Test::WriteArchiveFile(read, u"Vertex", ArchiveForm::Text, false));
    }

    TEST(MeshRecords, ATeamLogoMaterialIsKnownByItsTextureName)
    {
        Kvar::Test::ReportCapture capture;
        struct Case
        {
            const char16_t* name;
            bool isTeamLogo;
        };
        // The folder goes, with either slash, then the extension, and what is left has to equal
        // TeamLogo exactly, case included. "TeamLogo\\Hull.dds" leaves "Hull", so a folder of that
        // name does not count.
        const Case cases[] = {
            {u"TeamLogo", true},
            {u"TeamLogo.dds", true},
            {u"Textures\\Ships\\TeamLogo.tga", true},
            {u"Textures/TeamLogo.dds", true},
            {u"teamlogo.dds", false},
            {u"TeamLogo2.dds", false},
            {u"TeamLogo\\Hull.dds", false},
            {u"", false},
        };
        for (const Case& c : cases)
        {
            MeshMaterial material;
            material.m_TeamColorTextureFileName = c.name;
            // Setting the name does not set the flag: it is worked out during a read, hence the
            // trip through a file.
            const std::string file = Kvar::Test::WriteArchiveFile(material, u"Material", ArchiveForm::Binary, false);
            MeshMaterial read;
            Kvar::Test::ReadArchiveFile(file, read, u"Material", false);
            EXPECT_EQ(c.isTeamLogo, read.m_IsTeamLogo) << Kvar::Test::Narrow(c.name);

            // A later read never clears it.
            read.m_IsTeamLogo = true;
            // The flag stays true even for names that do not match, so a material used for a
            // second read can carry the flag of the first. A fresh MeshMaterial is needed for an
            // answer that depends on the file alone.
            Kvar::Test::ReadArchiveFile(file, read, u"Material", false);
            EXPECT_TRUE(read.m_IsTeamLogo);
        }
    }

    TEST(MeshRecords, APointWithABadOrientationIsReportedAndKept)
    {
        Kvar::Test::ReportCapture capture;
        MeshPoint point;
        point.m_Name = u"Hangar";
        // The first row has length 2, so the rows are not all unit vectors, though they are still
        // at right angles.
        point.m_Orientation = Matrix33(2, 0, 0, 0, 1, 0, 0, 0, 1);
        const std::string file = Kvar::Test::WriteArchiveFile(point, u"Point", ArchiveForm::Binary, false);
        MeshPoint read;
        Kvar::Test::ReadArchiveFile(file, read, u"Point", false);
        capture.ExpectWhat({u"Mesh point orientation is not a left-handed frame of unit rows (kept as read).\n"});
        // The report changes nothing in the data: the 2 arrives as stored, neither scaled to 1 nor
        // replaced by the identity.
        EXPECT_EQ(2.0f, read.m_Orientation(0, 0));
    }
}
