#pragma once
// The projection camera of the galaxy view: a basis in galaxy coordinates
// (rows right, up, forward), a field of view over the viewport's height with
// near and far planes, the viewport, and the matrices and frustum derived
// from them. Rendering is camera-relative: the view matrix is the rotation
// alone, and every world matrix carries the precise vector from the camera's
// galaxy position (ComputeCameraRelativeTransform), so galaxy coordinates
// never reach the device in single precision.
//
// Projection follows the device's convention: row vectors, depth growing
// along the forward row from 0 at the near plane to 1 at the far plane, the
// viewport's y growing downwards. While the viewport has no height (a
// minimised window) the projection and the frustum keep their last values.
//
// A tiled shot renders an n x n grid of the normal view, one tile a frame,
// tile (0, 0) at the top left; a tile count of 1 is the normal projection.
// Only the basis is saved ("Basis"); reading it recomputes nothing.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/String/FixedString.h"
#include "Game/Render/GalaxyFrustrum.h"
#include "Game/Space/GalaxyBasis.h"

#include <cstdint>

namespace Kvar
{
    class D3D9;

    class GalaxyCamera : public Archivable
    {
    public:
        static constexpr float DEFAULT_FIELD_OF_VIEW = 0.7853982f;
        static constexpr float DEFAULT_NEAR_PLANE = 10.0f;
        static constexpr float DEFAULT_FAR_PLANE = 10000000.0f;
        // A projected point this near the screen centre (in both
        // coordinates, inclusive) is the centre.
        static constexpr int CENTER_SNAP_PIXELS = 2;

        struct Viewport
        {
            int x = 0;
            int y = 0;
            unsigned int width = 0;
            unsigned int height = 0;
            float minDepth = 0.0f;
            float maxDepth = 0.0f;
        };

        GalaxyCamera();
        virtual ~GalaxyCamera() = default;
        GalaxyCamera(const GalaxyCamera&) = delete;
        GalaxyCamera& operator=(const GalaxyCamera&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void SetBasis(const GalaxyBasis& basis);
        void SetViewport(const Viewport& viewport);
        void SetProjection(float fieldOfView, float nearPlane, float farPlane);

        const GalaxyBasis& GetBasis() const { return m_Basis; }
        const GalaxyPosition& GetPosition() const { return m_Basis.m_Position; }
        const Matrix33& GetOrientation() const { return m_Basis.m_Orientation; }
        const Viewport& GetViewport() const { return m_Viewport; }
        float GetFieldOfView() const { return m_FieldOfView; }
        float GetNearPlane() const { return m_NearPlane; }
        float GetFarPlane() const { return m_FarPlane; }
        const Matrix44& GetView() const { return m_View; }
        const Matrix44& GetProjection() const { return m_Projection; }
        const Matrix44& GetViewProjection() const { return m_ViewProjection; }
        const Matrix33& GetInverseOrientation() const { return m_InverseOrientation; }
        const GalaxyFrustrum& GetFrustum() const { return m_Frustum; }
        // New, unique in the process, whenever the basis (bit for bit), the
        // viewport, the projection or the tile changes: what projects the
        // same way has the same stamp. Never 0.
        uint64_t GetProjectionStamp() const { return m_ProjectionStamp; }
        // The screen area the projection snaps to the centre of.
        Rectangle GetScreenArea() const;

        // World = the basis's orientation moved by the precise vector from
        // the camera's position to the basis's.
        static Matrix44 ComputeCameraRelativeTransform(const GalaxyBasis& basis, const GalaxyCamera& camera);
        Matrix44 ComputeWorldViewProjection(const GalaxyBasis& basis) const;

        // Vectors are from the camera's position.
        bool IsInFront(const Vector3& vector) const;
        bool IsBeyondNearPlane(const GalaxyPosition& position) const;
        // The same for a vector from the camera, for callers that test many
        // points around one position.
        bool IsBeyondNearPlane(const Vector3& fromCamera) const;
        // Viewport x, y and depth; false (out untouched) when not in front.
        bool ProjectToViewport(const Vector3& vector, Vector3& out) const;
        // Floored and snapped to the centre; false when behind the camera.
        bool ProjectToScreen(const Vector3& vector, Point& outPoint, float* outDepth) const;
        bool ProjectGalaxyPosition(const GalaxyPosition& position, Point& outPoint) const;
        // Unfloored; zero when behind.
        void ProjectGalaxyPositionToFloat(const GalaxyPosition& position, float& outX, float& outY) const;
        // |y(+radius along up) - y(-radius along up)|; false unless both project.
        bool GetScreenHeightOfSphere(const GalaxyPosition& position, float radius, int& outPixels) const;
        GalaxyPosition GetPositionFromCamera(const Vector3& offset) const;
        // The unit direction from the camera through the viewport point
        // (the forward row while the viewport has no size).
        Vector3 GetPickRayDirection(const Point& screenPoint) const;

        bool IsTiled() const { return m_IsTiled; }
        int GetTileColumn() const { return m_TileColumn; }
        int GetTileRow() const { return m_TileRow; }
        int GetTileCount() const { return m_TileCount; }
        void SetTile(int column, int row, int count);
        void ClearTile();

        // "HighRes%05d.bmp" in the folder with the first number from the
        // camera's counter at which nothing (not even a folder) exists; the
        // counter moves past every number tried.
        FixedString<260> FindFreeHighResPath(const char16_t* folder);
        // The tiles of "TiledScreenShotSize" rendered through the device's
        // forced frames, saved under the next free name. False, and nothing
        // written, without a device.
        bool TakeHighResScreenshot(D3D9* device, FixedString<260>& fileName);

    private:
        void UpdateProjection();
        void RenewProjectionStamp();

        bool m_IsTiled = false;
        int m_TileColumn = 0;
        int m_TileRow = 0;
        int m_TileCount = 0;
        GalaxyBasis m_Basis;
        GalaxyFrustrum m_Frustum;
        float m_FieldOfView = 0.0f;
        float m_NearPlane = 0.0f;
        float m_FarPlane = 0.0f;
        Viewport m_Viewport;
        Matrix44 m_View;
        Matrix44 m_Projection;
        Matrix44 m_ViewProjection;
        Matrix33 m_InverseOrientation;
        int m_HighResCounter = 0;
        uint64_t m_ProjectionStamp = 0;
    };
}
