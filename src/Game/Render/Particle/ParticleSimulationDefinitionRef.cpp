/*
 * Stores a definition's name under the owner's label and turns it into a pointer on demand. The
 * pointer is only a cache: reading, renaming or a newer registry generation empties it, and
 * Resolve fills it again.
 */
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

#include "Engine/Archive/Archive.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionSystem.h"

namespace Kvar
{
    void ParticleSimulationDefinitionRef::Read(const char16_t* label, Archive& archive)
    {
        archive.ReadString(label, m_Name.GetData(), NAME_CAPACITY);
        m_pDefinition = nullptr;
    }

    void ParticleSimulationDefinitionRef::Write(const char16_t* label, Archive& archive)
    {
        archive.WriteString(label, m_Name.Get());
    }

    void ParticleSimulationDefinitionRef::SetName(const char16_t* name)
    {
        m_Name = name;
        m_pDefinition = nullptr;
    }

    ParticleSimulationDefinition* ParticleSimulationDefinitionRef::Resolve() const
    {
        const int generation = g_ParticleSimulationDefinitionSystem.GetGeneration();
        // Compared before the pointer is used, since after a shut-down it leads to a deleted
        // object. A fresh reference differs too: stamps start at -1, generations at 0.
        if (m_Stamp != generation)
        {
            m_pDefinition = nullptr;
        }
        if (m_pDefinition == nullptr && !m_Name.IsEmpty())
        {
            m_pDefinition = g_ParticleSimulationDefinitionSystem.FindOrLoad(m_Name.Get());
            m_Stamp = generation;
        }
        return m_pDefinition;
    }
}
