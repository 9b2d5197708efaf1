/*
 * Gives entities without a mesh their defaults: drawing one is reported as an error, and its
 * radius counts as zero.
 */
#include "Game/Entity/Interfaces/IMesh.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Render/Mesh/Mesh.h"

namespace Kvar
{
    void IMesh::RenderWithoutMesh(CameraID::Enum)
    {
        Verify(false);
    }

    float IMesh::GetMeshRadius() const
    {
        const Mesh* mesh = GetMesh();
        if (!Verify(mesh != NULL))
        {
            return 0.0f;
        }
        return mesh->GetData().GetBoundingRadius();
    }
}
