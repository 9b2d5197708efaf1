/*
 * Holds the larger vector operations: transforming, splitting along another vector, random
 * directions and angles about an axis. PerpendicularTo builds on ProjectOnto, and both angle
 * functions read the turning side from the cross product.
 */
#include "Engine/Math/Vector3.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/RandomStream.h"

namespace Kvar
{
    void Vector3::TransformCoord(const Matrix44& m)
    {
        const float* r0 = m.m_Elements[0];
        const float* r1 = m.m_Elements[1];
        const float* r2 = m.m_Elements[2];
        const float* r3 = m.m_Elements[3];
        // The copy keeps the old components, which y and z still need after x is overwritten.
        const Vector3 v = *this;
        x = v.x * r0[0] + v.y * r1[0] + v.z * r2[0] + r3[0];
        y = v.x * r0[1] + v.y * r1[1] + v.z * r2[1] + r3[1];
        z = v.x * r0[2] + v.y * r1[2] + v.z * r2[2] + r3[2];
    }

    Vector3 Vector3::GetPerpendicular() const
    {
        Vector3 perpendicular = Cross(*this, Vector3(1.0f, 0.0f, 0.0f));
        // The x axis fails for vectors nearly parallel to it: (1, 0, 0) gives zero here, and the y
        // axis then gives (0, 0, 1).
        if (perpendicular.GetLengthSquared() < MathConst::ZeroWithErrorTolerance())
        {
            perpendicular = Cross(*this, Vector3(0.0f, 1.0f, 0.0f));
            Verify(perpendicular.GetLengthSquared() > MathConst::ZeroWithErrorTolerance());
        }
        return perpendicular;
    }

    Vector3 Vector3::ProjectOnto(const Vector3& v) const
    {
        Verify(! Math::IsNear(v.GetLength(), 0.0f, 0.01f));
        // Dividing by Dot(v, v) lets v have any usable length: (3, 4, 0) onto (2, 0, 0) gives (3,
        // 0, 0).
        return v * Dot(*this, v) / Dot(v, v);
    }

    Vector3 Vector3::PerpendicularTo(const Vector3& v) const
    {
        return *this - ProjectOnto(v);
    }

    void Vector3::RandomDirection(RandomStream& stream)
    {
        // Separate statements: the draws must happen in the order x, y, z.
        x = stream.RandomFloat(-1.0f, 1.0f);
        y = stream.RandomFloat(-1.0f, 1.0f);
        z = stream.RandomFloat(-1.0f, 1.0f);
        Normalize();
    }

    float Vector3::GetAngleAroundAxis(const Vector3& a, const Vector3& b, const Vector3& n)
    {
        const Vector3 c = Cross(a, b);
        const float angle = Math::ArcTan2(c.GetLength(), Dot(a, b));
        // For a = x axis, b = y axis and n = z axis, Dot(n, c) is 1, so the result is 3 pi / 2;
        // GetSignedAngle gives -pi / 2.
        return Dot(n, c) > 0.0f ? MathConst::TwoPi - angle : angle;
    }

    float Vector3::GetSignedAngle(const Vector3& a, const Vector3& b, const Vector3& n)
    {
        const Vector3 c = Cross(a, b);
        const float angle = Math::ArcTan2(c.GetLength(), Dot(a, b));
        return angle * -Math::Sign(Dot(n, c));
    }
}
