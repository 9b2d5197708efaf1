/*
 * Builds a camera's view volume in camera space and classifies galaxy spheres against it. Bind
 * comes first, then Update derives the far corners, side planes and bounding sphere that
 * TestSphere reads. TestSphere takes the camera's position, orientation, near and far distances
 * afresh, so moving or turning the camera needs no Update, while a new field of view, viewport or
 * far plane does.
 */
#include "Game/Render/GalaxyFrustrum.h"

#include "Engine/Debug/Verify.h"
#include "Game/Render/GalaxyCamera.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // The plane through the camera (the origin) and the points a and b.
        GalaxyFrustrum::Plane PlaneThroughOrigin(const Vector3& a, const Vector3& b)
        {
            GalaxyFrustrum::Plane plane;
            // The order of a and b decides which way the normal points, and TestSphere needs it
            // outward. With x, y and far all 1, the left plane gets about (-0.71, 0, -0.71), so a
            // point straight ahead at z 1 lies at -0.71, inside.
            plane.normal = Vector3::Cross(b, a).GetNormalized();
            plane.distance = 0.0f;
            return plane;
        }

        float SideDistance(const GalaxyFrustrum::Plane& plane, const Vector3& p)
        {
            return Vector3::Dot(plane.normal, p) + plane.distance;
        }
    }

    GalaxyFrustrum::GalaxyFrustrum() = default;

    void GalaxyFrustrum::Bind(GalaxyCamera* camera)
    {
        VerifyText(m_pCamera == nullptr, u"m_pCamera == NULL");
        m_pCamera = camera;
    }

    void GalaxyFrustrum::Update()
    {
        if (!VerifyText(m_pCamera != nullptr, u"m_pCamera != NULL"))
        {
            return;
        }
        const GalaxyCamera::Viewport& viewport = m_pCamera->GetViewport();
        if (viewport.height == 0)
        {
            return;
        }
        const float t = std::tan(0.5f * m_pCamera->GetFieldOfView());
        const float aspect = float(viewport.width) / float(viewport.height);
        const float far = m_pCamera->GetFarPlane();
        const float x = t * aspect * far;
        const float y = t * far;
        const Vector3 topLeft(-x, y, far);
        const Vector3 topRight(x, y, far);
        const Vector3 bottomLeft(-x, -y, far);
        const Vector3 bottomRight(x, -y, far);
        m_Corners[0] = topLeft;
        m_Corners[1] = topRight;
        m_Corners[2] = bottomLeft;
        m_Corners[3] = bottomRight;
        m_Left = PlaneThroughOrigin(topLeft, bottomLeft);
        m_Right = PlaneThroughOrigin(bottomRight, topRight);
        m_Top = PlaneThroughOrigin(topRight, topLeft);
        m_Bottom = PlaneThroughOrigin(bottomLeft, bottomRight);
        // Centred halfway to the far plane and reaching its corners, the sphere also encloses the
        // camera's end. At 90 degrees, aspect 1 and far 100, the corners lie 100 out, and the
        // radius is 150.
        m_BoundingSphere.m_Position = Vector3(0.0f, 0.0f, 0.5f * far);
        m_BoundingSphere.m_Radius = (topLeft - m_BoundingSphere.m_Position).GetLength();
    }

    GalaxyFrustrum::TestResult GalaxyFrustrum::TestSphere(const GalaxyPosition& position, float radius) const
    {
        if (!VerifyText(m_pCamera != nullptr, u"m_pCamera != NULL"))
        {
            return Outside;
        }
        const GalaxyCamera& camera = *m_pCamera;
        // Into camera space: the transpose of the orientation. The camera
        // pass tests every candidate each frame, so the rows are read in
        // place and the bounding sphere tested here, with the same arithmetic
        // as Matrix33::GetRow and Sphere::IsOverlapping.
        const float(&axes)[3][3] = camera.GetOrientation().m_Elements;
        const Vector3 v = camera.GetPosition().GetVectorToPrecise(position);
        const Vector3 p(Vector3::Dot(v, Vector3(axes[0][0], axes[0][1], axes[0][2])),
                        Vector3::Dot(v, Vector3(axes[1][0], axes[1][1], axes[1][2])),
                        Vector3::Dot(v, Vector3(axes[2][0], axes[2][1], axes[2][2])));
        const float distanceSquared = (m_BoundingSphere.m_Position - p).GetLengthSquared();
        const float reach = radius + m_BoundingSphere.m_Radius;
        // Comparing squares saves a root, and the negated test also rejects a NaN distance.
        if (!(reach * reach >= distanceSquared))
        {
            return Outside;
        }
        const float nearPlane = camera.GetNearPlane();
        const float farPlane = camera.GetFarPlane();
        if (p.z + radius < nearPlane || p.z - radius > farPlane)
        {
            return Outside;
        }
        const float sides[4] = {SideDistance(m_Left, p), SideDistance(m_Right, p), SideDistance(m_Top, p),
                                SideDistance(m_Bottom, p)};
        bool isWithinSides = true;
        // One side is enough to reject, but Inside needs all four. With radius 2, a distance of 3
        // is outside, 1 crosses the plane and -3 is within it.
        for (float d : sides)
        {
            if (d > radius)
            {
                return Outside;
            }
            isWithinSides = isWithinSides && d < -radius;
        }
        if (isWithinSides && p.z + radius < farPlane && p.z - radius > nearPlane)
        {
            return Inside;
        }
        // Also the answer for a sphere just past an edge, which no single plane rejects.
        return Intersecting;
    }
}
