#pragma once
// The view frustum of a GalaxyCamera, in camera space (x right, y up, z
// forward). The four side planes pass through the camera, so a sphere is
// tested against them with two components of its normal; the near and far
// planes are tested as distances along z. A bounding sphere around the
// whole frustum rejects far-off spheres before any plane is tried. The
// frustum is rebuilt from the camera's field of view, viewport and far
// plane whenever one of them changes, never while the viewport has no
// height (a minimised window keeps the last frustum).

#include "Engine/Math/Sphere.h"
#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class GalaxyCamera;
    class GalaxyPosition;

    class GalaxyFrustrum
    {
    public:
        enum TestResult : int
        {
            Outside = 0,
            Intersecting = 1,
            Inside = 2,
        };

        // A plane through the camera: its outward normal and distance.
        struct Plane
        {
            Vector3 normal;
            float distance = 0.0f;
        };

        GalaxyFrustrum();
        virtual ~GalaxyFrustrum() = default;
        GalaxyFrustrum(const GalaxyFrustrum&) = delete;
        GalaxyFrustrum& operator=(const GalaxyFrustrum&) = delete;

        // Once, by the owning camera.
        void Bind(GalaxyCamera* camera);
        void Update();
        TestResult TestSphere(const GalaxyPosition& position, float radius) const;

        const Plane& GetTop() const { return m_Top; }
        const Plane& GetBottom() const { return m_Bottom; }
        const Plane& GetRight() const { return m_Right; }
        const Plane& GetLeft() const { return m_Left; }
        // The far plane's corners: top-left, top-right, bottom-left, bottom-right.
        const Vector3& GetCorner(int index) const { return m_Corners[index & 3]; }
        const Sphere& GetBoundingSphere() const { return m_BoundingSphere; }

    private:
        GalaxyCamera* m_pCamera = nullptr;
        Plane m_Top;
        Plane m_Bottom;
        Plane m_Right;
        Plane m_Left;
        Vector3 m_Corners[4];
        Sphere m_BoundingSphere{Vector3(-1.0f, -1.0f, -1.0f), -1.0f};
    };
}
