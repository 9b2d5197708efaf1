/*
 * Tests the scalar and vector helpers in Math: rounding, clamping, checked library functions,
 * interpolation, chords, closest points and rotation of an axis pair. Plain cases compare exact
 * values, and a tolerance is allowed where trigonometry or roots bring in rounding. The checked
 * functions report library errors through errno, and ReportCapture shows both that an error is
 * reported and that valid input stays silent.
 */
#include "Engine/Math/Math.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>

namespace Kvar
{
    TEST(Math, ScalarHelpers)
    {
        // The sign bit decides, not a comparison with zero, so -0 gives -1 while 0 gives 1. The
        // function does not return 0 for either.
        EXPECT_EQ(Math::Sign(-0.0f), -1.0f);
        EXPECT_EQ(Math::Sign(0.0f), 1.0f);
        EXPECT_EQ(Math::Sign(-3.0f), -1.0f);
        EXPECT_EQ(Math::Sign(2.0f), 1.0f);

        // Strict: a difference of exactly the tolerance is not near.
        EXPECT_FALSE(Math::IsNear(1.0f, 1.5f, 0.5f));
        EXPECT_TRUE(Math::IsNear(1.0f, 1.25f, 0.5f));

        // An inverted range tests the lower bound first.
        EXPECT_EQ(Math::Clamp(0.0f, 5.0f, 1.0f), 5.0f);
        // 10 is not below the lower bound of 5, so the upper bound is tested next and gives 1.
        // Swapping the two tests would change the results for inverted ranges.
        EXPECT_EQ(Math::Clamp(10.0f, 5.0f, 1.0f), 1.0f);
        EXPECT_EQ(Math::Clamp(3, 1, 5), 3);

        EXPECT_EQ(Math::Min(2.0f, 1.0f), 1.0f);
        EXPECT_EQ(Math::Max(2, 7), 7);
        EXPECT_TRUE(Math::IsBetweenInclusive(1.0f, 1.0f, 2.0f));
        EXPECT_FALSE(Math::IsBetweenInclusive(2.5f, 1.0f, 2.0f));

        // In C++ the remainder of -3 by 2 is -1, so a test for a remainder of 1 would miss
        // negative odd numbers.
        EXPECT_TRUE(Math::IsOdd(-3));
        EXPECT_FALSE(Math::IsOdd(-4));
        EXPECT_TRUE(Math::IsOdd(7));

        // Rounds down, not toward zero: a plain cast of -1.5 would give -1.
        EXPECT_EQ(Math::FloorToInt(-1.5f), -2);
        EXPECT_EQ(Math::FloorToInt(1.5f), 1);
        EXPECT_EQ(Math::Ceil(-1.5f), -1);
        EXPECT_EQ(Math::Ceil(1.2f), 2);

        EXPECT_TRUE(Math::IsFinite(1.0f));
        EXPECT_FALSE(Math::IsFinite(std::numeric_limits<float>::infinity()));
        EXPECT_FALSE(Math::IsFinite(std::numeric_limits<float>::quiet_NaN()));

        EXPECT_NEAR(Math::ArcTan2(1.0f, 0.0f), MathConst::Pi / 2.0f, 1e-6f);
        EXPECT_EQ(Math::Length2D(3.0f, 4.0f), 5.0f);
    }

