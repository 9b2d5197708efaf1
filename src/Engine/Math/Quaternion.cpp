/*
 * Normalises, blends and compares quaternions and turns vectors by them. Slerp picks the shorter
 * way round and hands close pairs to Lerp, which renormalises its result. The rotation formulas
 * expect unit quaternions.
 */
#include "Engine/Math/Quaternion.h"

#include "Engine/Math/Math.h"

namespace Kvar
{
    float Quaternion::GetLength() const
    {
        return Math::Sqrt(x * x + y * y + z * z + w * w);
    }

    void Quaternion::Normalize()
    {
        const float length = GetLength();
        if (length > MathConst::ZeroWithErrorTolerance())
        {
            const float inverseLength = 1.0f / length;
            x *= inverseLength;
            y *= inverseLength;
            z *= inverseLength;
            w *= inverseLength;
        }
        else
        {
            // Too short to divide by: the result is all zeros, not the identity rotation.
            x = 0.0f;
            y = 0.0f;
            z = 0.0f;
            w = 0.0f;
        }
    }

    Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t)
    {
        Quaternion q(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
        q.Normalize();
        return q;
    }

    Quaternion Quaternion::Slerp(const Quaternion& a, Quaternion b, float t)
    {
        float cosine = Dot(a, b);
        if (cosine < 0.0f)
        {
            cosine = -cosine;
            // b and -b are the same rotation; flipping the sign takes the shorter arc.
            b = -b;
        }
        if (!(cosine < 0.95f))
        {
            // Close together the sine below would lose its precision.
            return Lerp(a, b, t);
        }
        float angle = Math::ArcCos(cosine);
        if (angle == 0.0f)
        {
            angle = 0.0001f;
        }
        const float sa = Math::Sin((1.0f - t) * angle);
        const float sb = Math::Sin(t * angle);
        const float s = Math::Sin(angle);
        // Halfway between perpendicular quaternions both weights are 0.707 and s is 1. Nothing is
        // renormalised here, so unit inputs are needed for a unit result.
        return Quaternion((a.x * sa + b.x * sb) / s, (a.y * sa + b.y * sb) / s, (a.z * sa + b.z * sb) / s,
                          (a.w * sa + b.w * sb) / s);
    }

    bool Quaternion::IsNear(const Quaternion& a, const Quaternion& b)
    {
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        const float dz = a.z - b.z;
        const float dw = a.w - b.w;
        // Compares components, so q and -q are not near although they turn alike.
        return dx * dx + dy * dy + dz * dz + dw * dw < 0.00001f;
    }

    Vector3 Quaternion::RotateVector(const Quaternion& q, const Vector3& v)
    {
        const Vector3 u(q.x, q.y, q.z);
        const Vector3 uv = Vector3::Cross(u, v);
        const Vector3 uuv = Vector3::Cross(u, uv);
        // Expands q v q^-1 for unit q. A quarter turn about z, q = (0, 0, 0.707, 0.707), on (1, 0,
        // 0): uv = (0, 0.707, 0), uuv = (-0.5, 0, 0), result (0, 1, 0).
        return v + uv * (2.0f * q.w) + uuv * 2.0f;
    }

    void Quaternion::GetRightAndUp(const Quaternion& q, Vector3& right, Vector3& up)
    {
        right = RotateVector(q, Vector3(1.0f, 0.0f, 0.0f));
        up = RotateVector(q, Vector3(0.0f, 1.0f, 0.0f));
    }
}
