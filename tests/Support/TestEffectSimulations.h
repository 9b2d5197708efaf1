#pragma once
// The stand-in particle simulation system of the effects, installed as the
// EffectSimulationFactory while it lives: definitions known by name (the
// test owns them), a simulation pool of a chosen capacity, a particle host,
// and Update, which steps every live simulation and destroys the finished
// ones as the simulation system's frame step does. Controller affectors are
// bound to the definition of their first simulation, as the system binds them.
//
//     TestEffectSimulations simulations;
//     simulations.Add(definition, u"Spark");
//     effect.GetSimulation().Start(ParticleSimulationDefinitionRef(u"Spark"), 0.0f);
//     simulations.Update(0.05f);

#include "Game/Render/Effect/EffectSimulationFactory.h"
#include "Support/TestParticleHost.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kvar
{
    class ParticleSimulationDefinition;
}

namespace Kvar::Test
{
    class TestEffectSimulations final : public EffectSimulationFactory
    {
    public:
        explicit TestEffectSimulations(int simulationCapacity = 100, int particleCapacity = 6000);
        // Every simulation still live is destroyed first.
        ~TestEffectSimulations();
        TestEffectSimulations(const TestEffectSimulations&) = delete;
        TestEffectSimulations& operator=(const TestEffectSimulations&) = delete;

        void Add(ParticleSimulationDefinition& definition, const char16_t* name);

        ParticleSimulation* CreateSimulation(const ParticleSimulationDefinitionRef& definition,
                                             ParticleSimulationController& controller) override;
        void DestroySimulation(ParticleSimulation* simulation) override;

        void Update(float dt);
        void DestroyAll();

        int GetLiveCount() const { return int(m_Live.size()); }
        ParticleSimulation* GetLive(int index) const { return m_Live.at(size_t(index)).get(); }

        TestParticleHost host;
        int createdCount = 0;
        int unknownNameCount = 0;
        int refusedCount = 0;

    private:
        EffectSimulationFactory* m_pPrevious;
        int m_Capacity;
        std::map<std::u16string, ParticleSimulationDefinition*> m_Definitions;
        std::vector<std::unique_ptr<ParticleSimulation>> m_Live;
    };
}
