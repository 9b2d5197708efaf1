#pragma once
// Scalar helpers of the math library. Everything works on 32-bit floats in
// a fixed order of operations: the simulation runs in lockstep, so every
// machine must produce the same bits from the same inputs.
//
// Sqrt, Pow, Exp and Log are the checked forms: they clear errno, call the C
// library and report "errno == 0" when the call raised a domain or range
// error. The result is returned either way. SqrtUnchecked is for the few
// places that deliberately take roots of values they have not checked.
//
// Engine/Math uses row vectors (v M), row-major matrices, orientations whose
// rows are cross (right), up and forward in a left-handed frame, and the
// translation in row 3 of a Matrix44. Every draw from a RandomStream advances
// it by a documented number of steps; the stream is the shuffled minimal-
// standard generator (16807, 2^31 - 1, Schrage's method, 32-entry table, cap
// 0.99999988), pinned by known answers. Math::Sqrt, Pow, Exp and Log report
// "errno == 0" (Sqrt takes the root of a non-negative argument inline and goes
// through errno only for a negative one); normalising a vector of length 0.01
// or less gives zero. Color is four floats; its text form (lower-case
// hexadecimal of the packed A8R8G8B8 value) is the text archive's colour
// format.
//
// Other parts of the code base describe some of these types differently; what
// is built is deliberate, so do not "fix" it:
//
// - Math::IsNear is strict (<), not <=.
// - Rectangle::GetCenter is left + (right - left) / 2 (so (-5, -5, 0, 0) gives
//   (-3, -3)), not (left + right) / 2.
// - The capsule-sphere test has the bare-segment pre-test (which leaves out
//   the capsule's radius); Capsule::IsOverlappingSphere serves the callers
//   that name it Math::TestCapsuleSphere.
// - The oriented-box test pushes along B's row 0, and a draw above 0.5 gives
//   the positive sign; OrientedBox::IsOverlapping takes the deterministic
//   stream.
// - Matrix33::RotateTowards turns by up to twice maxAngle (it compares with
//   the quaternion's half-angle).
// - Other names for the same operations: RandomStream::GetRandomDeviation
//   (also called GetRandomDirectionNearAxis and GetRandomPerpendicular),
//   GetRandomRotation (RotateRandomlyAbout).

#include <utility>

namespace Kvar
{
    class Vector3;
    class Quaternion;

    namespace MathConst
    {
        inline constexpr float Pi = 3.1415927f;
        inline constexpr float TwoPi = 6.2831855f;
        inline constexpr float FloatMax = 3.4028235e38f;

        constexpr float ZeroWithErrorTolerance()
        {
            return 0.01f;
        }
    }

    namespace Math
    {
        template <class T>
        constexpr T Abs(T x)
        {
            return x < T(0) ? -x : x;
        }

        template <class T>
        constexpr T Min(T a, T b)
        {
            return b < a ? b : a;
        }

        template <class T>
        constexpr T Max(T a, T b)
        {
            return b < a ? a : b;
        }

        // The lower bound is tested first, so an inverted range gives min.
        template <class T>
        constexpr T Clamp(T x, T min, T max)
        {
            return x < min ? min : (max < x ? max : x);
        }

        // -1 for negative numbers and negative zero, else 1.
        float Sign(float x);

        // Strict: a difference equal to the tolerance is not near.
        constexpr bool IsNear(float a, float b, float tolerance)
        {
            return Abs(a - b) < tolerance;
        }

        template <class T>
        constexpr bool IsBetweenInclusive(T x, T low, T high)
        {
            return low <= x && x <= high;
        }

        constexpr bool IsOdd(int n)
        {
            return (n & 1) != 0;
        }

        bool IsFinite(float x);

        int FloorToInt(float x);
        int Ceil(float x);

        float Sin(float x);
        float Cos(float x);
        float ArcTan2(float y, float x);
        // Reports "Math::IsBetweenInclusive( x, -1.0f, 1.0f )" outside [-1, 1].
        float ArcCos(float x);

        // The checked root of a negative argument (or NaN): reports, and returns the C library's result.
        float SqrtOfNegative(float x);
        // Only a negative argument is a domain error: the rest, nearly every
        // call (lengths, distances), take the root in place.
        inline float Sqrt(float x) { return x >= 0.0f ? __builtin_sqrtf(x) : SqrtOfNegative(x); }
        float SqrtUnchecked(float x);
        float Pow(float x, float y);
        float Exp(float x);
        float Log(float x);

        float Length2D(float x, float y);

        // The value at x of the line through (x1, y1) and (x2, y2).
        float LinearMap(float y1, float x1, float y2, float x2, float x);
        // As LinearMap, kept between the smaller and the larger of y1 and y2.
        float LinearMapClamped(float y1, float x1, float y2, float x2, float x);

        // Two normally distributed values from two uniform values in (0, 1).
        std::pair<float, float> BoxMuller(float u1, float u2);

        Vector3 ClosestPointOnSegment(const Vector3& start, const Vector3& end, const Vector3& point);

        // Length of the chord at distance d from the centre of a circle of radius r.
        float ChordAngleHelper(float r, float d);

        // Works on floats and on Vector3; p1 at t = 0, p2 at t = 1.
        template <class T>
        T CatmullRom(const T& p0, const T& p1, const T& p2, const T& p3, float t)
        {
            const float t2 = t * t;
            const float t3 = t2 * t;
            const float c0 = -t3 + 2.0f * t2 - t;
            const float c1 = 3.0f * t3 - 5.0f * t2 + 2.0f;
            const float c2 = -3.0f * t3 + 4.0f * t2 + t;
            const float c3 = t3 - t2;
            return 0.5f * (p0 * c0 + p1 * c1 + p2 * c2 + p3 * c3);
        }

        // Turns a pair of vectors about the forward axis of a rotation. The
        // outputs receive the inputs unchanged when the angle is 0 (answer false).
        bool RotateAboutAxis(const Vector3& in0, const Vector3& in1, Vector3& out0, Vector3& out1,
                             const Quaternion& rotation, float angle);
    }
}
