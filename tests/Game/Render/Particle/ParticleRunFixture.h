#pragma once
// Running particle simulations in tests: a definition built in code, a
// stand-in host and controller, and a simulation stepped by hand. The core's
// second random stream is seeded by each run, so draws are repeatable.

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Render/Particle/EmitterParticles.h"
#include "Game/Render/Particle/Particle.h"
#include "Game/Render/Particle/ParticleAffectorKinds.h"
#include "Game/Render/Particle/ParticleEmitterKinds.h"
#include "Game/Render/Particle/ParticleSimulation.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Support/TestParticleController.h"
#include "Support/TestParticleHost.h"

#include <memory>
#include <vector>

namespace Kvar::Test::ParticleRun
{
    template <class Kind>
    Kind* AddEmitter(ParticleSimulationDefinition& definition)
    {
        return static_cast<Kind*>(definition.CreateEmitter(Kind::KIND_VALUE));
    }

    template <class Kind>
    Kind* AddAffector(ParticleSimulationDefinition& definition)
    {
        return static_cast<Kind*>(definition.CreateAffector(Kind::KIND_VALUE));
    }

    // A point emitter that creates still particles at the frame's origin:
    // no spread, no speed, long lives.
    inline ParticleEmitter_Point* AddStillPoint(ParticleSimulationDefinition& definition, float rate)
    {
        ParticleEmitter_Point* emitter = AddEmitter<ParticleEmitter_Point>(definition);
        emitter->m_EmitRate = rate;
        emitter->m_AngleVariance = 0.0f;
        emitter->m_ParticleLifeTime = 100.0f;
        return emitter;
    }

    // A simulation of the definition on its own host and controller.
    class ParticleRunner
    {
    public:
        explicit ParticleRunner(ParticleSimulationDefinition& definition, int poolCapacity = 6000, int seed = 11)
            : host(poolCapacity)
        {
            g_Core.GetRandomStream().Seed(seed);
            simulation = std::make_unique<ParticleSimulation>(host, &controller, &definition);
        }

        ~ParticleRunner() { simulation.reset(); }

        // One step; true when the simulation says it is finished.
        bool Step(float dt)
        {
            bool isFinished = false;
            simulation->Update(dt, isFinished);
            return isFinished;
        }

        EmitterParticles& Group(int index) { return *simulation->GetGroup(index); }

        std::vector<Particle*> Particles(int group = 0)
        {
            std::vector<Particle*> particles;
            for (Particle* particle : Group(group).GetParticles())
            {
                particles.push_back(particle);
            }
            return particles;
        }

        TestParticleHost host;
        TestParticleController controller;
        std::unique_ptr<ParticleSimulation> simulation;
    };
}
