#pragma once
// A point or direction in 3-D space. Vectors are rows: a vector is
// transformed as v M. Lengths take their root through the checked
// Math::Sqrt, and normalizing a vector of length 0.01 or less gives the zero
// vector instead of dividing by (almost) nothing.

#include "Engine/Math/Math.h"

namespace Kvar
{
    class Matrix33;
    class Matrix44;
    class RandomStream;

    class Vector3
    {
    public:
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;

        constexpr Vector3() = default;
        constexpr Vector3(float xValue, float yValue, float zValue)
            : x(xValue), y(yValue), z(zValue)
        {
        }

        float GetLengthSquared() const { return x * x + y * y + z * z; }
        float GetLength() const { return Math::Sqrt(GetLengthSquared()); }

        // Returns the length the vector had.
        float Normalize()
        {
            const float length = GetLength();
            if (length <= MathConst::ZeroWithErrorTolerance())
            {
                x = 0.0f;
                y = 0.0f;
                z = 0.0f;
            }
            else
            {
                *this *= 1.0f / length;
            }
            return length;
        }

        Vector3 GetNormalized() const
        {
            Vector3 result = *this;
            result.Normalize();
            return result;
        }

        bool IsNormalized() const { return Math::Abs(GetLengthSquared() - 1.0f) < 0.2f; }

        void ClampLength(float maxLength)
        {
            const float length = GetLength();
            if (maxLength < length)
            {
                *this *= maxLength / length;
            }
        }

        // In place: this = this M (defined after Matrix33, in its header).
        inline void Transform(const Matrix33& m);
        // In place: this = (this, 1) M, without a division by w.
        void TransformCoord(const Matrix44& m);

        // Not normalized; reports when neither the x nor the y axis gives
        // a usable perpendicular.
        Vector3 GetPerpendicular() const;
        Vector3 ProjectOnto(const Vector3& v) const;
        Vector3 PerpendicularTo(const Vector3& v) const;

        // Three draws in [-1, 1) (x, y, then z), then normalized; the
        // result is not uniform over the sphere.
        void RandomDirection(RandomStream& stream);

        static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
        static float DotClamped(const Vector3& a, const Vector3& b) { return Math::Clamp(Dot(a, b), -1.0f, 1.0f); }
        static Vector3 Cross(const Vector3& a, const Vector3& b)
        {
            return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        }
        static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

        // From a to b about n: in [0, 2 pi) and in [-pi, pi].
        static float GetAngleAroundAxis(const Vector3& a, const Vector3& b, const Vector3& n);
        static float GetSignedAngle(const Vector3& a, const Vector3& b, const Vector3& n);

        Vector3 operator-() const { return Vector3(-x, -y, -z); }

        Vector3& operator+=(const Vector3& v)
        {
            x += v.x;
            y += v.y;
            z += v.z;
            return *this;
        }

        Vector3& operator-=(const Vector3& v)
        {
            x -= v.x;
            y -= v.y;
            z -= v.z;
            return *this;
        }

        Vector3& operator*=(float s)
        {
            x *= s;
            y *= s;
            z *= s;
            return *this;
        }

        // Divides each component (no multiplication by a reciprocal).
        Vector3& operator/=(float s)
        {
            x /= s;
            y /= s;
            z /= s;
            return *this;
        }

        friend Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
        friend Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
        friend Vector3 operator*(Vector3 v, float s) { return v *= s; }
        friend Vector3 operator*(float s, Vector3 v) { return Vector3(s * v.x, s * v.y, s * v.z); }
        friend Vector3 operator/(Vector3 v, float s) { return v /= s; }

        friend bool operator==(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
        friend bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }
    };
}

// Transform's definition needs the whole matrix; every file that sees a
// vector sees it, whichever of the two headers it includes first.
#include "Engine/Math/Matrix33.h"