    TEST(Math, CheckedFunctionsReportLibraryErrors)
    {
        Kvar::Test::ReportCapture capture;

        EXPECT_TRUE(std::isnan(Math::Sqrt(-1.0f)));
        capture.Expect({u"errno == 0"});
        EXPECT_TRUE(std::isnan(Math::Log(-1.0f)));
        capture.Expect({u"errno == 0"});
        // The logarithm of zero is an infinite result, not NaN, and it sets errno like the domain
        // errors above.
        EXPECT_TRUE(std::isinf(Math::Log(0.0f)));
        capture.Expect({u"errno == 0"});
        EXPECT_TRUE(std::isnan(Math::Pow(-8.0f, 1.0f / 3.0f)));
        capture.Expect({u"errno == 0"});
        // e to the 1000 is far beyond the largest float, so it overflows to infinity.
        EXPECT_TRUE(std::isinf(Math::Exp(1000.0f)));
        capture.Expect({u"errno == 0"});

        // A stale error from somewhere else is not this call's.
        errno = EDOM;
        // Library functions do not reset errno to zero when they succeed, so it has to be cleared
        // before each call. Otherwise the EDOM set above would be reported here.
        EXPECT_EQ(Math::Sqrt(4.0f), 2.0f);
        EXPECT_EQ(Math::Pow(2.0f, 10.0f), 1024.0f);
        EXPECT_EQ(Math::Exp(0.0f), 1.0f);
        EXPECT_EQ(Math::Log(1.0f), 0.0f);
        capture.ExpectNone();

        // The unchecked root stays silent.
        EXPECT_TRUE(std::isnan(Math::SqrtUnchecked(-1.0f)));
        capture.ExpectNone();
    }

    TEST(Math, ArcCosReportsArgumentsOutsideTheUnitRange)
    {
        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(Math::ArcCos(1.0f), 0.0f);
        EXPECT_NEAR(Math::ArcCos(-1.0f), MathConst::Pi, 1e-6f);
        capture.ExpectNone();
        Math::ArcCos(1.5f);
        capture.Expect({u"Math::IsBetweenInclusive( x, -1.0f, 1.0f )"});
    }

    TEST(Math, LinearMaps)
    {
        // Points are passed with y before x: the line runs from (0, 10) to (1, 20). At 0.5 it
        // gives 15, and at 2 it continues past the end to 30.
        EXPECT_EQ(Math::LinearMap(10.0f, 0.0f, 20.0f, 1.0f, 0.5f), 15.0f);
        EXPECT_EQ(Math::LinearMap(10.0f, 0.0f, 20.0f, 1.0f, 2.0f), 30.0f);

        struct Case
        {
            float y1, x1, y2, x2, x, expected;
        };
        const Case cases[] = {
            {10.0f, 0.0f, 20.0f, 1.0f, 0.5f, 15.0f},
            {10.0f, 0.0f, 20.0f, 1.0f, 2.0f, 20.0f},
            {10.0f, 0.0f, 20.0f, 1.0f, -1.0f, 10.0f},
            // A falling line clamps between the same two values.
            {20.0f, 0.0f, 10.0f, 1.0f, 2.0f, 10.0f},
            {20.0f, 0.0f, 10.0f, 1.0f, -3.0f, 20.0f},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(Math::LinearMapClamped(c.y1, c.x1, c.y2, c.x2, c.x), c.expected) << c.x;
        }
    }

    TEST(Math, ChordLengths)
    {
        struct Case
        {
            float r, d, expected;
        };
        // The chord at distance d from the centre is 2 * sqrt(r * r - d * d) long: for 1 and 0.6
        // that is 2 * 0.8 = 1.6. The sign of d does not matter, and a radius of zero or less gives
        // no chord.
        const Case cases[] = {
            {1.0f, 0.0f, 2.0f},
            {1.0f, -0.6f, 1.6f},
            {2.0f, 1.0f, 2.0f * std::sqrt(3.0f)},
            {1.0f, 1.0f, 0.0f},
            // Beyond the circle: no chord, and no report from the arc cosine.
            {1.0f, 2.0f, 0.0f},
            {1.0f, -2.0f, 0.0f},
            {0.0f, 1.0f, 0.0f},
            {-1.0f, 0.5f, 0.0f},
        };
        Kvar::Test::ReportCapture capture;
        for (const Case& c : cases)
        {
            EXPECT_NEAR(Math::ChordAngleHelper(c.r, c.d), c.expected, 2e-6f) << c.r << " " << c.d;
        }
        capture.ExpectNone();
    }

