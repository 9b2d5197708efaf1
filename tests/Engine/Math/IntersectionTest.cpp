/*
 * Tests overlap and ray queries for spheres, capsules, planes, triangles and oriented boxes,
 * mostly through tables of shapes with hand-worked answers. The ray tests gather hit distances
 * from an IntersectionResult and compare both the returned flag and the list. The oriented box
 * test is also compared bit for bit with a plain separating-axis version over thousands of seeded
 * random pairs. Streams are seeded explicitly, so each run sees the same shapes, and a twin stream
 * shows how many draws a call made. ReportCapture checks which conditions are reported on bad or
 * unusual input.
 */
#include "Engine/Math/Capsule.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/OrientedBox.h"
#include "Engine/Math/Plane.h"
#include "Engine/Math/PrimitiveIntersector.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Sphere.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Copies the hit distances in stored order, so a comparison with a vector checks their
        // number, values and order at once.
        template <int N>
        std::vector<float> Hits(const IntersectionResult<N>& result)
        {
            std::vector<float> hits;
            for (int i = 0; i < result.m_IntersectionPoints.Size(); ++i)
            {
                hits.push_back(result.m_IntersectionPoints[i]);
            }
            return hits;
        }

        // Gives a stream in a known state, so two streams made from the same seed yield the same
        // draws.
        RandomStream Seeded(int seed)
        {
            RandomStream stream;
            stream.Seed(seed);
            return stream;
        }

        // The separating-axis test written plainly, one axis after another,
        // as the rule reads; the box test must give the same bits.
        float PlainProjectedRadius(const OrientedBox& box, const Vector3& axis)
        {
            // Each row of the orientation is one box axis. The radius is the sum of each half
            // extent times the absolute dot product of its axis with the tested axis, so for a
            // unit cube turned 45 degrees, along x, it is 0.707 + 0.707 = 1.414 plus 0 for z.
            const auto& r = box.m_Orientation.m_Elements;
            const Vector3& h = box.m_HalfExtents;
            return h.x * Math::Abs(r[0][0] * axis.x + r[0][1] * axis.y + r[0][2] * axis.z) +
                   h.y * Math::Abs(r[1][0] * axis.x + r[1][1] * axis.y + r[1][2] * axis.z) +
                   h.z * Math::Abs(r[2][0] * axis.x + r[2][1] * axis.y + r[2][2] * axis.z);
        }

        // Returns false on the first axis with a gap and then leaves push and depth as they were.
        // It has no branch for coincident centres, so it matches the box test only for pairs
        // outside that case.
        bool PlainIsOverlapping(const OrientedBox& a, const OrientedBox& b, Vector3& push, float& depth)
        {
            const Vector3 d = b.m_Center - a.m_Center;
            float smallest = MathConst::FloatMax;
            for (int n = 0; n < 15; ++n)
            {
                // Axes 0 to 2 are the rows of a, 3 to 5 the rows of b, and 6 to 14 the nine cross
                // products. For n = 10, (10 - 6) / 3 = 1 and (10 - 6) % 3 = 1 pair the second row
                // of each.
                const Vector3 axis = n < 3   ? a.m_Orientation.GetRow(n)
                                     : n < 6 ? b.m_Orientation.GetRow(n - 3)
                                             : Vector3::Cross(a.m_Orientation.GetRow((n - 6) / 3),
                                                              b.m_Orientation.GetRow((n - 6) % 3));
                // Cross products are not normalized, so one is used only if its squared length is
                // within 0.1 of 1, that is, if the two rows are nearly perpendicular. Rows 80
                // degrees apart give 0.97 and are kept; rows 30 degrees apart give 0.25 and are
                // skipped. Written as a negated less-than, the test also skips a NaN.
                if (n >= 6 && !(Math::Abs(Vector3::Dot(axis, axis) - 1.0f) < 0.1f))
                {
                    continue;
                }
                const float gap =
                    Math::Abs(Vector3::Dot(d, axis)) - (PlainProjectedRadius(a, axis) + PlainProjectedRadius(b, axis));
                // A gap of exactly zero counts as separation, so boxes that merely touch do not
                // overlap.
                if (gap >= 0.0f)
                {
                    return false;
                }
                // The gap is negative here, and its absolute value is the overlap on this axis.
                // The smallest over all tested axes becomes the depth.
                smallest = Math::Min(smallest, Math::Abs(gap));
            }
            // The push runs along the line between the centres, from a to b, not along the axis
            // that gave the smallest overlap. Only its length comes from that axis.
            push = d.GetNormalized() * smallest;
            depth = smallest;
            return true;
        }

        // Forward is drawn before up, and swapping the two would change the orientations a seed
        // produces. The two directions need not be perpendicular, since CreateOrientation rebuilds
        // the up row.
        Matrix33 RandomOrientation(RandomStream& stream)
        {
            Vector3 forward;
            Vector3 up;
            forward.RandomDirection(stream);
            up.RandomDirection(stream);
            return Matrix33::CreateOrientation(forward, up);
        }
    }

    TEST(Sphere, TouchingSpheresOverlap)
    {
        const Sphere a(Vector3(), 1.0f);
        float distSqr = -1.0f;
        // The radii add up to 2 and the centres are 2 apart, so 4 is compared with 4, and equality
        // counts as overlap. The oriented boxes further down treat touching the other way.
        EXPECT_TRUE(a.IsOverlapping(Sphere(Vector3(2.0f, 0.0f, 0.0f), 1.0f), &distSqr));
        EXPECT_EQ(distSqr, 4.0f);
        EXPECT_FALSE(a.IsOverlapping(Sphere(Vector3(0.0f, 2.0001f, 0.0f), 1.0f), &distSqr));
        // The squared distance is written on a miss too, so callers can use it whatever the
        // answer.
        EXPECT_FLOAT_EQ(distSqr, 2.0001f * 2.0001f);

        Kvar::Test::ReportCapture capture;
        // A null out pointer is reported, but the overlap is still answered: 0.5 is less than 1 +
        // 0.1.
        EXPECT_TRUE(a.IsOverlapping(Sphere(Vector3(0.5f, 0.0f, 0.0f), 0.1f), NULL));
        capture.Expect({u"pDistSqr != NULL"});
    }

    TEST(Sphere, AroundASegment)
    {
        const Sphere s = Sphere::FromSegment(Vector3(2.0f, 0.0f, 0.0f), Vector3(2.0f, 6.0f, 8.0f));
        // The centre is the midpoint, and the radius is half the segment's length: (0, 6, 8) is 10
        // long, which gives 5.
        EXPECT_EQ(s.m_Position, Vector3(2.0f, 3.0f, 4.0f));
        EXPECT_EQ(s.m_Radius, 5.0f);
    }

    TEST(Sphere, SavesPositionThenRadius)
    {
        Kvar::Test::ReportCapture capture;
        Sphere sphere(Vector3(1.5f, -2.0f, 8.25f), 3.5f);
        Kvar::Test::ExpectArchiveRoundTrip(sphere, u"sphere", true);
        const std::string text = Kvar::Test::WriteArchiveFile(sphere, u"sphere", ArchiveForm::Text, true);
        const size_t position = text.find("Position ");
        // Must stop the test here, since the search for the radius starts at this position and
        // would mean nothing without it.
        ASSERT_NE(position, std::string::npos);
        EXPECT_NE(text.find("Radius 3.5", position), std::string::npos) << text;
        // Both forms must give back the exact values. The numbers chosen are exact in binary
        // floating point, so the text form loses nothing to rounding.
        for (const ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            Sphere loaded;
            Kvar::Test::ReadArchiveFile(Kvar::Test::WriteArchiveFile(sphere, u"sphere", form, true), loaded, u"sphere",
                                        true);
            EXPECT_EQ(loaded.m_Position, sphere.m_Position);
            EXPECT_EQ(loaded.m_Radius, sphere.m_Radius);
        }
        capture.ExpectNone();
    }

    TEST(Capsule, SphereTestRunsTheBareSegmentPreTestFirst)
    {
        const Capsule capsule(Vector3(), Vector3(10.0f, 0.0f, 0.0f), 1.0f);
        struct Case
        {
            Sphere sphere;
            bool expected;
        };
        // The two radii add up to 2, so 1.5 and 2.0 from the segment overlap and 2.5 does not. The
        // fourth sphere is beside the end point: it is about 5.35 from the middle, within the 5 +
        // 1 of the pre-test, and then 1.9 from the segment.
        const Case cases[] = {
            {Sphere(Vector3(5.0f, 1.5f, 0.0f), 1.0f), true},
            {Sphere(Vector3(5.0f, 2.0f, 0.0f), 1.0f), true},
            {Sphere(Vector3(5.0f, 2.5f, 0.0f), 1.0f), false},
            {Sphere(Vector3(10.0f, 0.0f, 1.9f), 1.0f), true},
            // 1.5 beyond the end is within both radii, but the sphere around
            // the bare segment (centre 5, radius 5) is 6.5 away: not found.
            {Sphere(Vector3(-1.5f, 0.0f, 0.0f), 1.0f), false},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(capsule.IsOverlappingSphere(c.sphere), c.expected) << c.sphere.m_Position.x << " " << c.sphere.m_Position.y;
        }

        // The distance is measured to the segment, and the capsule's radius is not subtracted: 3
        // here, not 2. The second point lies before the start, so it is measured to the start
        // itself, as the 3-4-5 triangle.
        EXPECT_EQ(capsule.GetDistance(Vector3(5.0f, 3.0f, 0.0f)), 3.0f);
        EXPECT_EQ(capsule.GetDistance(Vector3(-4.0f, 3.0f, 0.0f)), 5.0f);

        // A capsule of radius 5 around a point misses a unit sphere 3 away:
        // the pre-test leaves the capsule's radius out.
        Kvar::Test::ReportCapture capture;
        const Capsule point(Vector3(), Vector3(), 5.0f);
        EXPECT_FALSE(point.IsOverlappingSphere(Sphere(Vector3(3.0f, 0.0f, 0.0f), 1.0f)));
        capture.ExpectNone();
        // Closer in, the distance test runs on a segment without length.
        EXPECT_TRUE(point.IsOverlappingSphere(Sphere(Vector3(0.5f, 0.0f, 0.0f), 1.0f)));
        // At 0.5 the pre-test passes, since a segment without length has a sphere of radius 0 and
        // the unit sphere adds 1. The closest-point step then reports the zero length, yet the
        // overlap is still found.
        capture.Expect({u"lineSegmentLengthSquared > 0.0f"});
    }

    TEST(Plane, FromNormalAndPoint)
    {
        const Plane plane(Vector3(0.0f, 2.0f, 0.0f), Vector3(7.0f, 5.0f, -1.0f));
        EXPECT_EQ(plane.m_Normal, Vector3(0.0f, 1.0f, 0.0f));
        // The normal is made unit length first, and m_D is then minus its dot product with the
        // point, so points on the plane satisfy dot(normal, p) + m_D = 0.
        EXPECT_EQ(plane.m_D, -5.0f);
    }

    TEST(PrimitiveIntersector, RaySphere)
    {
        const Sphere unit(Vector3(), 1.0f);
        struct Case
        {
            const char* name;
            Ray ray;
            std::vector<float> expected;
        };
        // Hits are multiples of the ray's direction, which is not normalized: doubling the
        // direction turns 4 and 6 into 2 and 3. A hit at zero or behind the origin is dropped, so
        // a ray starting on the surface keeps just the far one. A tangent ray gives a single hit,
        // and a ray without direction gives none, even from inside.
        const Case cases[] = {
            {"through", Ray(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f, 0.0f, 1.0f)), {4.0f, 6.0f}},
            {"long direction", Ray(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f, 0.0f, 2.0f)), {2.0f, 3.0f}},
            {"from the centre", Ray(Vector3(), Vector3(0.0f, 0.0f, 1.0f)), {1.0f}},
            {"from the surface inward", Ray(Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 0.0f, 1.0f)), {2.0f}},
            {"pointing away", Ray(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f, 0.0f, -1.0f)), {}},
            {"tangent", Ray(Vector3(1.0f, 0.0f, -5.0f), Vector3(0.0f, 0.0f, 1.0f)), {5.0f}},
            {"tangent behind", Ray(Vector3(1.0f, 0.0f, 5.0f), Vector3(0.0f, 0.0f, 1.0f)), {}},
            {"miss", Ray(Vector3(2.0f, 0.0f, -5.0f), Vector3(0.0f, 0.0f, 1.0f)), {}},
            {"no direction", Ray(Vector3(0.0f, 0.0f, -5.0f), Vector3()), {}},
            {"no direction inside", Ray(Vector3(), Vector3()), {}},
        };
        Kvar::Test::ReportCapture capture;
        for (const Case& c : cases)
        {
            // Made anew for each case, because a result that already holds points is reported and
            // changes the answer.
            IntersectionResult<2> result;
            // The answer must be true exactly when at least one hit was stored.
            EXPECT_EQ(PrimitiveIntersector::RaySphere(c.ray, unit, &result), !c.expected.empty()) << c.name;
            EXPECT_EQ(Hits(result), c.expected) << c.name;
        }
        capture.ExpectNone();
    }

    TEST(PrimitiveIntersector, RayPlane)
    {
        const Plane ground(Vector3(0.0f, 1.0f, 0.0f), Vector3());
        struct Case
        {
            const char* name;
            Ray ray;
            std::vector<float> expected;
        };
        // A plane behind the origin still counts as hit, with a negative distance, unlike the
        // sphere and triangle cases. The slanted ray falls 2 per unit, so 5 / 2 = 2.5. A ray is
        // parallel if its dot product with the normal is below 0.0001 in size; at exactly that
        // value it still hits, at about 50000.
        const Case cases[] = {
            {"down", Ray(Vector3(3.0f, 5.0f, 1.0f), Vector3(0.0f, -1.0f, 0.0f)), {5.0f}},
            {"slanted", Ray(Vector3(0.0f, 5.0f, 0.0f), Vector3(1.0f, -2.0f, 0.0f)), {2.5f}},
            {"away: behind the origin", Ray(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f)), {-5.0f}},
            {"parallel", Ray(Vector3(0.0f, 5.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f)), {}},
            {"nearly parallel", Ray(Vector3(0.0f, 5.0f, 0.0f), Vector3(1.0f, -0.00005f, 0.0f)), {}},
            {"at the tolerance", Ray(Vector3(0.0f, 5.0f, 0.0f), Vector3(1.0f, -0.0001f, 0.0f)), {5.0f / 0.0001f}},
        };
        for (const Case& c : cases)
        {
            IntersectionResult<1> result;
            EXPECT_EQ(PrimitiveIntersector::RayPlane(c.ray, ground, &result), !c.expected.empty()) << c.name;
            EXPECT_EQ(Hits(result), c.expected) << c.name;
        }
    }

    TEST(PrimitiveIntersector, RayTriangle)
    {
        const Vector3 k0(0.0f, 0.0f, 0.0f), k1(1.0f, 0.0f, 0.0f), k2(0.0f, 1.0f, 0.0f);
        const Vector3 in(0.0f, 0.0f, 1.0f);
        struct Case
        {
            const char* name;
            Ray ray;
            std::vector<float> expected;
        };
        // Both faces can be hit, and points on an edge or corner count as inside: at (0.5, 0.5)
        // the sum u + v is 1 and passes, while 0.6 + 0.6 = 1.2 fails. The hit must lie ahead of
        // the origin, so a ray starting on the triangle finds nothing, and neither does one
        // running within its plane.
        const Case cases[] = {
            {"inside", Ray(Vector3(0.25f, 0.25f, -1.0f), in), {1.0f}},
            {"back face", Ray(Vector3(0.25f, 0.25f, 2.0f), -in), {2.0f}},
            {"on the long edge: u + v is exactly 1", Ray(Vector3(0.5f, 0.5f, -1.0f), in), {1.0f}},
            {"on a corner", Ray(Vector3(1.0f, 0.0f, -1.0f), in), {1.0f}},
            {"past the long edge", Ray(Vector3(0.6f, 0.6f, -1.0f), in), {}},
            {"left of the triangle", Ray(Vector3(-0.1f, 0.5f, -1.0f), in), {}},
            {"below the triangle", Ray(Vector3(0.5f, -0.1f, -1.0f), in), {}},
            {"behind the origin", Ray(Vector3(0.25f, 0.25f, 1.0f), in), {}},
            {"starting on it", Ray(Vector3(0.25f, 0.25f, 0.0f), in), {}},
            {"edge-on", Ray(Vector3(-1.0f, 0.25f, 0.0f), Vector3(1.0f, 0.0f, 0.0f)), {}},
        };
        for (const Case& c : cases)
        {
            IntersectionResult<1> result;
            EXPECT_EQ(PrimitiveIntersector::RayTriangle(c.ray, k0, k1, k2, &result), !c.expected.empty()) << c.name;
            EXPECT_EQ(Hits(result), c.expected) << c.name;
        }

        // det = -0.005: inside the tolerance, so a ray straight through misses.
        IntersectionResult<1> small;
        EXPECT_FALSE(PrimitiveIntersector::RayTriangle(Ray(Vector3(0.01f, 0.01f, -1.0f), in), k0,
                                                       Vector3(0.1f, 0.0f, 0.0f), Vector3(0.0f, 0.05f, 0.0f), &small));
    }

    TEST(PrimitiveIntersector, ResultChecks)
    {
        Kvar::Test::ReportCapture capture;
        const Ray ray(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f, 0.0f, 1.0f));
        // Without a place to store hits, all three ray tests report the null result and answer
        // false, even for a ray that would hit.
        EXPECT_FALSE(PrimitiveIntersector::RaySphere(ray, Sphere(Vector3(), 1.0f), NULL));
        capture.Expect({u"pResult != NULL"});
        EXPECT_FALSE(PrimitiveIntersector::RayPlane(ray, Plane(Vector3(0.0f, 0.0f, 1.0f), Vector3()), NULL));
        capture.Expect({u"pResult != NULL"});
        EXPECT_FALSE(PrimitiveIntersector::RayTriangle(ray, Vector3(), Vector3(), Vector3(), NULL));
        capture.Expect({u"pResult != NULL"});

        // A used result is reported; the test goes on, and what does not fit is dropped.
        IntersectionResult<2> used;
        used.m_IntersectionPoints.Add(9.0f);
        EXPECT_TRUE(PrimitiveIntersector::RaySphere(ray, Sphere(Vector3(), 1.0f), &used));
        capture.Expect({u"pResult->m_IntersectionPoints.Size() == 0", u"m_CurrentSize < MAX_SIZE"});
        // The sphere gives 4 and 6. The old 9 takes one of the two places, 4 takes the other, and
        // 6 is dropped with the second report.
        EXPECT_EQ(Hits(used), (std::vector<float>{9.0f, 4.0f}));

        // A used result answers true even when this ray misses.
        IntersectionResult<1> plane;
        plane.m_IntersectionPoints.Add(1.0f);
        // The ray runs parallel to the plane and adds nothing, but the answer depends on whether
        // the list holds any point, and the old one is still there.
        EXPECT_TRUE(PrimitiveIntersector::RayPlane(Ray(Vector3(), Vector3(1.0f, 0.0f, 0.0f)),
                                                   Plane(Vector3(0.0f, 0.0f, 1.0f), Vector3()), &plane));
        capture.Expect({u"pResult->m_IntersectionPoints.Size() == 0"});
    }

    TEST(OrientedBox, SeparatingAxesAndPushOut)
    {
        const Vector3 unitHalf(1.0f, 1.0f, 1.0f);
        const OrientedBox a(Vector3(), unitHalf, Matrix33());
        RandomStream stream = Seeded(5);
        // Remembered so the end of the test can show that none of these calls drew from the
        // stream.
        const int32_t before = stream.GetSeed();

        // Starts with values that no case expects, so an output left unwritten would show.
        Vector3 push(9.0f, 9.0f, 9.0f);
        float depth = 9.0f;
        EXPECT_TRUE(OrientedBox::IsOverlapping(a, OrientedBox(Vector3(1.5f, 0.0f, 0.0f), unitHalf, Matrix33()), stream,
                                               push, depth));
        // Along x the half extents add up to 2 and the centres are 1.5 apart, which leaves 0.5.
        // The other axes overlap by more, so x decides.
        EXPECT_EQ(depth, 0.5f);
        EXPECT_EQ(push, Vector3(0.5f, 0.0f, 0.0f));

        // Moving the second box by the push separates the two (they touch).
        EXPECT_FALSE(OrientedBox::IsOverlapping(a, OrientedBox(Vector3(2.0f, 0.0f, 0.0f), unitHalf, Matrix33()), stream,
                                                push, depth));
        EXPECT_FALSE(OrientedBox::IsOverlapping(a, OrientedBox(Vector3(0.0f, -2.5f, 0.0f), unitHalf, Matrix33()),
                                                stream, push, depth));

        // The push points from a toward b, whichever side b is on.
        EXPECT_TRUE(OrientedBox::IsOverlapping(a, OrientedBox(Vector3(0.0f, 0.0f, -1.25f), unitHalf, Matrix33()),
                                               stream, push, depth));
        EXPECT_EQ(depth, 0.75f);
        EXPECT_EQ(push, Vector3(0.0f, 0.0f, -0.75f));

        // Turned 45 degrees about z, b reaches sqrt(2) along x.
        const Matrix33 turned = Matrix33::MakeRotationZ(MathConst::Pi / 4.0f);
        // The reach along x is 1 + 1.414 = 2.414, so boxes 2.5 apart are separate, while 2.3
        // leaves an overlap of about 0.114.
        EXPECT_FALSE(OrientedBox::IsOverlapping(a, OrientedBox(Vector3(2.5f, 0.0f, 0.0f), unitHalf, turned), stream,
                                                push, depth));
        EXPECT_TRUE(OrientedBox::IsOverlapping(a, OrientedBox(Vector3(2.3f, 0.0f, 0.0f), unitHalf, turned), stream,
                                               push, depth));
        EXPECT_NEAR(depth, 1.0f + std::sqrt(2.0f) - 2.3f, 1e-5f);
        EXPECT_NEAR(push.x, depth, 1e-6f);
        // Exactly zero, because the push follows the line between the centres, which differ only
        // in x.
        EXPECT_EQ(push.y, 0.0f);

        // Only the coincident-centre case draws.
        EXPECT_EQ(stream.GetSeed(), before);
    }

    TEST(OrientedBox, CoincidentCentresDrawOnceForTheSide)
    {
        const Matrix33 turned = Matrix33::MakeRotationZ(0.5f);
        struct Case
        {
            Vector3 aHalf, bHalf, bCenter;
            float expectedDepth;
        };
        // The depth is the larger of the two x half extents, whatever the others are: the second
        // case gives 4 although b has half extents of 9 in y and z. Its centres are about 0.71
        // apart.
        const Case cases[] = {
            {Vector3(2.0f, 1.0f, 1.0f), Vector3(3.0f, 1.0f, 1.0f), Vector3(), 3.0f},
            {Vector3(4.0f, 1.0f, 1.0f), Vector3(3.0f, 9.0f, 9.0f), Vector3(0.5f, 0.5f, 0.0f), 4.0f},
            // Exactly 1 apart still counts as coincident.
            {Vector3(3.0f, 1.0f, 1.0f), Vector3(3.0f, 1.0f, 1.0f), Vector3(0.0f, 1.0f, 0.0f), 3.0f},
        };
        int positive = 0;
        int negative = 0;
        for (int seed = 1; seed <= 40; ++seed)
        {
            for (const Case& c : cases)
            {
                RandomStream stream = Seeded(seed);
                // A second stream with the same seed foretells the draw that the box test will
                // make.
                RandomStream twin = Seeded(seed);
                const float coin = twin.RandomFloat(0.0f, 1.0f);

                Vector3 push;
                float depth = 0.0f;
                EXPECT_TRUE(OrientedBox::IsOverlapping(OrientedBox(Vector3(), c.aHalf, Matrix33()),
                                                       OrientedBox(c.bCenter, c.bHalf, turned), stream, push, depth));
                EXPECT_EQ(depth, c.expectedDepth);
                const Vector3 side = turned.GetCross();
                // In this case the push is b's cross axis at unit length, not scaled by the depth.
                // A draw up to and including 0.5 picks the negative side.
                EXPECT_EQ(push, coin <= 0.5f ? -side : side);
                // Equal states mean the box test used up exactly one draw, as the twin did.
                EXPECT_EQ(stream.GetSeed(), twin.GetSeed());
                ++(coin <= 0.5f ? negative : positive);
            }
        }
        // Makes sure the seeds reached both sides, since otherwise one branch would go untested
        // without a failure.
        EXPECT_GT(positive, 0);
        EXPECT_GT(negative, 0);
    }

    TEST(OrientedBox, GivesThePlainAxisByAxisBits)
    {
        // Random pairs around the touching distance, turned freely or sharing
        // an up axis (whose cross product is skipped), stretched like path
        // boxes; about as many overlap as part.
        RandomStream stream = Seeded(11);
        int overlapping = 0;
        int apart = 0;
        for (int i = 0; i < 4000; ++i)
        {
            // Even pairs are turned about z alone, so their z axes are parallel and that cross
            // product is zero. Odd pairs are turned freely.
            const bool level = i % 2 == 0;
            const Matrix33 orientationA = level ? Matrix33::MakeRotationZ(stream.RandomFloat(-3.0f, 3.0f))
                                                : RandomOrientation(stream);
            const Matrix33 orientationB = level ? Matrix33::MakeRotationZ(stream.RandomFloat(-3.0f, 3.0f))
                                                : RandomOrientation(stream);
            const Vector3 halfA(stream.RandomFloat(5.0f, 40.0f), stream.RandomFloat(5.0f, 20.0f),
                                stream.RandomFloat(20.0f, 400.0f));
            const Vector3 halfB(stream.RandomFloat(5.0f, 40.0f), stream.RandomFloat(5.0f, 20.0f),
                                stream.RandomFloat(20.0f, 60.0f));
            Vector3 direction;
            direction.RandomDirection(stream);
            // The lengths of the half extents are the radii of spheres around the boxes. Distances
            // up to their sum therefore yield pairs that overlap and pairs that are apart.
            const Vector3 centreB = direction * stream.RandomFloat(2.0f, halfA.GetLength() + halfB.GetLength());
            const OrientedBox a(Vector3(stream.RandomFloat(-5.0f, 5.0f), 0.0f, 0.0f), halfA, orientationA);
            const OrientedBox b(centreB, halfB, orientationB);

            // Both versions start from the same values, so for a pair that is apart the comparison
            // below also requires the box test to leave its outputs alone.
            Vector3 plainPush(7.0f, 7.0f, 7.0f);
            float plainDepth = 7.0f;
            Vector3 push = plainPush;
            float depth = plainDepth;
            // A separate stream keeps the box test from disturbing the one that builds the pairs.
            RandomStream unused = Seeded(3);
            const bool plain = PlainIsOverlapping(a, b, plainPush, plainDepth);
            ASSERT_EQ(OrientedBox::IsOverlapping(a, b, unused, push, depth), plain) << "pair " << i;
            // Comparing bit patterns is stricter than comparing floats, for which 0 and -0 are
            // equal.
            EXPECT_EQ(std::bit_cast<uint32_t>(depth), std::bit_cast<uint32_t>(plainDepth)) << "pair " << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(push.x), std::bit_cast<uint32_t>(plainPush.x)) << "pair " << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(push.y), std::bit_cast<uint32_t>(plainPush.y)) << "pair " << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(push.z), std::bit_cast<uint32_t>(plainPush.z)) << "pair " << i;
            ++(plain ? overlapping : apart);
        }
        // Guards the mix: if a change to the ranges made nearly all pairs fall on one side, the
        // comparison would prove little.
        EXPECT_GT(overlapping, 1000);
        EXPECT_GT(apart, 1000);
    }
}

