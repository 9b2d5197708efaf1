#pragma once
// A ray: hits are reported as the parameter t of origin + t direction, so
// the direction need not be unit length.

#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class Ray
    {
    public:
        Vector3 m_Origin;
        Vector3 m_Direction;

        Ray() = default;
        Ray(const Vector3& origin, const Vector3& direction)
            : m_Origin(origin), m_Direction(direction)
        {
        }

        Vector3 GetPoint(float t) const { return m_Origin + m_Direction * t; }
    };
}
