/*
 * Runs the particle simulations out of two pools, one for simulations and one for particles, with
 * a list of those now active. AccumulateTime collects game time; UpdateAll spends it in one step
 * and destroys the simulations that finish; Render lets each simulation prepare before the
 * renderer draws meshes, then billboards. Simulations call back through the host methods for
 * particles and for registering their emitter groups. StartUp has to come before CreateSimulation,
 * and outside requests to create or destroy are refused while an update walks the list.
 */
#include "Game/Render/Particle/ParticleSimulationSystem.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/String/FixedString.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Render/Particle/Particle.h"
#include "Game/Render/Particle/ParticleAffector.h"
#include "Game/Render/Particle/ParticleGameServices.h"
#include "Game/Render/Particle/ParticleSimulation.h"
#include "Game/Render/Particle/ParticleSimulationController.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionSystem.h"
#include "Game/Render/Particle/ParticleStats.h"

#include <algorithm>

namespace Kvar
{
    ParticleSimulationSystem::ParticleSimulationSystem()
        : m_ParticlePool(sizeof(Particle)), m_SimulationPool(sizeof(ParticleSimulation))
    {
    }

    ParticleSimulationSystem::~ParticleSimulationSystem()
    {
        // The simulations' particle lists take their nodes from a pool that
        // is gone by now, so what is left cannot be destroyed here.
        Verify(m_ActiveSimulations.Size() == 0);
        m_ParticlePool.Shutdown();
        m_SimulationPool.Shutdown();
    }

    void ParticleSimulationSystem::StartUp()
    {
        StartUp(g_Settings.GetInt(Settings::Index::MaxParticleSimulationsCount),
                g_Settings.GetInt(Settings::Index::MaxParticleCount));
    }

    void ParticleSimulationSystem::StartUp(int maxSimulationsSetting, int maxParticlesSetting)
    {
        // Started twice, the pools would lose the slots they hand out.
        if (!Verify(!m_IsStarted))
        {
            return;
        }
        m_IsStarted = true;
        m_RefusedParticleCount = 0;
        m_RefusedSimulationCount = 0;
        // A setting below the minimum is replaced by the minimum, for simulations and particles
        // alike.
        m_SimulationCapacity = std::max(maxSimulationsSetting, MIN_SIMULATION_CAPACITY);
        m_ParticleCapacity = std::max(maxParticlesSetting, MIN_PARTICLE_CAPACITY);
        m_SimulationPool.Initialize(uint32_t(m_SimulationCapacity));
        // The list has as many places as the pool was given slots, so the one capacity check in
        // CreateSimulation covers both.
        m_ActiveSimulations.SetMaxSize(m_SimulationCapacity, false);
        m_ParticlePool.Initialize(uint32_t(m_ParticleCapacity));
        RefreshStatistics();
    }

    void ParticleSimulationSystem::Shutdown()
    {
        Verify(!m_IsUpdating);
        // Simulations go first: their emitter groups stay registered until they are destroyed, and
        // their particles belong to the pool shut down below.
        while (m_ActiveSimulations.Size() > 0)
        {
            DestroyAt(m_ActiveSimulations.Size() - 1);
        }
        m_ActiveSimulations.SetMaxSize(0, false);
        m_Renderer.Clear();
        m_ParticlePool.Shutdown();
        m_SimulationPool.Shutdown();
        // With a capacity of 0, CreateSimulation refuses every request until the next StartUp,
        // because 0 active simulations already reach it.
        m_SimulationCapacity = 0;
        m_ParticleCapacity = 0;
        // Time collected for the old simulations must not advance those created after a restart.
        m_PendingTime = 0.0f;
        m_IsStarted = false;
        RefreshStatistics();
    }

