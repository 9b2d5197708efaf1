#pragma once
// One emitter group of a running simulation: the live particles one emitter
// of the definition created, oldest first, with the group's emission state.
// The simulation owns its groups and drives them; each is registered with
// the renderer (through the simulation's host) for its whole life, so a
// group never moves.

#include "Game/Render/Particle/Particle.h"

namespace Kvar
{
    class ParticleEmitter;
    class ParticleSimulation;

    class EmitterParticles
    {
    public:
        EmitterParticles(ParticleEmitter* emitter, ParticleSimulation* simulation);
        EmitterParticles(const EmitterParticles&) = delete;
        EmitterParticles& operator=(const EmitterParticles&) = delete;

        // With "hasEmitIntervals", alternates between running (first) and
        // waiting: each switch comes once the timer exceeds the running or
        // waiting length, and restarts the timer.
        void UpdateEmitIntervals(float dt);

        ParticleEmitter* GetEmitter() const { return m_pEmitter; }
        ParticleSimulation* GetSimulation() const { return m_pSimulation; }
        ParticleList& GetParticles() { return m_Particles; }
        const ParticleList& GetParticles() const { return m_Particles; }
        int GetEmittedCount() const { return m_EmittedCount; }
        bool IsRunning() const { return m_IsRunning; }

    private:
        friend class ParticleSimulation;

        ParticleEmitter* m_pEmitter;
        ParticleSimulation* m_pSimulation;
        // Particles created so far.
        int m_EmittedCount = 0;
        ParticleList m_Particles;
        bool m_IsRunning = true;
        float m_IntervalTimer = 0.0f;
        // The texture animation frame given to the last new particle.
        int m_LastSpawnFrame = 0;
        // Accumulates frames per second x dt; each whole frame moves every
        // particle on by one.
        float m_FrameTimer = 0.0f;
    };
}
