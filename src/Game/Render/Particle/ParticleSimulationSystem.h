#pragma once
// The owner of every running particle simulation and every particle
// (g_ParticleSimulationSystem): two fixed-capacity pools, the active
// simulations, the time they are due to advance, and the renderer.
//
// Idle (built, no pool memory) -> started (StartUp: capacities from the
// settings, at least 2000 simulations and 6000 particles; the pools take
// their blocks at their first use) -> shut down (every simulation destroyed,
// its controller unbound, both pools' blocks freed). Start-up and shut-down
// may repeat, as the particle file reload does.
//
// Time: every simulation tick adds its step to the pending time on ticks
// that are multiples of 5; UpdateAll advances every active simulation once
// by the pending time (when there is any) and empties it, so all of them
// move by whole multiples of 0.05 s of game time and a paused game's
// particles stand still. A finished simulation is destroyed in the same pass
// and the last active one takes its place and is updated in that pass.
// Simulations cannot be created or destroyed during UpdateAll (reported and
// refused); a full simulation pool counts refused simulations, a full
// particle pool refused particles.
//
// The system is the host of its simulations (their particles and the
// renderer's group registration come through it) and feeds ParticleStats.
//
// A ParticleSimulationDefinition (src/Game/Render/Particle/) is one particle
// file: the object "ParticleSimulation" with the life-time keys, at most 10
// emitters, at most 15 affectors and "length". Kinds are data: the emitter and
// affector factories are tables indexed by the kind enumeration, checked to be
// in order at compile time, and each kind's class lists its keys once after
// the base keys. Particle reads never drop data silently: what fixed storage
// cannot keep is read into scratch, reported, and fails the read; a kind
// without a class stops the read, because the binary form cannot skip a sub-
// object. Affectors name the emitters they act on; a rename replaces the name
// where it stands.
//
// At run time a ParticleSimulation runs one definition: one EmitterParticles
// group per emitter (built in place, never moved, each a ParticleList from the
// shared node pool), stepped in a fixed order: emission, then per group the
// affectors, the texture animation and the particle step. Its user is a
// ParticleSimulationController (the frame to follow, extra affectors, the
// end); everything else it needs (the particle pool, the refused count, the
// renderer's group registration) comes through ParticleSimulationHost, which
// the simulation system implements and tests/Support/TestParticleHost stands
// in for. The render transform comes through GalaxyViewCamera
// (src/Game/Render/), the galaxy position of a view camera. Emitters hold
// their textures, mesh and texture animation from the engine's systems; the
// definition releases them before it deletes its emitters. Every random draw
// is from Core's second stream. A step asks the pool for no more than it has
// free and counts the rest as refused at once, so no emission rate can make it
// loop long; a particle whose step would not be finite is removed, so no NaN
// reaches a galaxy position.
//
// Three globals serve a running game (the tool builds them and uses none; none
// allocates before its first use). g_ParticleSimulationDefinitionSystem loads
// a definition by name on first request ("<name>.particle" in "Particle"), one
// per file: a second request finds it by name or by its file, and a file that
// does not read whole still gives its one definition, named from the path and
// reported once, which a reload of the repaired file fills. At most 500; a
// name too long for its file name is refused. A reload clears and reads the
// same object (refused while simulations of it run), so pointers stay valid;
// the shut-down raises a generation, and
// ParticleSimulationDefinitionRef::Resolve keeps what it found until then.
// g_ParticleSimulationSystem is the simulations' host: a particle pool and a
// simulation pool sized at StartUp from the settings (at least 6000 and 2000),
// the active vector, the pending time (0.05 s added on every fifth tick) and
// one UpdateAll per frame that advances every simulation by it. Its
// ParticleRenderer keeps each group, from registration, either in the mesh
// list or under its effect and texture pair; the lists are links in the groups
// (EmitterParticlesList), so registration costs no memory or search. The
// passes draw only simulations with a valid render transform, skip (and report
// once per emitter) an effect id outside the table or a facing outside 0..2,
// and go through PipelineEffect, Mesh::Render and g_Prim3D's billboards.
// ParticleStats keeps the six counters (fed by the simulation system) and
// builds the debug tables as text. What the later subsystems provide comes
// through ParticleGameServices (watched files, the reload's chat line, the
// ship effect's per-entity set-up; Kvar::Test:: TestParticleServices records
// them) and the reload's "release every effect" step is
// ParticleSimulationSystem::SetReleaseAllEffectsHook, which the effect pools
// fill.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/Pool.h"
#include "Game/Render/Particle/ParticleRenderer.h"
#include "Game/Render/Particle/ParticleSimulationHost.h"