    ParticleSimulation* ParticleSimulationSystem::CreateSimulation(ParticleSimulationDefinition* definition,
                                                                   ParticleSimulationController* controller)
    {
        if (!VerifyText(!m_IsUpdating, u"!m_IsUpdating") || !VerifyText(definition != NULL, u"pDefinition != 0") ||
            !Verify(controller != NULL))
        {
            return nullptr;
        }
        // A second simulation would take the controller from its first one,
        // which could then never be destroyed through it.
        if (!Verify(controller->GetParticleSimulation() == NULL))
        {
            return nullptr;
        }
        // A full list is counted, not reported, so callers have to expect NULL here in normal
        // play.
        if (m_ActiveSimulations.Size() >= m_SimulationCapacity)
        {
            ++m_RefusedSimulationCount;
            return nullptr;
        }
        // The simulation receives this system as its host and registers its emitter groups through
        // it during construction.
        ParticleSimulation* simulation = m_SimulationPool.New<ParticleSimulation>(*this, controller, definition);
        m_ActiveSimulations.Add(simulation);
        // A controller's own affectors can only be matched to emitters once a definition is known.
        // They are marked bound first, so a later simulation of the same controller skips the
        // loop.
        if (controller->AreAffectorsUnbound())
        {
            controller->SetAffectorsBound();
            const int count = controller->GetNumAffectors();
            for (int i = 0; i < count; ++i)
            {
                if (ParticleAffector* affector = controller->GetAffector(i))
                {
                    affector->SetDefinition(definition);
                    affector->AttachAllEmitters(definition->GetEmitters());
                }
            }
        }
        return simulation;
    }

    void ParticleSimulationSystem::DestroySimulation(ParticleSimulationController* controller)
    {
        if (!VerifyText(!m_IsUpdating, u"! m_IsUpdating") || controller == nullptr)
        {
            return;
        }
        // A controller whose simulation has already finished in UpdateAll matches nothing, and the
        // call then changes nothing.
        for (int i = 0; i < m_ActiveSimulations.Size(); ++i)
        {
            if (m_ActiveSimulations[i]->GetController() == controller)
            {
                DestroyAt(i);
                return;
            }
        }
    }

    void ParticleSimulationSystem::DestroyAt(int index)
    {
        ParticleSimulation* simulation = m_ActiveSimulations[index];
        // The entry is erased by its position afterwards, so the deleted object is not read again.
        m_SimulationPool.Delete(simulation);
        m_ActiveSimulations.EraseUnordered(m_ActiveSimulations.Begin() + index);
    }

    void ParticleSimulationSystem::AccumulateTime(float dt)
    {
        // The dt of other ticks is dropped, not saved for later. Were the step 4, ticks 8 and 12
        // would add theirs and 9 to 11 would not.
        if (g_TimeSystem.GetGameTimeTick() % TICKS_PER_STEP == 0)
        {
            m_PendingTime += dt;
        }
    }

    void ParticleSimulationSystem::UpdateAll()
    {
        if (!VerifyText(!m_IsUpdating, u"!m_IsUpdating"))
        {
            return;
        }
        // Without pending time no simulation moves, but the peaks and statistics below are still
        // refreshed.
        if (m_PendingTime > 0.0f)
        {
            // Keeps CreateSimulation and DestroySimulation from changing the list under the loop.
            // The loop itself removes entries through DestroyAt, which does not test the flag.
            m_IsUpdating = true;
            unsigned int updatedCount = 0;
            unsigned int particleCount = 0;
            for (int i = 0; i < m_ActiveSimulations.Size();)
            {
                ParticleSimulation* simulation = m_ActiveSimulations[i];
                bool isFinished = false;
                // Each simulation gets the whole sum at once: three additions of 0.05 s become one
                // update of 0.15 s.
                simulation->Update(m_PendingTime, isFinished);
                ++updatedCount;
                // Read before a finished simulation is destroyed, so its last particles are
                // counted too.
                particleCount += unsigned(simulation->GetParticleCount());
                if (isFinished)
                {
                    // The index stays, because the erase leaves a simulation not yet updated at
                    // this place, or ends the list. Advancing would skip one.
                    DestroyAt(i);
                }
                else
                {
                    ++i;
                }
            }
            m_IsUpdating = false;
            // Left standing, the same time would be applied again by the next call.
            m_PendingTime = 0.0f;
            ParticleStats::Add(ParticleStats::SimsUpdated, updatedCount);
            ParticleStats::Add(ParticleStats::ParticlesAffected, particleCount);
        }
        // Simulations that finished in this call are gone by now and add nothing to these peaks.
        for (const ParticleSimulation* simulation : m_ActiveSimulations)
        {
            ParticleSimulationDefinition& definition = *simulation->GetDefinition();
            definition.m_MostInstanceCount = std::max(definition.m_MostInstanceCount, definition.m_LiveInstanceCount);
            definition.m_MostParticleCount = std::max(definition.m_MostParticleCount, simulation->GetParticleCount());
            definition.m_LongestUpdateTime = std::max(definition.m_LongestUpdateTime, simulation->GetUpdateTime());
        }
        RefreshStatistics();
    }

