/*
 * Times the running and waiting phases of one emitter group, and links groups into lists that are
 * threaded through the groups themselves. A group has a single set of links and one pointer to its
 * list, so it can be in one list at a time. Membership is read from that pointer without walking
 * the list, so it must change together with the links.
 */
#include "Game/Render/Particle/EmitterParticles.h"

#include "Engine/Debug/Verify.h"
#include "Game/Render/Particle/ParticleEmitter.h"

namespace Kvar
{
    EmitterParticles::EmitterParticles(ParticleEmitter* emitter, ParticleSimulation* simulation)
        : m_pEmitter(emitter), m_pSimulation(simulation)
    {
    }

    void EmitterParticles::UpdateEmitIntervals(float dt)
    {
        if (!m_pEmitter->m_HasEmitIntervals)
        {
            return;
        }
        m_IntervalTimer += dt;
        if (m_IsRunning && m_IntervalTimer > m_pEmitter->m_EmitIntervalRunDuration)
        {
            m_IsRunning = false;
            m_IntervalTimer = 0.0f;
        }
        // This test sees the timer just restarted above, so with a wait length of 0 or more a
        // group that stops in this call waits at least until the next one. Time past a switch is
        // dropped: a run length of 2, a timer at 1.9 and a dt of 0.3 reach 2.2, and the wait
        // starts from 0, not 0.2.
        if (!m_IsRunning && m_IntervalTimer > m_pEmitter->m_EmitIntervalWaitDuration)
        {
            m_IsRunning = true;
            m_IntervalTimer = 0.0f;
        }
    }

    void EmitterParticlesList::PushBack(EmitterParticles* group)
    {
        if (!Verify(group != NULL) || !Verify(group->m_pRenderList == NULL))
        {
            return;
        }
        group->m_pRenderList = this;
        group->m_pRenderPrevious = m_pLast;
        group->m_pRenderNext = nullptr;
        if (m_pLast != nullptr)
        {
            m_pLast->m_pRenderNext = group;
        }
        else
        {
            m_pFirst = group;
        }
        m_pLast = group;
        ++m_Size;
    }

    bool EmitterParticlesList::Erase(EmitterParticles* group)
    {
        // Also turns away NULL and a group linked into another list, whose neighbours and ends
        // must not be touched from here.
        if (!Contains(group))
        {
            return false;
        }
        (group->m_pRenderPrevious != nullptr ? group->m_pRenderPrevious->m_pRenderNext : m_pFirst) =
            group->m_pRenderNext;
        (group->m_pRenderNext != nullptr ? group->m_pRenderNext->m_pRenderPrevious : m_pLast) =
            group->m_pRenderPrevious;
        // Clearing the list pointer is what lets PushBack take the group again.
        group->m_pRenderList = nullptr;
        group->m_pRenderPrevious = nullptr;
        group->m_pRenderNext = nullptr;
        --m_Size;
        return true;
    }

    bool EmitterParticlesList::Contains(const EmitterParticles* group) const
    {
        return group != nullptr && group->m_pRenderList == this;
    }

    EmitterParticles* EmitterParticlesList::GetNext(const EmitterParticles* group)
    {
        return group != nullptr ? group->m_pRenderNext : nullptr;
    }
}
