/*
 * Tests Matrix33, Matrix44 and Quaternion, both one by one and against each other: a rotation made
 * in one form must act the same after conversion to another. Rows hold the cross, up and forward
 * axes, and vectors multiply from the left, so products apply their left factor first. Most
 * comparisons allow a small tolerance through the ExpectNear overloads. One test instead requires
 * the same bits as a plain version of the steps. Indices out of range and singular matrices must
 * be reported.
 */
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace Kvar
{
    namespace
    {
        void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
        {
            EXPECT_NEAR(actual.x, expected.x, tolerance);
            EXPECT_NEAR(actual.y, expected.y, tolerance);
            EXPECT_NEAR(actual.z, expected.z, tolerance);
        }

        // Streams the row and column of an element that differs, since a failure would otherwise
        // show two numbers without their place.
        void ExpectNear(const Matrix33& actual, const Matrix33& expected, float tolerance = 1e-5f)
        {
            for (int r = 0; r < 3; ++r)
            {
                for (int c = 0; c < 3; ++c)
                {
                    EXPECT_NEAR(actual.m_Elements[r][c], expected.m_Elements[r][c], tolerance) << r << "," << c;
                }
            }
        }

        // Compares component by component, so q and -q count as different although they are the
        // same rotation. Expected values must have the right sign.
        void ExpectNear(const Quaternion& actual, const Quaternion& expected, float tolerance = 1e-6f)
        {
            EXPECT_NEAR(actual.x, expected.x, tolerance);
            EXPECT_NEAR(actual.y, expected.y, tolerance);
            EXPECT_NEAR(actual.z, expected.z, tolerance);
            EXPECT_NEAR(actual.w, expected.w, tolerance);
        }

        const Vector3 X(1.0f, 0.0f, 0.0f);
        const Vector3 Y(0.0f, 1.0f, 0.0f);
        const Vector3 Z(0.0f, 0.0f, 1.0f);
    }

    TEST(Matrix33, CreateOrientation)
    {
        struct Case
        {
            Vector3 forward, up;
            Matrix33 expected;
        };
        const Case cases[] = {
            {Z, Y, Matrix33()},
            {Vector3(0.0f, 0.0f, 2.0f), Vector3(0.0f, 3.0f, 0.0f), Matrix33()},
            // Up not perpendicular to forward: the up row is rebuilt.
            {Z, Vector3(0.0f, 1.0f, 1.0f), Matrix33()},
            // Up along forward: (-y, z, x) of the up stands in for it.
            {Z, Z, Matrix33()},
            {X, X, Matrix33(Y, Z, X)},
            {X, Y, Matrix33(-Z, Y, X)},
        };
        for (const Case& c : cases)
        {
            const Matrix33 m = Matrix33::CreateOrientation(c.forward, c.up);
            ExpectNear(m, c.expected);
            EXPECT_TRUE(m.IsLeftHandAndNormalized());
        }
    }

    TEST(Matrix33, RotationsFollowTheRightHandRuleForRowVectors)
    {
        // A quarter turn about up takes forward to right.
        Vector3 v = Z;
        v.Transform(Matrix33::CreateRotationAxisAngle(Y, MathConst::Pi / 2.0f));
        ExpectNear(v, X);

        // The axis need not be unit length.
        Vector3 w = X;
        w.Transform(Matrix33::CreateRotationAxisAngle(Vector3(0.0f, 0.0f, 5.0f), MathConst::Pi / 2.0f));
        ExpectNear(w, Y);

        // The general formula and the special one for z must agree, here within a tighter
        // tolerance than the default.
        ExpectNear(Matrix33::CreateRotationAxisAngle(Z, 0.7f), Matrix33::MakeRotationZ(0.7f), 1e-7f);

        const Matrix33 a = Matrix33::CreateRotationAxisAngle(Vector3(1.0f, 2.0f, 3.0f), 0.4f);
        const Matrix33 b = Matrix33::CreateRotationAxisAngle(Vector3(1.0f, 2.0f, 3.0f), 0.5f);
        // Turns about the same axis add their angles, 0.4 + 0.5 = 0.9, whatever the length of the
        // axis given.
        ExpectNear(a * b, Matrix33::CreateRotationAxisAngle(Vector3(1.0f, 2.0f, 3.0f), 0.9f));

        Matrix33 squared = a;
        // Both operands are the same object, so the product must be complete before any element it
        // reads is overwritten. The angle doubles from 0.4 to 0.8.
        squared *= squared;
        ExpectNear(squared, Matrix33::CreateRotationAxisAngle(Vector3(1.0f, 2.0f, 3.0f), 0.8f));
    }

    TEST(Matrix33, QuaternionsOfKnownRotations)
    {
        const float h = std::sqrt(0.5f);
        struct Case
        {
            Matrix33 m;
            Quaternion expected;
        };
        // The three half turns have a trace of -1, so w is 0 and the other components cannot be
        // found by dividing by it. Each has a different largest component, y, x and z in turn. The
        // last matrix is a quarter turn about z, with sine and cosine of 45 degrees in z and w.
        const Case cases[] = {
            {Matrix33(), Quaternion(0.0f, 0.0f, 0.0f, 1.0f)},
            {Matrix33(-1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f), Quaternion(0.0f, 1.0f, 0.0f, 0.0f)},
            {Matrix33(1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, -1.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f)},
            {Matrix33(-1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f), Quaternion(0.0f, 0.0f, 1.0f, 0.0f)},
            {Matrix33(0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f), Quaternion(0.0f, 0.0f, h, h)},
        };
        for (const Case& c : cases)
        {
            const Quaternion q = c.m.GetQuaternion();
            ExpectNear(q, c.expected);
            Matrix33 back;
            // Converting back must restore the matrix, which also shows that the sign chosen for
            // the quaternion does no harm.
            back.SetFromQuaternion(q);
            ExpectNear(back, c.m);
        }
        EXPECT_EQ(Matrix33().GetQuaternion(), Quaternion(0.0f, 0.0f, 0.0f, 1.0f));

        // The matrix of a quaternion rotates exactly as the quaternion does.
        const Matrix33 m = Matrix33::CreateRotationAxisAngle(Vector3(-2.0f, 1.0f, 0.5f), 2.2f);
        const Quaternion q = m.GetQuaternion();
        for (const Vector3& v : {X, Y, Z, Vector3(0.3f, -0.7f, 2.0f)})
        {
            Vector3 turned = v;
            turned.Transform(m);
            ExpectNear(Quaternion::RotateVector(q, v), turned);
        }

        // The quaternion is normalized before use.
        Matrix33 scaled;
        // Twice the unit length, yet it must give the same quarter turn as (0, 0, h, h).
        scaled.SetFromQuaternion(Quaternion(0.0f, 0.0f, 2.0f * h, 2.0f * h));
        ExpectNear(scaled, Matrix33::MakeRotationZ(MathConst::Pi / 2.0f));
    }

    TEST(Matrix33, RotationAxisOfTurnsAndHalfTurns)
    {
        ExpectNear(Matrix33().GetRotationAxis(), Vector3());
        // The result is the unit axis times the angle in radians, so a quarter turn about z has
        // the length Pi / 2, and the identity gives a zero vector.
        ExpectNear(Matrix33::MakeRotationZ(MathConst::Pi / 2.0f).GetRotationAxis(),
                   Vector3(0.0f, 0.0f, MathConst::Pi / 2.0f));
        const Vector3 axis = Vector3(1.0f, 2.0f, 3.0f).GetNormalized();
        ExpectNear(Matrix33::CreateRotationAxisAngle(axis, 1.0f).GetRotationAxis(), axis * 1.0f);

        // A half turn about n equals one about -n, so only the axis up to its
        // sign is determined; the relative signs of its components are.
        const Vector3 halfTurnAxes[] = {
            Y,
            X,
            Z,
            Vector3(1.0f, 1.0f, 0.0f).GetNormalized(),
            Vector3(1.0f, -1.0f, 0.0f).GetNormalized(),
            Vector3(0.0f, 1.0f, -1.0f).GetNormalized(),
            Vector3(1.0f, 0.0f, -1.0f).GetNormalized(),
            Vector3(1.0f, -1.0f, 1.0f).GetNormalized(),
            Vector3(-1.0f, 2.0f, 3.0f).GetNormalized(),
            Vector3(1.0f, 2.0f, -3.0f).GetNormalized(),
        };
        for (const Vector3& n : halfTurnAxes)
        {
            // The matrix of a half turn is symmetric, so the differences of opposite elements,
            // which give the axis for other angles, vanish here. The list covers single axes and
            // mixed signs, where the signs of the components must fit together.
            const Vector3 result = Matrix33::CreateRotationAxisAngle(n, MathConst::Pi).GetRotationAxis();
            // Turns the result to the side of n before comparing, since either sign of the axis is
            // correct.
            const float sign = Vector3::Dot(result, n) < 0.0f ? -1.0f : 1.0f;
            ExpectNear(result * sign, n * MathConst::Pi, 1e-3f);
        }
    }

    TEST(Matrix33, RotateTowards)
    {
        const Matrix33 target = Matrix33::MakeRotationZ(1.0f);

        Matrix33 current;
        // The allowed step of 10 exceeds the whole turn, so the target is copied exactly and the
        // answer true means it was reached.
        EXPECT_TRUE(Matrix33::RotateTowards(target, current, 10.0f));
        EXPECT_EQ(current, target);

        // Already there: left as it is.
        Matrix33 same = target;
        // One element is nudged by the smallest step above 1. It serves as a mark: if the target
        // were copied over, the element would be exactly 1 again.
        same.m_Elements[2][2] = 1.0000001f;
        EXPECT_TRUE(Matrix33::RotateTowards(target, same, 0.0f));
        EXPECT_EQ(same.m_Elements[2][2], 1.0000001f);

        // The limit is compared with the angle between the two quaternions,
        // half the turn between the orientations: 0.1 of 0.5 moves a fifth
        // of the way.
        Matrix33 slow;
        // False means the target has not been reached yet. A fifth of the whole turn of 1 radian
        // leaves an angle of 0.2.
        EXPECT_FALSE(Matrix33::RotateTowards(target, slow, 0.1f));
        ExpectNear(slow.GetRotationAxis(), Vector3(0.0f, 0.0f, 0.2f));
    }

    TEST(Matrix33, InverseAndTranspose)
    {
        const Matrix33 m(2.0f, 0.0f, 1.0f, 1.0f, 3.0f, 0.0f, 0.0f, 1.0f, 4.0f);
        // The determinant is 25, so the matrix can be inverted. Both orders are checked because
        // the matrix is no rotation and its rows are not perpendicular.
        ExpectNear(m * Matrix33::Inverse(m), Matrix33());
        ExpectNear(Matrix33::Inverse(m) * m, Matrix33());

        const Matrix33 r = Matrix33::CreateRotationAxisAngle(Vector3(3.0f, -1.0f, 2.0f), 0.8f);
        ExpectNear(Matrix33::Inverse(r), Matrix33::Transpose(r));

        Kvar::Test::ReportCapture capture;
        // The second row is twice the first, so the determinant is 0 and falls within the reported
        // tolerance.
        Matrix33::Inverse(Matrix33(1.0f, 2.0f, 3.0f, 2.0f, 4.0f, 6.0f, 0.0f, 1.0f, 1.0f));
        capture.Expect({u"! Math::IsNear( det, 0.0f, 0.0000001f )"});
    }

    TEST(Matrix33, OrthonormalizeKeepsTheCrossAxisDirection)
    {
        Matrix33 m(2.0f, 0.0f, 0.0f, 0.3f, 0.9f, 0.0f, 0.0f, 0.0f, 5.0f);
        EXPECT_FALSE(m.IsLeftHandAndNormalized());
        // Forward is rebuilt as cross x up and then up as forward x cross, so the first row keeps
        // its direction and the second loses the 0.3 that leaned toward it. The old third row
        // plays no part.
        m.Orthonormalize();
        EXPECT_TRUE(m.IsLeftHandAndNormalized());
        ExpectNear(m, Matrix33());

        Matrix33 copy;
        // The third row is arbitrary: (0, 0, -3) x (0, 2, 0) = (6, 0, 0) gives x as forward.
        copy.SetOrthonormal(Matrix33(0.0f, 0.0f, -3.0f, 0.0f, 2.0f, 0.0f, 1.0f, 1.0f, 1.0f));
        ExpectNear(copy, Matrix33(-Z, Y, X));
    }

    // The orientations normalize in their own file; they must give the bits
    // of the steps written with Vector3::GetNormalized, down to vectors too
    // short to normalize (0.01 long or less, which become zero).
    TEST(Matrix33, OrientationsGiveThePlainNormalizedSteps)
    {
        // Compares raw memory, which also tells 0 from -0, unlike a comparison of floats.
        const auto bitsEqual = [](const Matrix33& a, const Matrix33& b) {
            return std::memcmp(a.m_Elements, b.m_Elements, sizeof(a.m_Elements)) == 0;
        };
        // Each vector is paired with every other and with itself, so parallel pairs and zero
        // vectors are covered as well. 0.01 and 0.0101 lie on the two sides of the length limit.
        const Vector3 vectors[] = {
            Vector3(0.3f, -2.0f, 7.5f),  Vector3(0.0f, 1.0f, 0.0f),      Vector3(1e-3f, 0.0f, 0.0f),
            Vector3(0.01f, 0.0f, 0.0f),  Vector3(0.0f, 0.0101f, 0.0f),  Vector3(-4000.0f, 12.0f, 0.25f),
            Vector3(0.577f, 0.577f, 0.577f), Vector3(),                  Vector3(0.0f, -3.0f, 1e-4f),
        };
        for (const Vector3& a : vectors)
        {
            for (const Vector3& b : vectors)
            {
                const Vector3 f = a.GetNormalized();
                Vector3 u = b.GetNormalized();
                // When up is within 0.01 of being parallel to forward, in either sense, their
                // cross product would be too short to trust, so the components are rearranged to
                // get another direction.
                if (Math::Abs(Math::Abs(Vector3::Dot(u, f)) - 1.0f) < 0.01f)
                {
                    u = Vector3(-u.y, u.z, u.x);
                }
                const Vector3 c = Vector3::Cross(u, f).GetNormalized();
                EXPECT_TRUE(bitsEqual(Matrix33::CreateOrientation(a, b), Matrix33(c, Vector3::Cross(f, c), f)));

                // The third row can be anything, as it is rebuilt from the first two.
                Matrix33 rows(a, b, Vector3(1.0f, 2.0f, 3.0f));
                const Vector3 forward = Vector3::Cross(a, b).GetNormalized();
                const Vector3 up = Vector3::Cross(forward, a).GetNormalized();
                const Vector3 cross = Vector3::Cross(up, forward).GetNormalized();
                rows.Orthonormalize();
                EXPECT_TRUE(bitsEqual(rows, Matrix33(cross, up, forward)));

                const Vector3 n = a.GetNormalized();
                const float angle = b.x + 0.5f;
                const float cosine = Math::Cos(angle);
                const float sine = Math::Sin(angle);
                const float t = 1.0f - cosine;
                // The terms are grouped as they must be for equal bits: floating-point results
                // depend on the order of operations, so a rearranged but mathematically equal
                // formula could differ in the last bit. The signs of the sine terms are those for
                // row vectors.
                const Matrix33 plainTurn(cosine + t * n.x * n.x, t * n.x * n.y + sine * n.z, t * n.x * n.z - sine * n.y,
                                         t * n.x * n.y - sine * n.z, cosine + t * n.y * n.y, t * n.y * n.z + sine * n.x,
                                         t * n.x * n.z + sine * n.y, t * n.y * n.z - sine * n.x, cosine + t * n.z * n.z);
                EXPECT_TRUE(bitsEqual(Matrix33::CreateRotationAxisAngle(a, angle), plainTurn));
            }
        }
    }

    TEST(Matrix33, LeftHandedAndNormalizedTable)
    {
        struct Case
        {
            Matrix33 m;
            bool expected;
        };
        // The row scaled by 1.2 is too long, while 1.09 still passes. In the last case each row
        // has unit length, but the triple product is 0.8 instead of 1, because the second row
        // leans toward the third.
        const Case cases[] = {
            {Matrix33(), true},
            {Matrix33::CreateRotationAxisAngle(Vector3(1.0f, 1.0f, 1.0f), 2.0f), true},
            // Mirrored: determinant -1.
            {Matrix33(-X, Y, Z), false},
            {Matrix33(X * 1.2f, Y, Z), false},
            // Rows a little long but within the tolerance; the triple product clamps to 1.
            {Matrix33(X * 1.09f, Y, Z), true},
            // Unit rows that are not perpendicular.
            {Matrix33(X, Vector3(0.0f, 0.8f, 0.6f), Z), false},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.m.IsLeftHandAndNormalized(), c.expected);
        }
    }

    TEST(Matrix33, CheckedAccessReportsAndStaysInside)
    {
        Matrix33 m(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f);
        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(m(1, 2), 6.0f);
        EXPECT_EQ(m.GetUp(), Vector3(4.0f, 5.0f, 6.0f));
        EXPECT_EQ(m.GetForward(), Vector3(7.0f, 8.0f, 9.0f));
        capture.ExpectNone();

        // After the report the index is moved to the nearest valid one, so row 3 reads row 2,
        // whose first element is 7.
        EXPECT_EQ(m(3, 0), 7.0f);
        capture.Expect({u"(0 <= row) && (row < 3)"});
        // Writing is guarded the same way: column -1 becomes column 0, as the next check of the
        // element shows.
        m(0, -1) = 10.0f;
        capture.Expect({u"(0 <= column) && (column < 3)"});
        EXPECT_EQ(m.m_Elements[0][0], 10.0f);
        EXPECT_EQ(m.GetRow(5), Vector3(7.0f, 8.0f, 9.0f));
        capture.Expect({u"(row >= 0) && (row < 3)"});
        // Row -1 becomes row 0, which is the cross row, so GetCross returns the new values.
        m.SetRow(-1, Z);
        capture.Expect({u"(row >= 0) && (row < 3)"});
        EXPECT_EQ(m.GetCross(), Z);
    }

    TEST(Matrix44, ConstructionProductsAndAccess)
    {
        Matrix44 zero;
        zero.SetZero();
        EXPECT_EQ(zero(3, 3), 0.0f);
        EXPECT_EQ(Matrix44(), Matrix44::Identity());

        const Matrix33 quarter(0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        const Vector3 position(10.0f, 20.0f, 30.0f);
        const Matrix44 placed(quarter, position);
        // The translation sits in the last row, as row vectors need, and the last column is 0, 0,
        // 0, 1.
        EXPECT_EQ(placed, Matrix44(0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 10.0f, 20.0f,
                                   30.0f, 1.0f));
        // Rotate, then translate.
        EXPECT_EQ(Matrix44(quarter) * Matrix44(Matrix33(), position), placed);

        const Matrix44 turn = Matrix44::MakeRotationZ(0.3f);
        EXPECT_EQ(turn, Matrix44(Matrix33::MakeRotationZ(0.3f)));
        Matrix44 twice = turn;
        // Multiplying a matrix by itself in place must not read elements it has already replaced.
        // Two turns of 0.3 make 0.6.
        twice *= twice;
        for (int r = 0; r < 4; ++r)
        {
            for (int c = 0; c < 4; ++c)
            {
                EXPECT_NEAR(twice(r, c), Matrix44::MakeRotationZ(0.6f)(r, c), 1e-6f);
            }
        }

        Kvar::Test::ReportCapture capture;
        // Row 4 is moved to row 3, the translation row, so this reads its x of 10.
        EXPECT_EQ(placed(4, 0), 10.0f);
        capture.Expect({u"(0 <= row) && (row < 4)"});
        Matrix44 m;
        m(1, 7) = 5.0f;
        capture.Expect({u"(0 <= column) && (column < 4)"});
        EXPECT_EQ(m.m_Elements[1][3], 5.0f);
    }

    TEST(Quaternion, NormalizeLerpAndSlerp)
    {
        // Its length is about 0.0051, too short to normalize, so all four components become zero,
        // including w. The result is not the identity.
        Quaternion tiny(0.001f, 0.0f, 0.0f, 0.005f);
        tiny.Normalize();
        EXPECT_EQ(tiny, Quaternion(0.0f, 0.0f, 0.0f, 0.0f));

        Quaternion q(0.0f, 3.0f, 0.0f, 4.0f);
        EXPECT_EQ(q.GetLength(), 5.0f);
        q.Normalize();
        ExpectNear(q, Quaternion(0.0f, 0.6f, 0.0f, 0.8f));

        const Quaternion a = Matrix33::CreateRotationAxisAngle(Vector3(1.0f, 2.0f, 2.0f), 1.3f).GetQuaternion();
        for (float t : {0.0f, 0.3f, 1.0f})
        {
            // Negated quaternions describe the same rotation, so the blend has to turn -a to the
            // side of a first and stay at a throughout. At t = 1 it returns a, not the -a that was
            // passed in.
            ExpectNear(Quaternion::Slerp(a, -a, t), a);
        }

        // Far apart: the spherical path reaches the halfway rotation.
        const Quaternion identity;
        const Quaternion turned = Matrix33::MakeRotationZ(2.0f).GetQuaternion();
        // A turn of 2 radians is 1 radian away between the quaternions, and halfway along lies the
        // turn of 1 radian.
        ExpectNear(Quaternion::Slerp(identity, turned, 0.5f), Matrix33::MakeRotationZ(1.0f).GetQuaternion());
        // Close together: the normalized straight path.
        const Quaternion near = Matrix33::MakeRotationZ(0.2f).GetQuaternion();
        // A turn of 0.2 is only 0.1 apart between quaternions, near enough for Slerp to agree with
        // Lerp.
        ExpectNear(Quaternion::Slerp(identity, near, 0.5f), Quaternion::Lerp(identity, near, 0.5f));

        // The tolerance lies between these two differences: 0.001 in one component is near, 0.01
        // is not.
        EXPECT_TRUE(Quaternion::IsNear(a, Quaternion(a.x + 0.001f, a.y, a.z, a.w)));
        EXPECT_FALSE(Quaternion::IsNear(a, Quaternion(a.x + 0.01f, a.y, a.z, a.w)));

        Vector3 right, up;
        Quaternion::GetRightAndUp(Matrix33::MakeRotationZ(MathConst::Pi / 2.0f).GetQuaternion(), right, up);
        // A quarter turn about z takes right from x to y and up from y to -x, the same sense as
        // the matrix turns above.
        ExpectNear(right, Y);
        ExpectNear(up, -X);
    }
}
