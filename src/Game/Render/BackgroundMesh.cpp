#include "Game/Render/BackgroundMesh.h"

#include "Engine/Render/Mesh/DataMesh.h"

namespace Kvar
{
    // Neutral until V3: the meshes come straight from the data mesh look-up, without the renderer's loading functions.
    Mesh* BackgroundMesh::Get(const char16_t* name, const Mesh::TextureOptions& options, const char16_t* sourceFile,
                              const char16_t* key)
    {
        return DataMesh::Get(name, options, sourceFile, key);
    }

    void BackgroundMesh::Release(Mesh*& mesh)
    {
        DataMesh::Release(mesh);
    }
}
