#pragma once
// An entity's mesh in the galaxy view: which of the view's mesh lists it
// goes in, the mesh it has now, and per camera the mesh to draw and whether
// it is visible. An entity with no mesh is drawn without one
// (RenderWithoutMesh), which only the planets do.

#include "Game/Render/CameraID.h"

namespace Kvar
{
    class Mesh;

    class IMesh
    {
    public:
        virtual ~IMesh() = default;

        // The view's mesh list, 0 to 4.
        virtual int GetMeshCategory() const = 0;
        // The current mesh, or NULL.
        virtual Mesh* GetMesh() const = 0;
        // Brings the mesh state up to date; the mesh to draw for the camera,
        // or NULL when none is drawn.
        virtual Mesh* UpdateMeshState(CameraID::Enum cameraID) = 0;
        // Called instead of drawing when GetMesh gives NULL; only an entity
        // that can be drawn without a mesh supplies it.
        virtual void RenderWithoutMesh(CameraID::Enum cameraID);
        virtual bool IsMeshVisible(CameraID::Enum cameraID) const = 0;
        virtual void ResetMesh() {}
        // The bounding radius of GetMesh (reported without one: 0).
        virtual float GetMeshRadius() const;

        bool HasMesh() const { return GetMesh() != nullptr; }
    };
}
