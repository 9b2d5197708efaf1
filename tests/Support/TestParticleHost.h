#pragma once
// The stand-in host of running particle simulations: a particle pool of a
// chosen capacity, the refused-particle count and the renderer's group
// registrations, all recorded (TestParticleController.h has the controller).
//
//     Kvar::Test::TestParticleHost host(100);
//     Kvar::Test::TestParticleController controller;
//     {
//         ParticleSimulation simulation(host, &controller, &definition);
//         simulation.Update(0.05f, isFinished);
//     }
//     // The host expects every particle back and every group gone.

#include "Engine/DataStructures/Pool.h"
#include "Game/Render/Particle/ParticleSimulationHost.h"

#include <vector>

namespace Kvar::Test
{
    class TestParticleHost : public ParticleSimulationHost
    {
    public:
        explicit TestParticleHost(int capacity = 6000);
        // Fails the test for a particle not handed back or a group still registered.
        ~TestParticleHost();
        TestParticleHost(const TestParticleHost&) = delete;
        TestParticleHost& operator=(const TestParticleHost&) = delete;

        int GetFreeParticleCount() const override;
        Particle* NewParticle() override;
        void DeleteParticle(Particle* particle) override;
        void CountRefusedParticles(int count) override;
        void AddEmitterParticles(EmitterParticles* group) override;
        void RemoveEmitterParticles(EmitterParticles* group) override;

        int GetLiveParticleCount() const { return m_LiveCount; }
        int GetRefusedParticleCount() const { return m_RefusedCount; }
        // How often NewParticle was called.
        int GetNewParticleCalls() const { return m_NewCalls; }
        const std::vector<EmitterParticles*>& GetGroups() const { return m_Groups; }

    private:
        int m_Capacity;
        Pool m_Pool;
        int m_LiveCount = 0;
        int m_RefusedCount = 0;
        int m_NewCalls = 0;
        std::vector<EmitterParticles*> m_Groups;
    };
}
