#pragma once
// A rotation held as a unit quaternion (x, y, z, w), w last.

#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class Quaternion
    {
    public:
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float w = 1.0f;

        constexpr Quaternion() = default;
        constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
            : x(xValue), y(yValue), z(zValue), w(wValue)
        {
        }

        float GetLength() const;
        // A length of 0.01 or less gives all four components 0.
        void Normalize();

        static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
        static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
        // Takes the shorter way: b is negated when it points away from a.
        static Quaternion Slerp(const Quaternion& a, Quaternion b, float t);
        static bool IsNear(const Quaternion& a, const Quaternion& b);

        static Vector3 RotateVector(const Quaternion& q, const Vector3& v);
        static void GetRightAndUp(const Quaternion& q, Vector3& right, Vector3& up);

        Quaternion operator-() const { return Quaternion(-x, -y, -z, -w); }

        friend bool operator==(const Quaternion& a, const Quaternion& b)
        {
            return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
        }
        friend bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
    };
}
