#pragma once
// Ray tests against a sphere, a plane and a triangle. Each expects an empty
// result, stores the ray parameters of its hits there and answers whether it
// stored any.

#include "Engine/Math/IntersectionResult.h"
#include "Engine/Math/Plane.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/Sphere.h"
#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class PrimitiveIntersector
    {
    public:
        // Both crossings, nearer first, while the sphere lies ahead; only
        // the exit when the origin is inside; nothing behind the origin or
        // for a ray without direction.
        static bool RaySphere(const Ray& ray, const Sphere& sphere, IntersectionResult<2>* pResult);
        // Any crossing, behind the origin too (negative t); none for a ray
        // parallel to the plane.
        static bool RayPlane(const Ray& ray, const Plane& plane, IntersectionResult<1>* pResult);
        // Hits both faces; triangles seen edge-on or very small are missed.
        static bool RayTriangle(const Ray& ray, const Vector3& k0, const Vector3& k1, const Vector3& k2,
                                IntersectionResult<1>* pResult);
    };
}
