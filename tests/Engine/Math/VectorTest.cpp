/*
 * Checks Vector3 on its own and together with matrices: normalizing, clamping, transforming,
 * projecting and measuring angles. The cases fix conventions that callers depend on, such as
 * row-vector multiplication, the sense in which angles grow and the length below which a vector
 * counts as zero. Reports raised by degenerate input are caught with a ReportCapture created
 * before the call.
 */
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Vector3.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace Kvar
{
    TEST(Vector3, NormalizeZeroesShortVectorsAndReturnsTheOldLength)
    {
        struct Case
        {
            Vector3 v;
            Vector3 expected;
            float length;
        };
        // A vector of length 0.01 or less becomes the zero vector instead of being divided by a
        // tiny length. The old length is still returned, so a caller can tell that this happened.
        const Case cases[] = {
            {Vector3(0.0f, 3.0f, 4.0f), Vector3(0.0f, 0.6f, 0.8f), 5.0f},
            {Vector3(0.005f, 0.0f, 0.0f), Vector3(), 0.005f},
            // The boundary itself counts as too short.
            {Vector3(0.01f, 0.0f, 0.0f), Vector3(), 0.01f},
            {Vector3(0.0f, 0.0f, -2.0f), Vector3(0.0f, 0.0f, -1.0f), 2.0f},
            {Vector3(), Vector3(), 0.0f},
        };
        for (const Case& c : cases)
        {
            // Normalize changes the vector in place, so it runs on a copy and c.v stays available
            // for GetNormalized.
            Vector3 v = c.v;
            EXPECT_FLOAT_EQ(v.Normalize(), c.length);
            EXPECT_FLOAT_EQ(v.x, c.expected.x);
            EXPECT_FLOAT_EQ(v.y, c.expected.y);
            EXPECT_FLOAT_EQ(v.z, c.expected.z);
            EXPECT_EQ(c.v.GetNormalized(), v);
        }
    }

    TEST(Vector3, IsNormalizedToleratesASquaredLengthWithinTwoTenths)
    {
        // The tolerance applies to the squared length: 1.09 squared is 1.1881 and passes, 1.1
        // squared is 1.21 and fails. Below 1, 0.9 gives 0.81 and passes, 0.89 gives 0.7921 and
        // fails.
        EXPECT_TRUE(Vector3(1.09f, 0.0f, 0.0f).IsNormalized());
        EXPECT_FALSE(Vector3(1.1f, 0.0f, 0.0f).IsNormalized());
        EXPECT_TRUE(Vector3(0.0f, 0.9f, 0.0f).IsNormalized());
        EXPECT_FALSE(Vector3(0.0f, 0.89f, 0.0f).IsNormalized());
    }

    TEST(Vector3, ClampLengthOnlyShortens)
    {
        Vector3 v(0.0f, 3.0f, 4.0f);
        // The length is 5, so a limit of 10 leaves the vector untouched, and the limit of 2.5
        // below halves it.
        v.ClampLength(10.0f);
        EXPECT_EQ(v, Vector3(0.0f, 3.0f, 4.0f));
        v.ClampLength(2.5f);
        EXPECT_FLOAT_EQ(v.y, 1.5f);
        EXPECT_FLOAT_EQ(v.z, 2.0f);
    }

    TEST(Vector3, TransformsAsARowVector)
    {
        const Matrix33 m(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f);
        Vector3 v(1.0f, 2.0f, 3.0f);
        v.Transform(m);
        // The vector multiplies from the left, so x uses the first column: 1 * 1 + 2 * 4 + 3 * 7 =
        // 30. A column vector would give 14.
        EXPECT_EQ(v, Vector3(30.0f, 36.0f, 42.0f));

        // A quarter turn about z with a translation in row 3.
        const Matrix33 quarter(0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        Vector3 p(1.0f, 2.0f, 3.0f);
        p.TransformCoord(Matrix44(quarter, Vector3(10.0f, 20.0f, 30.0f)));
        // The turn takes (1, 2, 3) to (-2, 1, 3), and the translation is added afterwards.
        EXPECT_EQ(p, Vector3(8.0f, 21.0f, 33.0f));
    }

    TEST(Vector3, PerpendicularFallsBackToTheYAxis)
    {
        Kvar::Test::ReportCapture capture;
        // The results match a cross product with the x axis, replaced by the y axis when the
        // vector is parallel to x. They are not normalized: an input of length 2 gives length 2.
        // The zero vector fails with both axes, so it is reported and returns zero.
        EXPECT_EQ(Vector3(0.0f, 1.0f, 0.0f).GetPerpendicular(), Vector3(0.0f, 0.0f, -1.0f));
        EXPECT_EQ(Vector3(2.0f, 0.0f, 0.0f).GetPerpendicular(), Vector3(0.0f, 0.0f, 2.0f));
        capture.ExpectNone();

        EXPECT_EQ(Vector3().GetPerpendicular(), Vector3());
        capture.Expect({u"perpendicular.GetLengthSquared() > MathConst::ZeroWithErrorTolerance()"});
    }

    TEST(Vector3, Projections)
    {
        const Vector3 a(3.0f, 4.0f, 5.0f);
        // The target need not have unit length, because the dot product is divided by its squared
        // length: 8 / 4 * 2 = 4.
        EXPECT_EQ(a.ProjectOnto(Vector3(0.0f, 2.0f, 0.0f)), Vector3(0.0f, 4.0f, 0.0f));
        EXPECT_EQ(a.PerpendicularTo(Vector3(0.0f, 2.0f, 0.0f)), Vector3(3.0f, 0.0f, 5.0f));

        Kvar::Test::ReportCapture capture;
        a.ProjectOnto(Vector3(0.0f, 0.005f, 0.0f));
        capture.Expect({u"! Math::IsNear(v.GetLength(), 0.0f, 0.01f)"});
    }

    TEST(Vector3, AnglesAboutAnAxis)
    {
        const Vector3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
        // Angles grow against the right-hand rule: from x to y about z is three quarters of a
        // turn, and negating the axis makes it one quarter. GetSignedAngle expresses the same turn
        // as a negative quarter.
        EXPECT_FLOAT_EQ(Vector3::GetAngleAroundAxis(x, y, z), 3.0f * MathConst::Pi / 2.0f);
        EXPECT_FLOAT_EQ(Vector3::GetAngleAroundAxis(x, y, -z), MathConst::Pi / 2.0f);
        EXPECT_FLOAT_EQ(Vector3::GetSignedAngle(x, y, z), -MathConst::Pi / 2.0f);
        EXPECT_FLOAT_EQ(Vector3::GetSignedAngle(x, y, -z), MathConst::Pi / 2.0f);
        EXPECT_EQ(Vector3::GetAngleAroundAxis(x, x, z), 0.0f);
        EXPECT_FLOAT_EQ(Vector3::GetAngleAroundAxis(x, -x, z), MathConst::Pi);
    }

    TEST(Vector3, DotClampedAndLerp)
    {
        // The raw products are 1.5 and -2, and clamping them to the range -1 to 1 keeps the result
        // valid as a cosine.
        EXPECT_EQ(Vector3::DotClamped(Vector3(1.0f, 0.0f, 0.0f), Vector3(1.5f, 0.0f, 0.0f)), 1.0f);
        EXPECT_EQ(Vector3::DotClamped(Vector3(-2.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f)), -1.0f);
        EXPECT_EQ(Vector3::Lerp(Vector3(0.0f, 2.0f, 4.0f), Vector3(2.0f, 2.0f, 0.0f), 0.5f), Vector3(1.0f, 2.0f, 2.0f));
    }
}
