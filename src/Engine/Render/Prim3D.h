#pragma once
// Prim3D (g_Prim3D): the batcher for world-space geometry that is not a
// mesh file: lines, triangles and textured quads (the billboards of
// particles, beams and icons), and three unit meshes (sphere, cylinder,
// box) for debug and effect drawing.
//
// A batch (Start .. Stop) has one primitive kind and one pipeline effect.
// Lines and triangles are written to the device buffer as they come; quads
// are cached, up to 999, and written as one indexed triangle list, which is
// drawn when the cache is full (reported once), the textures change, the
// buffers run out of room or the batch stops. The cache always fits the
// buffers after a draw.
//
// Prim3D is enabled while its device objects exist (from device reset to
// device lost); otherwise every drawing operation does nothing, so the
// tool draws nothing and reports nothing.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/DirectX/D3D9DeviceChangeCallback.h"
#include "Engine/DirectX/DynamicIndexBuffer.h"
#include "Engine/DirectX/DynamicVertexBuffer.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/TextureQuad.h"

#include <cstdint>

namespace Kvar
{
    class DeviceMesh;
    class PipelineEffect;
    class Texture;

    struct Primative
    {
        enum Enum
        {
            NONE = 0,
            LINE = 1,          // line list
            TRIANGLE_LIST = 2, // indexed triangle list: the quads
            POINT = 3,         // point list
        };
    };

    namespace Prim3DConst
    {
        constexpr uint32_t N_SPHERE_SLICES = 16;
        constexpr uint32_t N_SPHERE_STACKS = 16;
        constexpr uint32_t N_CYLINDER_SLICES = 16;
        constexpr uint32_t N_CYLINDER_STACKS = 1;
    }

    // One cached quad; corners in the billboard order top-left, top-right,
    // bottom-right, bottom-left.
    struct Prim3DQuad
    {
        Vector3 corners[4];
        Color topColor;    // corners 0 and 1
        Color bottomColor; // corners 2 and 3
        TextureQuad::Corner texCoords[4];
    };

    // A world vertex; the second texture coordinate pair is not written.
    struct Prim3DVertex
    {
        static constexpr uint32_t FORMAT = VertexFormat::XYZ | VertexFormat::DIFFUSE | VertexFormat::TEX2;

        float x;
        float y;
        float z;
        uint32_t diffuse;
        float u;
        float v;
        float unused[2];
    };
    static_assert(sizeof(Prim3DVertex) == 32);

    class Prim3D : public D3D9DeviceChangeCallback
    {
    public:
        static constexpr int MAX_QUADS = 999;
        static constexpr int MAX_VERTICES = 4000;
        static constexpr int MAX_INDICES = 6000;
        static_assert(4 * MAX_QUADS <= MAX_VERTICES && 6 * MAX_QUADS <= MAX_INDICES);

        constexpr Prim3D()
            : m_VertexBuffer(MAX_VERTICES), m_IndexBuffer(MAX_INDICES)
        {
        }
        virtual ~Prim3D();
        Prim3D(const Prim3D&) = delete;
        Prim3D& operator=(const Prim3D&) = delete;

        // Begins the effect with the renderer's world-view-projection and
        // the texture. An id that names no effect draws nothing.
        void Start(Primative::Enum kind, int pipelineEffectId, Texture* texture);
        void Stop();
        // Ends the batch so far and sets the effect's two textures.
        void SetTextures(Texture* texture, Texture* secondTexture);
        // A quad batch with "Beam_Additive.fx".
        void StartQuads(Texture* texture);

        // Only in a line batch.
        void AddLine(const Vector3& from, const Vector3& to, const Color& fromColor, const Color& toColor);
        void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color);
        void AddQuad(const Vector3 corners[4], const Color& topColor, const Color& bottomColor,
                     const TextureQuad& texCoords);
        // Three lines from the origin along the orientation's rows.
        void DrawAxes(const Vector3& origin, const Matrix33& orientation, const Color& color0, const Color& color1,
                      const Color& color2, float length);

        // With "Prim3D_Mesh.fx": the orientation (no translation) and the
        // mesh colour, then the mesh's first subset in each pass.
        void DrawMesh(DeviceMesh* mesh, const Matrix33& orientation);
        void DrawMeshUnrotated(DeviceMesh* mesh);
        DeviceMesh* GetSphereMesh() const { return m_pSphereMesh; }
        DeviceMesh* GetCylinderMesh() const { return m_pCylinderMesh; }
        DeviceMesh* GetBoxMesh() const { return m_pBoxMesh; }

        // The values the renderer gives the effects.
        void SetWorldViewProjection(const Matrix44& matrix) { m_WorldViewProjection = matrix; }
        void SetBeamTransform(const Matrix44& matrix) { m_BeamTransform = matrix; }
        void SetMeshColor(const Color& color) { m_MeshColor = color; }

        bool IsEnabled() const { return m_IsEnabled; }
        Primative::Enum GetCurrentPrimativeType() const { return m_CurrentPrimativeType; }
        int GetQuadCount() const { return m_Quads.Size(); }

        void OnDeviceCreated() override;
        void OnDeviceDestroyed() override;
        void OnDeviceReset() override;
        void OnDeviceLost() override;

    private:
        void MakeRoom(int numVertices, int numIndices);
        void FlushQuads();
        void Draw();

        bool m_IsEnabled = false;
        Primative::Enum m_CurrentPrimativeType = Primative::NONE;
        PipelineEffect* m_pCurrentPrimativePipelineEffect = nullptr;
        DeviceMesh* m_pSphereMesh = nullptr;
        DeviceMesh* m_pCylinderMesh = nullptr;
        DeviceMesh* m_pBoxMesh = nullptr;
        DynamicVertexBuffer<Prim3DVertex> m_VertexBuffer;
        DynamicIndexBuffer<uint16_t> m_IndexBuffer;
        FixedVector<Prim3DQuad, MAX_QUADS> m_Quads;
        Matrix44 m_WorldViewProjection;
        Matrix44 m_BeamTransform;
        Color m_MeshColor{1.0f, 1.0f, 1.0f, 1.0f};
        // The full-cache warning is given once in a run.
        bool m_HasReportedFullCache = false;
    };

    extern Prim3D g_Prim3D;
}
