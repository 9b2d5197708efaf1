/*
 * Solves for the parameter t at which origin + t * direction meets a sphere, a plane or a
 * triangle. Each test first passes its result through CheckResult, then adds the accepted t values
 * and answers from the size of the list. Directions need not be unit length; t counts in multiples
 * of the direction.
 */
#include "Engine/Math/PrimitiveIntersector.h"

#include "Engine/Math/Math.h"

namespace Kvar
{
    namespace
    {
        template <int N>
        bool CheckResult(IntersectionResult<N>* pResult)
        {
            if (!Verify(pResult != NULL))
            {
                return false;
            }
            // A list that already holds points is reported but not emptied or refused, and its old
            // entries count towards the answer.
            Verify(pResult->m_IntersectionPoints.Size() == 0);
            return true;
        }
    }

    bool PrimitiveIntersector::RaySphere(const Ray& ray, const Sphere& sphere, IntersectionResult<2>* pResult)
    {
        if (!CheckResult(pResult))
        {
            return false;
        }
        const Vector3 m = ray.m_Origin - sphere.m_Position;
        const float a = Vector3::Dot(ray.m_Direction, ray.m_Direction);
        if (a == 0.0f)
        {
            return pResult->m_IntersectionPoints.Size() > 0;
        }
        const float b = Vector3::Dot(m, ray.m_Direction);
        // Quarter discriminant of a t^2 + 2 b t + (m . m - r^2) = 0, so the roots need no factors
        // of 2. From (0, 0, -5) along (0, 0, 1) to a unit sphere at the origin: b = -5, disc = 25
        // - 24 = 1, t = 4 and 6.
        const float disc = b * b - a * (Vector3::Dot(m, m) - sphere.m_Radius * sphere.m_Radius);
        if (disc == 0.0f)
        {
            const float t = -b / a;
            if (t >= 0.0f)
            {
                pResult->m_IntersectionPoints.Add(t);
            }
        }
        else if (disc > 0.0f)
        {
            const float s = Math::Sqrt(disc);
            const float t1 = (-b - s) / a;
            const float t2 = (s - b) / a;
            // a is positive here, so t1 is the smaller root; when it is not ahead, only the exit
            // t2 can count.
            if (t1 > 0.0f)
            {
                pResult->m_IntersectionPoints.Add(t1);
                pResult->m_IntersectionPoints.Add(t2);
            }
            else if (t2 >= 0.0f)
            {
                pResult->m_IntersectionPoints.Add(t2);
            }
        }
        return pResult->m_IntersectionPoints.Size() > 0;
    }

    bool PrimitiveIntersector::RayPlane(const Ray& ray, const Plane& plane, IntersectionResult<1>* pResult)
    {
        if (!CheckResult(pResult))
        {
            return false;
        }
        // Negated so that the division below gives t directly: 5 above the plane y = 0, looking
        // straight down, denom is 1 and t is 5.
        const float denom = -Vector3::Dot(ray.m_Direction, plane.m_Normal);
        if (Math::Abs(denom) >= 0.0001f)
        {
            pResult->m_IntersectionPoints.Add((Vector3::Dot(plane.m_Normal, ray.m_Origin) + plane.m_D) / denom);
        }
        return pResult->m_IntersectionPoints.Size() > 0;
    }

    bool PrimitiveIntersector::RayTriangle(const Ray& ray, const Vector3& k0, const Vector3& k1, const Vector3& k2,
                                           IntersectionResult<1>* pResult)
    {
        if (!CheckResult(pResult))
        {
            return false;
        }
        const Vector3 e1 = k1 - k0;
        const Vector3 e2 = k2 - k0;
        const Vector3 p = Vector3::Cross(ray.m_Direction, e2);
        // The sign tells which face the ray meets, and dividing by det cancels it. Its size grows
        // with the triangle's area and the direction's length.
        const float det = Vector3::Dot(e1, p);
        // An absolute tolerance: it also rejects very small triangles.
        if (det >= -0.01f && det <= 0.01f)
        {
            return pResult->m_IntersectionPoints.Size() > 0;
        }
        const float inv = 1.0f / det;
        const Vector3 s = ray.m_Origin - k0;
        // u and v are the weights of k1 and k2, so the hit is k0 + u e1 + v e2. Either one
        // negative, or a sum above 1, lies outside an edge.
        const float u = inv * Vector3::Dot(s, p);
        if (u < 0.0f || u > 1.0f)
        {
            return pResult->m_IntersectionPoints.Size() > 0;
        }
        const Vector3 q = Vector3::Cross(s, e1);
        const float v = inv * Vector3::Dot(ray.m_Direction, q);
        if (v < 0.0f || u + v > 1.0f)
        {
            return pResult->m_IntersectionPoints.Size() > 0;
        }
        const float t = inv * Vector3::Dot(e2, q);
        if (t > 0.0f)
        {
            pResult->m_IntersectionPoints.Add(t);
        }
        return pResult->m_IntersectionPoints.Size() > 0;
    }
}
