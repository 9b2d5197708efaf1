#pragma once
// The mesh drawn as a unit's shield bubble, named by its shield definition
// and held for the life of the part. The name is looked up only inside the
// data folders. The shield flash asks for the mesh and whether it is ready.

namespace Kvar
{
    class IShieldDefinition;
    class Mesh;

    class IShield
    {
    public:
        // A part without a definition has no mesh.
        IShield() : IShield(nullptr, nullptr) {}
        IShield(const IShieldDefinition* def, const char16_t* owner);
        virtual ~IShield();
        IShield(const IShield&) = delete;
        IShield& operator=(const IShield&) = delete;

        // NULL without a name or when none loads.
        virtual Mesh* GetShieldMesh() const { return m_pShieldMesh; }
        virtual bool IsShieldMeshReady() const { return m_pShieldMesh != nullptr; }

    private:
        const IShieldDefinition* m_def;
        Mesh* m_pShieldMesh = nullptr;
    };
}