    void ParticleSimulationSystem::RefreshStatistics()
    {
        // These are latest values, not sums, so repeated calls do no harm. StartUp and Shutdown
        // call this too, which shows new capacities without waiting for an update.
        ParticleStats::SetLatest(ParticleStats::ParticlePoolMax, unsigned(m_ParticleCapacity));
        ParticleStats::SetLatest(ParticleStats::ParticlePoolUsed, unsigned(GetParticleCount()));
        ParticleStats::SetLatest(ParticleStats::SimPoolMax, unsigned(m_SimulationCapacity));
        ParticleStats::SetLatest(ParticleStats::SimPoolUsed, unsigned(m_ActiveSimulations.Size()));
    }

    void ParticleSimulationSystem::Render(const GalaxyViewCamera& camera)
    {
        // All simulations prepare before anything is drawn, since the renderer works from the
        // registered groups of all of them, one particle kind after the other.
        for (ParticleSimulation* simulation : m_ActiveSimulations)
        {
            simulation->PrepareForRender(camera);
        }
        m_Renderer.RenderMeshParticles(camera);
        m_Renderer.RenderBillboardParticles(camera);
    }

    void ParticleSimulationSystem::ReloadParticleFile(ParticleSimulationDefinitionSystem& definitions,
                                                      const char16_t* path)
    {
        if (!Verify(path != NULL))
        {
            return;
        }
        // Owners of effects let go while their simulations still exist; after the shut-down their
        // pointers would lead to destroyed objects.
        if (m_ReleaseAllEffectsHook != nullptr)
        {
            m_ReleaseAllEffectsHook();
        }
        // Reload refuses a definition with live simulations. This ends every one, whatever its
        // definition, and StartUp then takes the capacities from the current settings.
        Shutdown();
        StartUp();
        const bool isReloaded = definitions.Reload(path);
        // Either outcome gives a chat line. A file read only in part counts as reloaded, because
        // Reload answers true for it.
        if (ParticleGameServices* services = ParticleGameServices::Get())
        {
            FixedString<512> line;
            String::Format(line, isReloaded ? u"Effect Reloaded: %s" : u"Effect Reload Failed: %s", path);
            services->AddChatLine(line.Get());
        }
    }

    ParticleSimulationSystem::ReleaseAllEffectsHook ParticleSimulationSystem::SetReleaseAllEffectsHook(
        ReleaseAllEffectsHook hook)
    {
        // Handed back so that the caller can restore it later; a null hook means none is called.
        ReleaseAllEffectsHook previous = m_ReleaseAllEffectsHook;
        m_ReleaseAllEffectsHook = hook;
        return previous;
    }

    ParticleSimulation* ParticleSimulationSystem::GetActiveSimulation(int index) const
    {
        return index >= 0 && index < m_ActiveSimulations.Size() ? m_ActiveSimulations[index] : nullptr;
    }

    int ParticleSimulationSystem::GetParticleCount() const
    {
        // The pool keeps two counts, and both weigh against the capacity.
        return int(m_ParticlePool.GetFixedElementCount() + m_ParticlePool.GetDynamicElementCount());
    }

    int ParticleSimulationSystem::GetFreeParticleCount() const
    {
        // Held at 0 should the sum pass the capacity: 1010 particles with room for 1000 give 0,
        // not -10.
        return std::max(m_ParticleCapacity - GetParticleCount(), 0);
    }

    Particle* ParticleSimulationSystem::NewParticle()
    {
        // The capacity is not tested here; the simulation has to ask GetFreeParticleCount first.
        return m_ParticlePool.New<Particle>();
    }

    void ParticleSimulationSystem::DeleteParticle(Particle* particle)
    {
        if (Verify(particle != NULL))
        {
            m_ParticlePool.Delete(particle);
        }
    }

    void ParticleSimulationSystem::CountRefusedParticles(int count)
    {
        // Grows until the next StartUp sets it to 0; Shutdown leaves it readable.
        m_RefusedParticleCount += count;
    }

    void ParticleSimulationSystem::AddEmitterParticles(EmitterParticles* group)
    {
        m_Renderer.AddEmitterParticles(group);
    }

    void ParticleSimulationSystem::RemoveEmitterParticles(EmitterParticles* group)
    {
        m_Renderer.RemoveEmitterParticles(group);
    }
}
