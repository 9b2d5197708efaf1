#pragma once
// How the background layers take and give back their meshes (asteroids,
// elevator stations): by name inside the data folders, through the mesh
// renderer's loaders, with the file and key the name came from for the reports.

#include "Engine/Render/Mesh/Mesh.h"

namespace Kvar
{
    namespace BackgroundMesh
    {
        // One reference more; NULL for an empty or refused name or a missing mesh.
        Mesh* GetAsteroid(const char16_t* name, const char16_t* sourceFile, const char16_t* key);
        Mesh* GetElevatorStation(const char16_t* name, const char16_t* sourceFile, const char16_t* key);
        // Gives the reference back and empties the holder; nothing for NULL.
        void Release(Mesh*& mesh);
    }
}
