/*
 * Keeps the view and projection matrices in step with the camera's basis, viewport, lens and tile,
 * and uses them to turn vectors into pixels and pixels into rays. SetBasis renews the view side,
 * while SetViewport, SetProjection, SetTile and ClearTile all end in UpdateProjection; both paths
 * rebuild m_ViewProjection, which the projecting methods read. SetProjection must run before
 * SetViewport gets a real height, because the lens values start at 0 and UpdateProjection verifies
 * them.
 */
#include "Game/Render/GalaxyCamera.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/GraphicsDevice.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Math/Math.h"
#include "Engine/Platform/FileOperations.h"
#include "Engine/Platform/FindData.h"
#include "Engine/String/String.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Kvar
{
    namespace
    {
        // The last projection stamp handed out, by any camera.
        uint64_t s_LastProjectionStamp = 0;

        // Compares bits rather than values: 0.0 and -0.0 count as different, which costs just a
        // new stamp, while a NaN with the same bits counts as the same and does not renew the
        // stamp at every call.
        bool IsSameBasis(const GalaxyBasis& a, const GalaxyBasis& b)
        {
            const GalaxyPosition& p = a.m_Position;
            const GalaxyPosition& q = b.m_Position;
            return p.m_SectorIndexX == q.m_SectorIndexX && p.m_SectorIndexY == q.m_SectorIndexY &&
                   p.m_SectorIndexZ == q.m_SectorIndexZ &&
                   std::memcmp(&p.m_SectorPosition, &q.m_SectorPosition, sizeof(Vector3)) == 0 &&
                   std::memcmp(a.m_Orientation.m_Elements, b.m_Orientation.m_Elements,
                               sizeof(a.m_Orientation.m_Elements)) == 0;
        }
    }

    GalaxyCamera::GalaxyCamera()
    {
        m_Projection.SetZero();
        m_ViewProjection.SetZero();
        m_View.SetZero();
        m_InverseOrientation = Matrix33(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        // The frustum needs its camera before SetViewport below calls m_Frustum.Update(). The
        // default viewport has no height, so the projection stays all zero, and its checks are
        // skipped, until a real one is set.
        m_Frustum.Bind(this);
        SetBasis(GalaxyBasis());
        SetViewport(Viewport());
    }

    void GalaxyCamera::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"Basis", m_Basis);
        // The matrices still belong to the old basis until SetBasis runs. SetBasis given the basis
        // just read finds no difference and keeps the stamp, so the change has to be stamped here.
        RenewProjectionStamp();
    }

    void GalaxyCamera::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.Object(u"Basis", m_Basis);
    }

    void GalaxyCamera::RenewProjectionStamp() { m_ProjectionStamp = ++s_LastProjectionStamp; }

    void GalaxyCamera::SetBasis(const GalaxyBasis& basis)
    {
        // The controller sets the basis several times a frame, mostly the
        // same one: only a real move makes last frame's projections stale.
        if (m_ProjectionStamp == 0 || !IsSameBasis(m_Basis, basis))
        {
            RenewProjectionStamp();
        }
        m_Basis = basis;
        // The orientation's rows are the camera's axes, so multiplying a row vector by the
        // transpose gives its dot products with right, up and forward.
        m_View = Matrix44(Matrix33::Transpose(m_Basis.m_Orientation));
        m_ViewProjection = m_View * m_Projection;
        m_InverseOrientation = Matrix33::Inverse(m_Basis.m_Orientation);
    }

    void GalaxyCamera::SetViewport(const Viewport& viewport)
    {
        m_Viewport = viewport;
        m_Frustum.Update();
        UpdateProjection();
    }

    void GalaxyCamera::SetProjection(float fieldOfView, float nearPlane, float farPlane)
    {
        VerifyText(farPlane > nearPlane, u"farPlane > nearPlane");
        m_FieldOfView = fieldOfView;
        m_NearPlane = nearPlane;
        m_FarPlane = farPlane;
        m_Frustum.Update();
        UpdateProjection();
    }

    void GalaxyCamera::UpdateProjection()
    {
        if (m_Viewport.height > 0)
        {
            VerifyText(m_FieldOfView > 0.0f, u"m_FieldOfView > 0.f");
            VerifyText(m_NearPlane > 0.0f, u"m_NearPlane > 0.f");
            VerifyText(m_FarPlane > m_NearPlane, u"m_FarPlane > m_NearPlane");
            const float aspect = float(m_Viewport.width) / float(m_Viewport.height);
            const float yScale = 1.0f / std::tan(0.5f * m_FieldOfView);
            const float xScale = yScale / aspect;
            // Depth comes out as depthScale * (z - near) / z. With near 10 and far 1000,
            // depthScale is about 1.0101, giving 0 at z 10 and 1 at z 1000.
            const float depthScale = m_FarPlane / (m_FarPlane - m_NearPlane);
            m_Projection = Matrix44(xScale, 0.0f, 0.0f, 0.0f, 0.0f, yScale, 0.0f, 0.0f, 0.0f, 0.0f, depthScale, 1.0f,
                                    0.0f, 0.0f, -m_NearPlane * depthScale, 0.0f);
            if (m_IsTiled)
            {
                // Each tile enlarges the view n times and shifts its part to the middle. The shift
                // sits in row 2, so it grows with the forward distance and survives the division
                // by w. With n 2, column 0 has shift 1: nx becomes 2 * nx + 1, and the left half,
                // -1 to 0, fills -1 to 1.
                const float n = float(m_TileCount);
                m_Projection.m_Elements[0][0] *= n;
                m_Projection.m_Elements[1][1] *= n;
                m_Projection.m_Elements[2][0] = (n - 1.0f) - 2.0f * float(m_TileColumn);
                m_Projection.m_Elements[2][1] = 2.0f * float(m_TileRow) - (n - 1.0f);
            }
        }
        // Done even without a height, since the viewport's origin may have moved, which makes old
        // projections stale.
        m_ViewProjection = m_View * m_Projection;
        RenewProjectionStamp();
    }

    Rectangle GalaxyCamera::GetScreenArea() const
    {
        return Rectangle(m_Viewport.x, m_Viewport.y, m_Viewport.x + int(m_Viewport.width),
                         m_Viewport.y + int(m_Viewport.height));
    }

    Matrix44 GalaxyCamera::ComputeCameraRelativeTransform(const GalaxyBasis& basis, const GalaxyCamera& camera)
    {
        return Matrix44(basis.m_Orientation, camera.GetPosition().GetVectorToPrecise(basis.m_Position));
    }

    Matrix44 GalaxyCamera::ComputeWorldViewProjection(const GalaxyBasis& basis) const
    {
        return ComputeCameraRelativeTransform(basis, *this) * m_ViewProjection;
    }

    bool GalaxyCamera::IsInFront(const Vector3& vector) const
    {
        // Every projection asks this: the forward row is read in place.
        const float(&forward)[3] = m_Basis.m_Orientation.m_Elements[2];
        return Vector3::Dot(Vector3(forward[0], forward[1], forward[2]), vector) > 0.0f;
    }

    bool GalaxyCamera::IsBeyondNearPlane(const GalaxyPosition& position) const
    {
        return IsBeyondNearPlane(m_Basis.m_Position.GetVectorToPrecise(position));
    }

    bool GalaxyCamera::IsBeyondNearPlane(const Vector3& fromCamera) const
    {
        return Vector3::Dot(m_Basis.m_Orientation.GetRow(2), fromCamera) > m_NearPlane;
    }

    // Points between the camera and the near plane still project, with nz below 0: about -1 for a
    // point 5 ahead with a near plane of 10. Callers that must leave them out need
    // IsBeyondNearPlane as well.
    bool GalaxyCamera::ProjectToViewport(const Vector3& vector, Vector3& out) const
    {
        if (!IsInFront(vector))
        {
            return false;
        }
        const float(&m)[4][4] = m_ViewProjection.m_Elements;
        float clip[4];
        for (int i = 0; i < 4; ++i)
        {
            clip[i] = vector.x * m[0][i] + vector.y * m[1][i] + vector.z * m[2][i] + m[3][i];
        }
        // The projection is all zero until the first viewport with a height, which makes w 0 even
        // for a point in front.
        if (clip[3] == 0.0f)
        {
            return false;
        }
        const float nx = clip[0] / clip[3];
        const float ny = clip[1] / clip[3];
        const float nz = clip[2] / clip[3];
        // Maps -1..1 onto the viewport with y turned over: at x 100 and width 800, nx 0 lands on
        // 500; at y 0 and height 600, ny 0.5 lands on 150.
        out.x = float(m_Viewport.x) + (nx + 1.0f) * 0.5f * float(m_Viewport.width);
        out.y = float(m_Viewport.y) + (1.0f - ny) * 0.5f * float(m_Viewport.height);
        out.z = m_Viewport.minDepth + nz * (m_Viewport.maxDepth - m_Viewport.minDepth);
        return true;
    }

    bool GalaxyCamera::ProjectToScreen(const Vector3& vector, Point& outPoint, float* outDepth) const
    {
        Vector3 projected;
        if (!ProjectToViewport(vector, projected))
        {
            return false;
        }
        // Far-off points project beyond any int; keep them far off screen.
        // Floored in place (as Math::FloorToInt does): the camera pass
        // projects three points of every listed entity while the camera moves.
        constexpr float LIMIT = 1.0e9f;
        // Flooring turns -0.5 into -1, where a plain cast would put it on pixel 0. The limit also
        // keeps the difference of two results within int, at most 2000000000.
        Point point(int(std::floor(std::clamp(projected.x, -LIMIT, LIMIT))),
                    int(std::floor(std::clamp(projected.y, -LIMIT, LIMIT))));
        const Point center = GetScreenArea().GetCenter();
        // With the centre at (400, 300), (402, 298) becomes the centre and (403, 300) stays.
        if (std::abs(point.x - center.x) <= CENTER_SNAP_PIXELS && std::abs(point.y - center.y) <= CENTER_SNAP_PIXELS)
        {
            point = center;
        }
        outPoint = point;
        if (outDepth != nullptr)
        {
            *outDepth = projected.z;
        }
        return true;
    }

    bool GalaxyCamera::ProjectGalaxyPosition(const GalaxyPosition& position, Point& outPoint) const
    {
        return ProjectToScreen(m_Basis.m_Position.GetVectorToPrecise(position), outPoint, nullptr);
    }

    void GalaxyCamera::ProjectGalaxyPositionToFloat(const GalaxyPosition& position, float& outX, float& outY) const
    {
        Vector3 projected;
        if (!ProjectToViewport(m_Basis.m_Position.GetVectorToPrecise(position), projected))
        {
            outX = 0.0f;
            outY = 0.0f;
            return;
        }
        outX = projected.x;
        outY = projected.y;
    }

    bool GalaxyCamera::GetScreenHeightOfSphere(const GalaxyPosition& position, float radius, int& outPixels) const
    {
        const Vector3 center = m_Basis.m_Position.GetVectorToPrecise(position);
        // Offsetting along the camera's up axis leaves both ends at the centre's forward distance.
        // Both pass through the centre snap: with the screen centre at y 300, ends at 298 and 302
        // whose x is also within the snap give a height of 0.
        const Vector3 up = m_Basis.m_Orientation.GetRow(1) * radius;
        Point top;
        Point bottom;
        if (!ProjectToScreen(center + up, top, nullptr) || !ProjectToScreen(center - up, bottom, nullptr))
        {
            return false;
        }
        outPixels = std::abs(top.y - bottom.y);
        return true;
    }

    GalaxyPosition GalaxyCamera::GetPositionFromCamera(const Vector3& offset) const
    {
        GalaxyPosition position = m_Basis.m_Position + offset;
        position.Normalize();
        return position;
    }

    Vector3 GalaxyCamera::GetPickRayDirection(const Point& screenPoint) const
    {
        const Matrix33& axes = m_Basis.m_Orientation;
        const float xScale = m_Projection.m_Elements[0][0];
        const float yScale = m_Projection.m_Elements[1][1];
        if (m_Viewport.width == 0 || m_Viewport.height == 0 || xScale == 0.0f || yScale == 0.0f)
        {
            return axes.GetRow(2);
        }
        const float nx = (float(screenPoint.x - m_Viewport.x) / float(m_Viewport.width)) * 2.0f - 1.0f;
        const float ny = 1.0f - (float(screenPoint.y - m_Viewport.y) / float(m_Viewport.height)) * 2.0f;
        // Undoes the projection at forward distance 1: in a viewport 800 wide starting at 0, pixel
        // 600 gives nx 0.5, and with xScale 1.25 the ray goes 0.4 to the right for 1 forward.
        const Vector3 direction = axes.GetRow(0) * (nx / xScale) + axes.GetRow(1) * (ny / yScale) + axes.GetRow(2);
        return direction.GetNormalized();
    }

    // The count must be at least 1, as it multiplies the projection's scales. Unlike SetViewport
    // and SetProjection, this does not call m_Frustum.Update().
    void GalaxyCamera::SetTile(int column, int row, int count)
    {
        m_IsTiled = true;
        m_TileColumn = column;
        m_TileRow = row;
        m_TileCount = count;
        UpdateProjection();
    }

    void GalaxyCamera::ClearTile()
    {
        m_IsTiled = false;
        m_TileColumn = 0;
        m_TileRow = 0;
        m_TileCount = 0;
        UpdateProjection();
    }

    FixedString<260> GalaxyCamera::FindFreeHighResPath(const char16_t* folder)
    {
        // Only a path where nothing is counts as free: saving over a folder
        // of that name would fail. The counter is never reset, so a number
        // freed by a deletion is not taken again.
        FixedString<260> path;
        for (;;)
        {
            FixedString<64> fileName;
            // With 00000 and 00001 taken, a new camera returns 00002 and leaves the counter at 3.
            // The number is used up even when the shot is then not saved.
            String::Format(fileName, u"HighRes%05d.bmp", m_HighResCounter++);
            FileSystem::MakePath(path, folder, fileName.Get());
            FindData data;
            if (!Platform::GetFindData(path.Get(), data))
            {
                return path;
            }
        }
    }

    bool GalaxyCamera::TakeHighResScreenshot(D3D9* device, FixedString<260>& fileName)
    {
        if (device == nullptr || device->GetDevice() == nullptr)
        {
            return false;
        }
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::ScreenShot);
        fileName = FindFreeHighResPath(folder.Get());
        // The setting is tiles per side: 4 renders 16 frames, and 0 or less counts as 1.
        const int count = std::max(1, g_Settings.GetInt(Settings::Index::TiledScreenShotSize));
        for (int column = 0; column < count; ++column)
        {
            for (int row = 0; row < count; ++row)
            {
                SetTile(column, row, count);
                device->ForceRender();
            }
        }
        // The normal projection comes back before the save, so a failed save cannot leave the
        // camera on the last tile.
        ClearTile();
        // The device copies each tile's front buffer into the image and
        // saves it; it does nothing here.
        return DirectXVerify(device->GetDevice()->SaveBackBuffer(fileName.Get()));
    }
}
