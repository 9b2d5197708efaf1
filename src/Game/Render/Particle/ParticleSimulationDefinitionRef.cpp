#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

#include "Engine/Archive/Archive.h"

namespace Kvar
{
    void ParticleSimulationDefinitionRef::Read(const char16_t* label, Archive& archive)
    {
        archive.ReadString(label, m_Name.GetData(), NAME_CAPACITY);
    }

    void ParticleSimulationDefinitionRef::Write(const char16_t* label, Archive& archive)
    {
        archive.WriteString(label, m_Name.Get());
    }
}
