#pragma once
// A mesh as the rest of the system holds it: its file's data (Mesh::Data),
// the texture options of its first request and a reference count. Meshes
// are made, shared and destroyed only by the MeshSystem; callers get them
// with MeshSystem::GetMesh and hand them back with MeshSystem::ReleaseMesh.
//
// Render data (CreateRenderData .. ReleaseRenderData) is the device mesh
// made from the data, its attribute table (one run of faces per material)
// and one texture use per material and texture kind. It exists only with a
// graphics device: without one a mesh takes no textures and draws nothing.
// Triangles with a vertex index out of range are left out of it, and a
// mesh with more vertices than 16-bit indices address gets none (reported
// once for the mesh).
//
// Mesh render data (Mesh::CreateRenderData) exists only with a device: the
// device mesh (triangles with a vertex index out of range left out, no data at
// all for more vertices than 16-bit indices address), its attribute table and
// one texture use per material and kind, all given back by ReleaseRenderData
// (device destroyed, MeshSystem::Shutdown). The mesh system joins the device
// callbacks through RegisterDeviceCallback.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Mesh/MeshData.h"

namespace Kvar
{
    class DeviceMesh;
    class FileTexture;
    class PipelineEffect;
    struct DeviceAttributeRange;

    class Mesh
    {
    public:
        using Vertex = MeshVertex;
        using ArchivableVertex = MeshArchivableVertex;
        using Triangle = MeshTriangle;
        using ArchivableTriangle = MeshArchivableTriangle;
        using Point = MeshPoint;
        using Material = MeshMaterial;
        using Data = MeshData;

        // How the mesh's textures are fetched once it renders; a mesh keeps
        // the options of its first request.
        struct TextureOptions
        {
            bool m_TextureFlag = false;
            bool m_SecondFlag = false;
            // Setting ids of the texture qualities; -1 for none.
            int m_DiffuseQualitySetting = -1;
            int m_SelfIlluminationQualitySetting = -1;
            int m_NormalQualitySetting = -1;
        };

        explicit Mesh(const TextureOptions& options) : m_Options(options) {}
        // Expects every reference handed back.
        ~Mesh();
        Mesh(const Mesh&) = delete;
        Mesh& operator=(const Mesh&) = delete;

        Data& GetData() { return m_Data; }
        const Data& GetData() const { return m_Data; }
        const TextureOptions& GetTextureOptions() const { return m_Options; }
        int GetRefCount() const { return m_RefCount; }
        bool IsMock() const { return m_IsMock; }

        // See MeshData::GetPoint.
        const Point& GetPoint(int index) const { return m_Data.GetPoint(index); }

        using TexturePtrVector = DynamicVector<const FileTexture*, 0>;
        // The most vertices 16-bit indices address.
        static constexpr int MAX_RENDER_VERTEX_COUNT = 65536;

        bool HasInfoForRendering() const { return m_pD3DXMesh != nullptr; }
        void CreateRenderData();
        void ReleaseRenderData();
        // Each run of the attribute table: the material's textures, colours
        // and glossiness set on the effect (when given) and committed, then
        // the run drawn. Makes the render data first when there is none.
        void Render(PipelineEffect* pPipelineEffect);
        // Debug drawing into a line batch of the 3-D batcher: each point's
        // axes at the scale; one triangle's outline.
        void DrawPoints(float scale) const;
        void DrawTriangle(int triangleIndex, const Color& color) const;

        const TexturePtrVector& GetDiffuseTextures() const { return m_DiffuseTexturePtrs; }
        const TexturePtrVector& GetSelfIlluminationTextures() const { return m_SelfIlluminationTexturePtrs; }
        const TexturePtrVector& GetNormalTextures() const { return m_NormalTexturePtrs; }
        const TexturePtrVector& GetDisplacementTextures() const { return m_DisplacementTexturePtrs; }
        const TexturePtrVector& GetTeamColorTextures() const { return m_TeamColorTexturePtrs; }
        unsigned int GetAttributeTableSize() const { return m_AttributeTableSize; }
        const DeviceAttributeRange* GetAttributeTable() const { return m_pAttributeTable; }

    private:
        friend class MeshSystem;

        // False, with nothing made, when the device mesh cannot be built.
        bool CreateDeviceMesh();
        void TakeTextures();
        void ReleaseDeviceMesh();

        TextureOptions m_Options;
        Data m_Data;
        int m_RefCount = 0;
        TexturePtrVector m_DiffuseTexturePtrs;
        TexturePtrVector m_SelfIlluminationTexturePtrs;
        TexturePtrVector m_NormalTexturePtrs;
        TexturePtrVector m_DisplacementTexturePtrs;
        TexturePtrVector m_TeamColorTexturePtrs;
        DeviceMesh* m_pD3DXMesh = nullptr;
        void* m_pSHPRTBuffer = nullptr;
        DeviceAttributeRange* m_pAttributeTable = nullptr;
        unsigned int m_AttributeTableSize = 0;
        bool m_IsMock = false;
        // Reported once: too many vertices for render data.
        bool m_HasReportedTooManyVertices = false;
    };
}
