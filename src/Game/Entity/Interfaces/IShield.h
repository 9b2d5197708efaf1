#pragma once
// What the shield flash asks of a shielded entity: its shield mesh and
// whether that mesh is ready to draw. The shield state itself (load, save,
// checksum) comes with the ship classes; until then there is no mesh.

namespace Kvar
{
    class Mesh;

    class IShield
    {
    public:
        virtual ~IShield() = default;
        // NULL for none.
        virtual Mesh* GetShieldMesh() const { return nullptr; }
        virtual bool IsShieldMeshReady() const { return false; }
    };
}
