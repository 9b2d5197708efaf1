/*
 * Hands particle simulations to effects from definitions registered by name. CreateSimulation
 * looks the name up, refuses when the pool is full, binds affectors that are still unbound and
 * stores the new simulation in m_Live, which owns it until DestroySimulation, Update or DestroyAll
 * removes it. Definitions are held as plain pointers, so the test must keep them alive.
 */
#include "Support/TestEffectSimulations.h"

#include "Game/Render/Particle/ParticleAffector.h"
#include "Game/Render/Particle/ParticleSimulation.h"
#include "Game/Render/Particle/ParticleSimulationController.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Kvar::Test
{
    TestEffectSimulations::TestEffectSimulations(int simulationCapacity, int particleCapacity)
        : host(particleCapacity)
        , m_pPrevious(EffectSimulationFactory::Install(this))
        , m_Capacity(simulationCapacity)
    {
    }

    TestEffectSimulations::~TestEffectSimulations()
    {
        // The simulations go while this object is still the installed factory; only then does the
        // previous one return.
        DestroyAll();
        EffectSimulationFactory::Install(m_pPrevious);
    }

    void TestEffectSimulations::Add(ParticleSimulationDefinition& definition, const char16_t* name)
    {
        m_Definitions[name] = &definition;
    }

    ParticleSimulation* TestEffectSimulations::CreateSimulation(const ParticleSimulationDefinitionRef& reference,
                                                                ParticleSimulationController& controller)
    {
        const auto found = m_Definitions.find(reference.GetName().Get());
        if (found == m_Definitions.end())
        {
            ++unknownNameCount;
            return nullptr;
        }
        // Checked after the name, so an unknown name counts as unknown even when the pool is full.
        if (GetLiveCount() >= m_Capacity)
        {
            ++refusedCount;
            return nullptr;
        }
        ParticleSimulationDefinition* definition = found->second;
        // A controller without affectors is not marked as bound, so affectors it gains later are
        // still bound by a later simulation.
        if (controller.AreAffectorsUnbound() && controller.GetNumAffectors() > 0)
        {
            for (int i = 0; i < controller.GetNumAffectors(); ++i)
            {
                ParticleAffector* affector = controller.GetAffector(i);
                affector->SetDefinition(definition);
                affector->AttachAllEmitters(definition->GetEmitters());
            }
            controller.SetAffectorsBound();
        }
        m_Live.push_back(std::make_unique<ParticleSimulation>(host, &controller, definition));
        ++createdCount;
        return m_Live.back().get();
    }

    void TestEffectSimulations::DestroySimulation(ParticleSimulation* simulation)
    {
        const auto found = std::find_if(m_Live.begin(), m_Live.end(),
                                        [simulation](const auto& live) { return live.get() == simulation; });
        ASSERT_NE(found, m_Live.end()) << "a simulation this stand-in did not make, or one destroyed twice";
        m_Live.erase(found);
    }

    void TestEffectSimulations::Update(float dt)
    {
        // The index stays put after an erase, because the next simulation has moved into that
        // slot: when 0 finishes, the old 1 becomes 0 and is stepped next.
        for (size_t i = 0; i < m_Live.size();)
        {
            bool isFinished = false;
            m_Live[i]->Update(dt, isFinished);
            if (isFinished)
            {
                m_Live.erase(m_Live.begin() + std::ptrdiff_t(i));
            }
            else
            {
                ++i;
            }
        }
    }

    void TestEffectSimulations::DestroyAll()
    {
        while (!m_Live.empty())
        {
            m_Live.pop_back();
        }
    }
}
