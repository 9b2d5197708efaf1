/*
 * Passes each request straight through, the two loads to EntityMeshRenderer and the release to
 * DataMesh, and keeps no state, so a caller has to give back each mesh it was handed.
 */
#include "Game/Render/BackgroundMesh.h"

#include "Engine/Render/Mesh/DataMesh.h"
#include "Game/Render/EntityMeshRenderer.h"

namespace Kvar
{
    Mesh* BackgroundMesh::GetAsteroid(const char16_t* name, const char16_t* sourceFile, const char16_t* key)
    {
        return EntityMeshRenderer::LoadAsteroidMesh(name, sourceFile, key);
    }

    Mesh* BackgroundMesh::GetElevatorStation(const char16_t* name, const char16_t* sourceFile, const char16_t* key)
    {
        return EntityMeshRenderer::LoadElevatorStationMesh(name, sourceFile, key);
    }

    void BackgroundMesh::Release(Mesh*& mesh)
    {
        DataMesh::Release(mesh);
    }
}
