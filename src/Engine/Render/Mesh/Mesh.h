#pragma once
// A mesh as the rest of the system holds it: its file's data (Mesh::Data),
// the texture options of its first request and a reference count. Meshes
// are made, shared and destroyed only by the MeshSystem; callers get them
// with MeshSystem::GetMesh and hand them back with MeshSystem::ReleaseMesh.

#include "Engine/Render/Mesh/MeshData.h"

namespace Kvar
{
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

    private:
        friend class MeshSystem;

        TextureOptions m_Options;
        Data m_Data;
        int m_RefCount = 0;
        bool m_IsMock = false;
    };
}
