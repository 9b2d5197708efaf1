#pragma once
// The program's EffectSimulationFactory: effects get their simulations from
// g_ParticleSimulationSystem, the definition found by the reference through
// the definition registry. Holds no state of its own, so the one instance
// costs nothing before the game installs it.

#include "Game/Render/Effect/EffectSimulationFactory.h"

namespace Kvar
{
    class ParticleSystemEffectSimulations final : public EffectSimulationFactory
    {
    public:
        constexpr ParticleSystemEffectSimulations() = default;

        // NULL when the reference resolves to nothing (the registry
        // reports) or the simulation system refuses (it reports or counts).
        ParticleSimulation* CreateSimulation(const ParticleSimulationDefinitionRef& definition,
                                             ParticleSimulationController& controller) override;
        void DestroySimulation(ParticleSimulation* simulation) override;

        static ParticleSystemEffectSimulations& Get();
    };
}
