#pragma once
// The mesh drawn as a unit's shield bubble, named by its shield definition
// and held for the life of the part. The name is looked up only inside the
// data folders.

namespace Kvar
{
    class IShieldDefinition;
    class Mesh;

    class IShield
    {
    public:
        IShield(const IShieldDefinition* def, const char16_t* owner);
        virtual ~IShield();
        IShield(const IShield&) = delete;
        IShield& operator=(const IShield&) = delete;

        // NULL without a name or when none loads.
        Mesh* GetShieldMesh() const { return m_pShieldMesh; }

    private:
        const IShieldDefinition* m_def;
        Mesh* m_pShieldMesh = nullptr;
    };
}
