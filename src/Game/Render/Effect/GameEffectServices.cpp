/*
 * Connects the particle code to the game's effects by installing the simulation factory and the
 * hook that releases all effects, and disconnects them again.
 */
#include "Game/Render/Effect/GameEffectServices.h"

#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/ParticleSystemEffectSimulations.h"
#include "Game/Render/Particle/ParticleSimulationSystem.h"

namespace Kvar
{
    void GameEffectServices::Install()
    {
        EffectSimulationFactory::Install(&ParticleSystemEffectSimulations::Get());
        g_ParticleSimulationSystem.SetReleaseAllEffectsHook(&EffectSystems::ReleaseAll);
    }

    void GameEffectServices::Uninstall()
    {
        // A different factory installed in the meantime is left in place; the hook below is
        // cleared regardless.
        if (EffectSimulationFactory::Get() == &ParticleSystemEffectSimulations::Get())
        {
            EffectSimulationFactory::Install(nullptr);
        }
        g_ParticleSimulationSystem.SetReleaseAllEffectsHook(nullptr);
    }
}
