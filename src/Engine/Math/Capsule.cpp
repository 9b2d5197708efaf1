/*
 * Tests spheres against the capsule by measuring from a point to the nearest point of its segment.
 */
#include "Engine/Math/Capsule.h"

#include "Engine/Math/Math.h"

namespace Kvar
{
    bool Capsule::IsOverlappingSphere(const Sphere& sphere) const
    {
        const Sphere bounds = Sphere::FromSegment(m_Start, m_End);
        float distSqr = 0.0f;
        if (!sphere.IsOverlapping(bounds, &distSqr))
        {
            return false;
        }
        // Touching counts: radii of 1 and 2 at distance 3 overlap.
        return GetDistance(sphere.m_Position) <= sphere.m_Radius + m_Radius;
    }

    float Capsule::GetDistance(const Vector3& point) const
    {
        return (point - Math::ClosestPointOnSegment(m_Start, m_End, point)).GetLength();
    }
}
