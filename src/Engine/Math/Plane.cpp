/*
 * Builds a plane, normalising m_Normal first because m_D derives from it.
 */
#include "Engine/Math/Plane.h"

namespace Kvar
{
    Plane::Plane(const Vector3& normal, const Vector3& point)
        : m_Normal(normal.GetNormalized()), m_D(-Vector3::Dot(m_Normal, point))
    {
    }
}
