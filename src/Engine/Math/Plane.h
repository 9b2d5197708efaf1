#pragma once
// The points p with normal . p + d = 0; the normal is unit length.

#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class Plane
    {
    public:
        Vector3 m_Normal;
        float m_D = 0.0f;

        Plane() = default;
        // The plane through point; the normal is normalized here.
        Plane(const Vector3& normal, const Vector3& point);
    };
}
