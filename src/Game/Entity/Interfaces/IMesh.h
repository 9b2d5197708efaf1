#pragma once
// Whether an entity's mesh is present; the meshes themselves come with the
// entity types. Without one, nothing is drawn.

namespace Kvar
{
    class IMesh
    {
    public:
        virtual ~IMesh() = default;
        virtual bool HasMesh() const { return false; }
    };
}
