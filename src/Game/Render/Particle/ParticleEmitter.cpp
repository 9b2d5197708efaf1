#include "Game/Render/Particle/ParticleEmitter.h"

#include "Game/Render/Particle/ParticleSimulationDefinition.h"

namespace Kvar
{
    ParticleEmitter::ParticleEmitter(ParticleEmitterType::Enum kind, ParticleSimulationDefinition* owner)
        : m_Kind(kind), m_pDefinition(owner), m_AnchorRect(Billboard::GetAnchorRect(BillboardAnchor::Center))
    {
        // Naming a new emitter renames nothing: no affector could name it yet
        // by the empty name it had before.
        const char16_t* kindName = ParticleEmitterType::ToName(kind);
        if (kindName != nullptr)
        {
            m_Name = kindName;
        }
    }

    void ParticleEmitter::SetName(const char16_t* name)
    {
        if (!Verify(name != NULL) || m_Name == name)
        {
            return;
        }
        const Name oldName = m_Name;
        m_Name = name;
        if (m_pDefinition != nullptr)
        {
            m_pDefinition->RenameAttachedEmitter(oldName.Get(), m_Name.Get());
        }
    }

    void ParticleEmitter::SetBillboardAnchor(int anchor)
    {
        m_BillboardAnchor = anchor;
        m_AnchorRect = Billboard::GetAnchorRect(anchor);
    }
}
