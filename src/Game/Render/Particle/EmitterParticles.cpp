#include "Game/Render/Particle/EmitterParticles.h"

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
        if (!m_IsRunning && m_IntervalTimer > m_pEmitter->m_EmitIntervalWaitDuration)
        {
            m_IsRunning = true;
            m_IntervalTimer = 0.0f;
        }
    }
}
