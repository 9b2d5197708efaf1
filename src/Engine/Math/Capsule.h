#pragma once
// A line segment with a radius.

#include "Engine/Math/Sphere.h"
#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class Capsule
    {
    public:
        Vector3 m_Start;
        Vector3 m_End;
        float m_Radius = 0.0f;

        Capsule() = default;
        Capsule(const Vector3& start, const Vector3& end, float radius)
            : m_Start(start), m_End(end), m_Radius(radius)
        {
        }

        // First a cheap test against the sphere around the bare segment (the
        // capsule's own radius left out), then the exact distance test. The
        // pre-test decides alone when it fails, so a sphere that only the
        // capsule's radius reaches is not found; the simulation's look-ahead
        // is tuned to this and every machine must agree on it.
        bool IsOverlappingSphere(const Sphere& sphere) const;

        // From the point to the segment, without the radius.
        float GetDistance(const Vector3& point) const;
    };
}
