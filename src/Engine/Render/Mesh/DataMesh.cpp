/*
 * Lets a mesh name from data reach the mesh system only after cleaning. Each mesh Get returns
 * should be matched by one Release.
 */
#include "Engine/Render/Mesh/DataMesh.h"

#include "Engine/File/DataFileName.h"
#include "Engine/Render/Mesh/MeshSystem.h"

namespace Kvar
{
    Mesh* DataMesh::Get(const char16_t* name, const Mesh::TextureOptions& options, const char16_t* sourceFile,
                        const char16_t* key)
    {
        FixedString<260> cleaned;
        // Emptiness is tested after cleaning too, since dropping folders can leave nothing.
        if (name == nullptr || !DataFileName::Clean(name, cleaned, sourceFile, key) || cleaned.IsEmpty())
        {
            return nullptr;
        }
        return g_MeshSystem.GetMesh(cleaned.Get(), options);
    }

    void DataMesh::Release(Mesh*& mesh)
    {
        if (mesh != nullptr)
        {
            g_MeshSystem.ReleaseMesh(mesh);
            mesh = nullptr;
        }
    }
}
