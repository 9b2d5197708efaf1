#pragma once
// One emitter group of a running simulation: the live particles one emitter
// of the definition created, oldest first, with the group's emission state.
// The simulation owns its groups and drives them; each is registered with
// the renderer (through the simulation's host) for its whole life, so a
// group never moves.

#include "Game/Render/Particle/Particle.h"

namespace Kvar
{
    class EmitterParticles;
    class ParticleEmitter;
    class ParticleSimulation;

    // The groups the renderer draws alike (one texture pair of one effect,
    // or the mesh groups), in registration order. The links live in the
    // groups themselves, so adding and removing take constant time and no
    // memory, whatever the number of simulations.
    class EmitterParticlesList
    {
    public:
        EmitterParticlesList() = default;
        EmitterParticlesList(const EmitterParticlesList&) = delete;
        EmitterParticlesList& operator=(const EmitterParticlesList&) = delete;

        // A group already in a list is reported and left where it is.
        void PushBack(EmitterParticles* group);
        // False, with nothing changed, for a group that is not in this list.
        bool Erase(EmitterParticles* group);
        bool Contains(const EmitterParticles* group) const;

        EmitterParticles* GetFirst() const { return m_pFirst; }
        // The group after this one in its list, NULL after the last.
        static EmitterParticles* GetNext(const EmitterParticles* group);
        int Size() const { return m_Size; }
        bool IsEmpty() const { return m_Size == 0; }

    private:
        EmitterParticles* m_pFirst = nullptr;
        EmitterParticles* m_pLast = nullptr;
        int m_Size = 0;
    };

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

        // The renderer's decision at registration, kept for the group's life.
        bool IsMeshGroup() const { return m_IsMeshGroup; }
        void SetMeshGroup(bool isMeshGroup) { m_IsMeshGroup = isMeshGroup; }
        // The renderer list the group is in; NULL while in none.
        const EmitterParticlesList* GetRenderList() const { return m_pRenderList; }

    private:
        friend class ParticleSimulation;
        friend class EmitterParticlesList;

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

        EmitterParticlesList* m_pRenderList = nullptr;
        EmitterParticles* m_pRenderPrevious = nullptr;
        EmitterParticles* m_pRenderNext = nullptr;
        bool m_IsMeshGroup = false;
    };
}
