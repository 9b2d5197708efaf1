/*
 * Loads the shield mesh through EntityMeshRenderer when the part is made and hands it back to the
 * mesh system when the part goes, so a part holds at most one mesh reference and cannot be copied.
 */
#include "Game/Entity/Interfaces/IShield.h"

#include "Engine/Render/Mesh/DataMesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Game/Entity/Interfaces/IShieldDefinition.h"
#include "Game/Render/EntityMeshRenderer.h"

namespace Kvar
{
    IShield::IShield(const IShieldDefinition* def, const char16_t* owner) : m_def(def)
    {
        if (m_def == nullptr || m_def->ShieldMeshName.IsEmpty())
        {
            return;
        }
        // A name refused or not found is reported where that is known.
        m_pShieldMesh = EntityMeshRenderer::LoadShieldMesh(m_def->ShieldMeshName.Get(), owner, u"ShieldMeshName");
    }

    IShield::~IShield()
    {
        if (m_pShieldMesh != nullptr)
        {
            g_MeshSystem.ReleaseMesh(m_pShieldMesh);
        }
    }
}