    TEST(Math, CatmullRomPassesThroughTheInnerPoints)
    {
        const Vector3 p0(0.0f, 0.0f, 0.0f), p1(1.0f, 2.0f, 3.0f), p2(4.0f, 5.0f, 6.0f), p3(9.0f, 9.0f, 9.0f);
        EXPECT_EQ(Math::CatmullRom(p0, p1, p2, p3, 0.0f), p1);
        EXPECT_EQ(Math::CatmullRom(p0, p1, p2, p3, 1.0f), p2);
        // Evenly spaced points on a line stay on it.
        EXPECT_EQ(Math::CatmullRom(0.0f, 1.0f, 2.0f, 3.0f, 0.5f), 1.5f);
    }

    TEST(Math, ClosestPointOnSegment)
    {
        const Vector3 start(0.0f, 0.0f, 0.0f), end(10.0f, 0.0f, 0.0f);
        struct Case
        {
            Vector3 point, expected;
        };
        // Points that project before the start or past the end give that end point. The last one
        // projects exactly onto the end.
        const Case cases[] = {
            {Vector3(5.0f, 3.0f, 0.0f), Vector3(5.0f, 0.0f, 0.0f)},
            {Vector3(-4.0f, 3.0f, 1.0f), start},
            {Vector3(12.0f, -1.0f, 0.0f), end},
            {Vector3(10.0f, 7.0f, 0.0f), end},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(Math::ClosestPointOnSegment(start, end, c.point), c.expected);
        }

        Kvar::Test::ReportCapture capture;
        // A segment without length has no direction to project on, so this is reported and the
        // start is returned.
        EXPECT_EQ(Math::ClosestPointOnSegment(start, start, Vector3(3.0f, 4.0f, 0.0f)), start);
        capture.Expect({u"lineSegmentLengthSquared > 0.0f"});
    }

    TEST(Math, BoxMullerTurnsUniformIntoPolarPairs)
    {
        // u1 = e^-2 gives the radius 2; u2 = 0.25 the quarter turn.
        const auto pair = Math::BoxMuller(std::exp(-2.0f), 0.25f);
        // The radius is sqrt(-2 * ln(u1)) = sqrt(4) = 2 and the angle is 2 * Pi * u2. The cosine
        // goes to the first value and the sine to the second.
        EXPECT_NEAR(pair.first, 0.0f, 1e-5f);
        EXPECT_NEAR(pair.second, 2.0f, 1e-5f);
    }

    TEST(Math, RotateAboutAxisTurnsAPairAboutTheForwardAxis)
    {
        const Vector3 right(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
        Vector3 outRight(9.0f, 9.0f, 9.0f), outUp(9.0f, 9.0f, 9.0f);

        // A zero angle answers false, meaning that nothing was turned, but the outputs are still
        // filled with the inputs.
        EXPECT_FALSE(Math::RotateAboutAxis(right, up, outRight, outUp, Quaternion(), 0.0f));
        EXPECT_EQ(outRight, right);
        EXPECT_EQ(outUp, up);

        EXPECT_TRUE(Math::RotateAboutAxis(right, up, outRight, outUp, Quaternion(), MathConst::Pi / 2.0f));
        EXPECT_NEAR(outRight.x, 0.0f, 1e-6f);
        EXPECT_NEAR(outRight.y, 1.0f, 1e-6f);
        EXPECT_NEAR(outUp.x, -1.0f, 1e-6f);
        EXPECT_NEAR(outUp.y, 0.0f, 1e-6f);

        // A rotation whose forward axis is x: the pair turns about x instead.
        const float h = std::sqrt(0.5f);
        // With the sine and cosine of 45 degrees in y and w, this is a quarter turn about y, which
        // carries z onto x.
        const Quaternion yawRight(0.0f, h, 0.0f, h);
        EXPECT_TRUE(Math::RotateAboutAxis(right, up, outRight, outUp, yawRight, MathConst::Pi / 2.0f));
        // Right lies along the turning axis and stays put, while up swings onto the z axis. The
        // check accepts either sign of z.
        EXPECT_NEAR(outRight.x, 1.0f, 1e-6f);
        EXPECT_NEAR(outUp.y, 0.0f, 1e-6f);
        EXPECT_NEAR(Math::Abs(outUp.z), 1.0f, 1e-6f);
    }
}
