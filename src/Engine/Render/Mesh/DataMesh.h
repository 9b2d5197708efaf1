#pragma once
// Meshes named by data files and saved games (a shield mesh, a debris piece,
// a level mesh) are looked up only as names inside the data folders: the
// folders of a name are dropped, and an absolute name or one with ".." is
// refused with a report naming where it came from. Such a name never leads
// the mesh search elsewhere.

#include "Engine/Render/Mesh/Mesh.h"

namespace Kvar
{
    namespace DataMesh
    {
        // The mesh with one more reference (the caller releases it through
        // g_MeshSystem); NULL for an empty or refused name and for one no
        // mesh file has (the mesh system reports that).
        Mesh* Get(const char16_t* name, const Mesh::TextureOptions& options, const char16_t* sourceFile,
                  const char16_t* key);
        // Gives the reference back and empties the holder; nothing for NULL.
        void Release(Mesh*& mesh);
    }
}
