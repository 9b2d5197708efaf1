/*
 * Keeps what all affector kinds share: the link from attached emitter names to per-emitter flags,
 * the time window, the age thresholds and copying. Names are the stored truth and the flags a
 * cache indexed by the emitter's position in the definition, so a change to the names or to the
 * emitter order needs a new resolve before the flags are read.
 */
#include "Game/Render/Particle/ParticleAffector.h"

#include "Game/Render/Particle/ParticleSimulationDefinition.h"

namespace Kvar
{
    ParticleAffector::ParticleAffector(ParticleAffectorType::Enum kind, ParticleSimulationDefinition* owner)
        : m_Kind(kind), m_pDefinition(owner)
    {
        // With every flag false, a new affector acts on no emitter until its names are resolved or
        // AttachAllEmitters is called.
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
        // Only the first match changes, so a name listed twice keeps its second entry.
        m_AttachedEmitterNames[index] = newName;
        return true;
    }

    void ParticleAffector::ResolveAttachedEmitters(const ParticleEmitterVector& emitters)
    {
        // Runs over every flag, not just the emitters present, so flags past the end of the list
        // are cleared. The size test comes first because it guards the access to emitters[i].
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

    void ParticleAffector::CopyFrom(const ParticleAffector& other)
    {
        // The kinds must match because CopyKindFrom reads the other affector as one of its own
        // kind. The owner and the record of a reported setting are not copied, so the copy can
        // still make its own report.
        if (&other == this || !Verify(other.GetKind() == m_Kind))
        {
            return;
        }
        m_Name = other.m_Name;
        m_Enabled = other.m_Enabled;
        m_StartTime = other.m_StartTime;
        m_HasInfiniteLifeTime = other.m_HasInfiniteLifeTime;
        m_TotalLifeTime = other.m_TotalLifeTime;
        m_UseYoungParticleAffectThreshold = other.m_UseYoungParticleAffectThreshold;
        m_YoungParticleAffectThreshold = other.m_YoungParticleAffectThreshold;
        m_UseOldParticleAffectThreshold = other.m_UseOldParticleAffectThreshold;
        m_OldParticleAffectThreshold = other.m_OldParticleAffectThreshold;
        m_AffectAttachedParticles = other.m_AffectAttachedParticles;
        m_AttachedEmitterNames = other.m_AttachedEmitterNames;
        m_IsAttachedToEmitter = other.m_IsAttachedToEmitter;
        CopyKindFrom(other);
    }

    bool ParticleAffector::IsParticleAffected(const Particle& particle) const
    {
        // Both thresholds together leave a band of ages: a young threshold of 3 and an old one of
        // 1 let through ages between 1 and 3, with both ends excluded.
        return (!m_UseYoungParticleAffectThreshold || particle.m_Age < m_YoungParticleAffectThreshold) &&
               (!m_UseOldParticleAffectThreshold || particle.m_Age > m_OldParticleAffectThreshold);
    }

    bool ParticleAffector::IsActiveAt(float time) const
    {
        // A start of 1 and a life of 2 are active from 1 up to, but not at, 3. A finite life of 0
        // is never active.
        return m_Enabled && m_StartTime <= time && (m_HasInfiniteLifeTime || time < m_StartTime + m_TotalLifeTime);
    }

    bool ParticleAffector::CheckSettingOnce(bool isValid, const char16_t* text)
    {
        if (!isValid && !m_HasReportedSetting)
        {
            // One flag serves all the settings of the affector, so after the first report later
            // failures stay silent, yet still return false.
            m_HasReportedSetting = true;
            VerifyText(false, text);
        }
        return isValid;
    }

    void ParticleAffector::ResolveAgainstOwner()
    {
        if (VerifyText(m_pDefinition != nullptr, u"m_def != NULL"))
        {
            ResolveAttachedEmitters(m_pDefinition->GetEmitters());
        }
    }
}
