#include "Game/Entity/Interfaces/IShield.h"

#include "Engine/Render/Mesh/DataMesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Game/Entity/Interfaces/IShieldDefinition.h"

namespace Kvar
{
    IShield::IShield(const IShieldDefinition* def, const char16_t* owner) : m_def(def)
    {
        if (m_def == nullptr || m_def->ShieldMeshName.IsEmpty())
        {
            return;
        }
        const Mesh::TextureOptions options{true, false, -1, -1, -1};
        // A name refused or not found is reported where that is known.
        m_pShieldMesh = DataMesh::Get(m_def->ShieldMeshName.Get(), options, owner, u"ShieldMeshName");
    }

    IShield::~IShield()
    {
        if (m_pShieldMesh != nullptr)
        {
            g_MeshSystem.ReleaseMesh(m_pShieldMesh);
        }
    }
}
