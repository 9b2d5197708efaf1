/*
 * Wraps the C library's float functions and builds interpolation, random-value and small geometry
 * helpers on them. The wrappers that check errno or the argument report a problem and still return
 * the library's result, so a caller can receive NaN or infinity. The helpers therefore clamp or
 * test their values before calling them where a bad one is to be expected.
 */
#include "Engine/Math/Math.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

#include <cerrno>
#include <cmath>

namespace Kvar::Math
{
    float Sign(float x)
    {
        return std::copysign(1.0f, x);
    }

    bool IsFinite(float x)
    {
        return std::isfinite(x);
    }

    int FloorToInt(float x)
    {
        // The floor comes first because the conversion alone cuts towards zero: -1.5 must give -2,
        // not -1. The result has to fit an int.
        return int(std::floor(x));
    }

    int Ceil(float x)
    {
        return int(std::ceil(x));
    }

    float Sin(float x)
    {
        return std::sin(x);
    }

    float Cos(float x)
    {
        return std::cos(x);
    }

    float ArcTan2(float y, float x)
    {
        return std::atan2(y, x);
    }

    float ArcCos(float x)
    {
        // The report does not stop the call; outside the range acos returns NaN.
        Verify(Math::IsBetweenInclusive( x, -1.0f, 1.0f ));
        return std::acos(x);
    }

    // The C library reports domain and range errors through errno; clearing
    // it first makes the check see only this call's.
    float SqrtOfNegative(float x)
    {
        errno = 0;
        const float result = std::sqrt(x);
        Verify(errno == 0);
        return result;
    }

    float SqrtUnchecked(float x)
    {
        return std::sqrt(x);
    }

    float Pow(float x, float y)
    {
        errno = 0;
        const float result = std::pow(x, y);
        Verify(errno == 0);
        return result;
    }

    float Exp(float x)
    {
        errno = 0;
        // Overflow is a range error: Exp(100) is beyond the largest float, so it reports and
        // returns infinity.
        const float result = std::exp(x);
        Verify(errno == 0);
        return result;
    }

    float Log(float x)
    {
        errno = 0;
        const float result = std::log(x);
        Verify(errno == 0);
        return result;
    }

    float Length2D(float x, float y)
    {
        return Sqrt(x * x + y * y);
    }

    float LinearMap(float y1, float x1, float y2, float x2, float x)
    {
        // x1 and x2 must differ. Through (0, 0) and (5, 10) the slope is 2 and the intercept 0, so
        // x = 2 gives 4.
        const float slope = (y2 - y1) / (x2 - x1);
        const float intercept = y2 - x2 * slope;
        return slope * x + intercept;
    }

    float LinearMapClamped(float y1, float x1, float y2, float x2, float x)
    {
        // Min and Max put the bounds in order, which a falling line (y1 above y2) needs.
        return Clamp(LinearMap(y1, x1, y2, x2, x), Min(y1, y2), Max(y1, y2));
    }

    std::pair<float, float> BoxMuller(float u1, float u2)
    {
        // u1 must be above 0, where Log has a range error, and not above 1, where the root's
        // argument turns negative.
        const float r = Sqrt(-2.0f * Log(u1));
        const float angle = MathConst::TwoPi * u2;
        return {r * Cos(angle), r * Sin(angle)};
    }

    Vector3 ClosestPointOnSegment(const Vector3& start, const Vector3& end, const Vector3& point)
    {
        const Vector3 d = end - start;
        const float lineSegmentLengthSquared = Vector3::Dot(d, d);
        if (!Verify(lineSegmentLengthSquared > 0.0f))
        {
            // A point, not a segment: it is its own closest point.
            return start;
        }
        // The projection as a fraction of the segment, with no root needed. From (0, 0, 0) to (4,
        // 0, 0), the point (6, 1, 0) gives 24 / 16 = 1.5, which is cut to 1: the end point.
        float t = Vector3::Dot(point - start, d) / lineSegmentLengthSquared;
        if (t < 0.0f)
        {
            t = 0.0f;
        }
        else if (t > 1.0f)
        {
            t = 1.0f;
        }
        return start + d * t;
    }

    float ChordAngleHelper(float r, float d)
    {
        // Written as a negation so that a NaN radius also gives 0.
        if (!(r > 0.0f))
        {
            return 0.0f;
        }
        const float q = d / r;
        // The limit keeps ArcCos in its range, so a distance beyond the radius gives a chord of
        // about 0. For r = 5 and d = 3 the cosine is 0.6, the sine 0.8 and the chord 8.
        const float angle = ArcCos(Sign(q) * Min(Abs(q), 1.0f));
        return 2.0f * r * Sin(angle);
    }

    bool RotateAboutAxis(const Vector3& in0, const Vector3& in1, Vector3& out0, Vector3& out1,
                         const Quaternion& rotation, float angle)
    {
        // out0 is written before in1 is read, so the two must not be the same object.
        out0 = in0;
        out1 = in1;
        if (!(Abs(angle) > 0.0f))
        {
            return false;
        }
        const Vector3 axis = Quaternion::RotateVector(rotation, Vector3(0.0f, 0.0f, 1.0f));
        const Matrix33 turn = Matrix33::CreateRotationAxisAngle(axis, angle);
        out0.Transform(turn);
        out1.Transform(turn);
        return true;
    }
}
