#include "Game/Render/Particle/ParticleAffector.h"

#include "Game/Render/Particle/ParticleSimulationDefinition.h"

namespace Kvar
{
    ParticleAffector::ParticleAffector(ParticleAffectorType::Enum kind, ParticleSimulationDefinition* owner)
        : m_Kind(kind), m_pDefinition(owner)
    {
        for (bool& isAttached : m_IsAttachedToEmitter)
        {
            isAttached = false;
        }
    }

    int ParticleAffector::FindAttachedEmitterName(const char16_t* name) const
    {
        for (int i = 0; i < m_AttachedEmitterNames.Size(); ++i)
        {
            if (m_AttachedEmitterNames[i] == name)
            {
                return i;
            }
        }
        return -1;
    }

    void ParticleAffector::AddAttachedEmitterName(const char16_t* name)
    {
        if (!Verify(name != NULL))
        {
            return;
        }
        m_AttachedEmitterNames.Add(Name(name));
        ResolveAgainstOwner();
    }

    void ParticleAffector::RemoveAttachedEmitterName(int index)
    {
        if (index < 0 || index >= m_AttachedEmitterNames.Size())
        {
            return;
        }
        m_AttachedEmitterNames.RemoveAt(m_AttachedEmitterNames.Begin() + index);
        ResolveAgainstOwner();
    }

    bool ParticleAffector::RenameAttachedEmitterName(const char16_t* oldName, const char16_t* newName)
    {
        const int index = FindAttachedEmitterName(oldName);
        if (index < 0)
        {
            return false;
        }
        m_AttachedEmitterNames[index] = newName;
        return true;
    }

    void ParticleAffector::ResolveAttachedEmitters(const ParticleEmitterVector& emitters)
    {
        for (int i = 0; i < MAX_PARTICLE_EMITTERS; ++i)
        {
            m_IsAttachedToEmitter[i] =
                i < emitters.Size() && FindAttachedEmitterName(emitters[i]->GetName().Get()) >= 0;
        }
    }

    void ParticleAffector::AttachAllEmitters(const ParticleEmitterVector& emitters)
    {
        for (int i = 0; i < emitters.Size(); ++i)
        {
            m_IsAttachedToEmitter[i] = true;
        }
    }

    bool ParticleAffector::IsAttachedToEmitter(int index) const
    {
        return index >= 0 && index < MAX_PARTICLE_EMITTERS && m_IsAttachedToEmitter[index];
    }

    void ParticleAffector::ResolveAgainstOwner()
    {
        if (VerifyText(m_pDefinition != nullptr, u"m_def != NULL"))
        {
            ResolveAttachedEmitters(m_pDefinition->GetEmitters());
        }
    }
}
