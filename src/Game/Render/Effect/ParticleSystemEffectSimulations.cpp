/*
 * Connects effects to the global particle simulation system through one stateless instance.
 * Creation resolves the definition reference and passes the effect's controller along; destruction
 * goes through that same controller.
 */
#include "Game/Render/Effect/ParticleSystemEffectSimulations.h"

#include "Game/Render/Particle/ParticleSimulation.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"
#include "Game/Render/Particle/ParticleSimulationSystem.h"

namespace Kvar
{
    namespace
    {
        // constinit makes this ready before any dynamic initialisation runs, so Get can be called
        // at any time.
        constinit ParticleSystemEffectSimulations s_Instance;
    }

    ParticleSimulation* ParticleSystemEffectSimulations::CreateSimulation(
        const ParticleSimulationDefinitionRef& definition, ParticleSimulationController& controller)
    {
        ParticleSimulationDefinition* resolved = definition.Resolve();
        if (resolved == nullptr)
        {
            return nullptr;
        }
        return g_ParticleSimulationSystem.CreateSimulation(resolved, &controller);
    }

    void ParticleSystemEffectSimulations::DestroySimulation(ParticleSimulation* simulation)
    {
        // The system is asked by controller, so a simulation without one is left alone, as is
        // null.
        if (simulation != nullptr && simulation->GetController() != nullptr)
        {
            g_ParticleSimulationSystem.DestroySimulation(simulation->GetController());
        }
    }

    ParticleSystemEffectSimulations& ParticleSystemEffectSimulations::Get()
    {
        return s_Instance;
    }
}