namespace Kvar
{
    class GalaxyViewCamera;
    class ParticleSimulation;
    class ParticleSimulationController;
    class ParticleSimulationDefinition;
    class ParticleSimulationDefinitionSystem;

    class ParticleSimulationSystem final : public ParticleSimulationHost
    {
    public:
        static constexpr int MIN_SIMULATION_CAPACITY = 2000;
        static constexpr int MIN_PARTICLE_CAPACITY = 6000;
        // Of the simulation ticks, the ones whose count is a multiple of
        // this add to the pending time.
        static constexpr int TICKS_PER_STEP = 5;

        // The effect pools' "release every effect", run first by a particle
        // file reload, so that no effect keeps a simulation through it.
        using ReleaseAllEffectsHook = void (*)();

        ParticleSimulationSystem();
        // Expects the system shut down (it is reported otherwise).
        ~ParticleSimulationSystem();
        ParticleSimulationSystem(const ParticleSimulationSystem&) = delete;
        ParticleSimulationSystem& operator=(const ParticleSimulationSystem&) = delete;

        // Capacities from "MaxParticleSimulationsCount" and "MaxParticleCount".
        void StartUp();
        // The same with the two settings' values given.
        void StartUp(int maxSimulationsSetting, int maxParticlesSetting);
        void Shutdown();
        bool IsStarted() const { return m_IsStarted; }

        // A new simulation of the definition for the controller, or NULL: no
        // definition or controller, a controller that already drives one, a
        // call during UpdateAll (each reported), or a full pool (counted).
        // The controller's own affectors are bound to the first definition it
        // runs, once.
        ParticleSimulation* CreateSimulation(ParticleSimulationDefinition* definition,
                                             ParticleSimulationController* controller);
        // Destroys the controller's simulation; none, nothing changes.
        void DestroySimulation(ParticleSimulationController* controller);

        void AccumulateTime(float dt);
        void UpdateAll();
        // Prepares every active simulation for the camera, then the
        // renderer's mesh and billboard passes.
        void Render(const GalaxyViewCamera& camera);

        // What a changed particle file does: every effect released (the
        // hook), this system shut down and started again, the definition
        // reloaded in place, and the chat line "Effect Reloaded: <path>"
        // ("Effect Reload Failed: <path>" when no definition came from path).
        void ReloadParticleFile(ParticleSimulationDefinitionSystem& definitions, const char16_t* path);
        // Returns the hook it replaces; NULL for none.
        ReleaseAllEffectsHook SetReleaseAllEffectsHook(ReleaseAllEffectsHook hook);

        int GetFreeParticleCount() const override;
        Particle* NewParticle() override;
        void DeleteParticle(Particle* particle) override;
        void CountRefusedParticles(int count) override;
        void AddEmitterParticles(EmitterParticles* group) override;
        void RemoveEmitterParticles(EmitterParticles* group) override;

        int GetSimulationCapacity() const { return m_SimulationCapacity; }
        int GetParticleCapacity() const { return m_ParticleCapacity; }
        int GetActiveSimulationCount() const { return m_ActiveSimulations.Size(); }
        // NULL for an index outside the active simulations.
        ParticleSimulation* GetActiveSimulation(int index) const;
        // Particles out of the pool now.
        int GetParticleCount() const;
        int GetRefusedParticleCount() const { return m_RefusedParticleCount; }
        int GetRefusedSimulationCount() const { return m_RefusedSimulationCount; }
        float GetPendingTime() const { return m_PendingTime; }
        bool IsUpdating() const { return m_IsUpdating; }
        const Pool& GetParticlePool() const { return m_ParticlePool; }
        const Pool& GetSimulationPool() const { return m_SimulationPool; }
        ParticleRenderer& GetRenderer() { return m_Renderer; }

    private:
        // Destroys the active simulation at index; the last one takes its place.
        void DestroyAt(int index);
        void RefreshStatistics();

        Pool m_ParticlePool;
        int m_RefusedParticleCount = 0;
        Pool m_SimulationPool;
        DynamicVector<ParticleSimulation*, 0> m_ActiveSimulations;
        int m_RefusedSimulationCount = 0;
        bool m_IsUpdating = false;
        float m_PendingTime = 0.0f;
        ParticleRenderer m_Renderer;
        bool m_IsStarted = false;
        int m_SimulationCapacity = 0;
        int m_ParticleCapacity = 0;
        ReleaseAllEffectsHook m_ReleaseAllEffectsHook = nullptr;
    };

    extern ParticleSimulationSystem g_ParticleSimulationSystem;
}
