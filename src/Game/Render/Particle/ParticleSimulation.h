#pragma once
// One running instance of a particle simulation definition. It keeps one
// emitter group per emitter of the definition, in the same order, advances
// them step by step with the definition's affectors and its controller's,
// and tells its owner when it is finished.
//
// The simulation system creates and destroys simulations (it owns their
// memory) and hands each its host: the particle pool, the refused-particle
// count and the renderer's group registration. A simulation binds its
// controller for exactly its own life and counts itself in its definition's
// live instances.
//
// One step (Update), in this order: emission by every emitter the controller
// gives a frame for, then per group the affectors, the texture animation and
// the particle step (age, removal, movement). A particle created in a step
// is affected, aged and moved in that step. Without a frame from the
// controller nothing is emitted or moved, but time goes on and the end test
// runs. Random values come only from the core's second random stream.
//
// A step never asks the pool for more particles than it has free: what an
// emitter wanted beyond that is counted as refused at once. A particle whose
// step would give it a velocity or position that is not finite is removed
// in that step, reported once per simulation.

#include "Engine/Math/Matrix44.h"
#include "Game/Render/Particle/EmitterParticles.h"
#include "Game/Render/Particle/ParticleEmitter.h"
#include "Game/Space/GalaxyBasis.h"

#include <optional>

namespace Kvar
{
    class GalaxyViewCamera;
    class ParticleAffector;
    class ParticleSimulationController;
    class ParticleSimulationDefinition;
    class ParticleSimulationHost;

    class ParticleSimulation
    {
    public:
        ParticleSimulation(ParticleSimulationHost& host, ParticleSimulationController* controller,
                           ParticleSimulationDefinition* definition);
        // Every particle goes back to the pool, every group leaves the
        // renderer, the controller is unbound.
        ~ParticleSimulation();
        ParticleSimulation(const ParticleSimulation&) = delete;
        ParticleSimulation& operator=(const ParticleSimulation&) = delete;

        // Advances the simulation by dt seconds; isFinished is set when the
        // controller ends it or, for a definition of finite life, once its
        // time exceeds that life (the simulation system then destroys it).
        void Update(float dt, bool& isFinished);
        // Samples the controller's frame and its transform relative to the
        // camera, once the simulation has run.
        void PrepareForRender(const GalaxyViewCamera& camera);

        int GetParticleCount() const;
        // When set, each group creates at most limit particles in all.
        void SetEmissionLimit(bool isSet, int limit);

        ParticleSimulationDefinition* GetDefinition() const { return m_pDefinition; }
        ParticleSimulationController* GetController() const { return m_pController; }
        float GetTime() const { return m_Time; }
        // Real seconds the last Update took.
        float GetUpdateTime() const { return m_UpdateTime; }
        int GetGroupCount() const { return m_GroupCount; }
        // NULL for an index outside the groups.
        EmitterParticles* GetGroup(int index);
        const EmitterParticles* GetGroup(int index) const;
        bool IsRenderTransformValid() const { return m_IsRenderTransformValid; }
        const GalaxyBasis& GetRenderBasis() const { return m_RenderBasis; }
        const Matrix44& GetRenderTransform() const { return m_RenderTransform; }

    private:
        void Emit(int index, float dt, const GalaxyBasis& identityBasis, const GalaxyBasis& controllerBasis);
        void UpdateEmitterParticles(int index, float dt, const GalaxyBasis& identityBasis,
                                    const GalaxyBasis& controllerBasis);
        void ApplyAffector(ParticleAffector* affector, int index, float dt, const GalaxyBasis& identityBasis,
                           const GalaxyBasis& controllerBasis);
        void AdvanceAnimation(EmitterParticles& group, float dt);
        void StepParticles(EmitterParticles& group, float dt);

        ParticleSimulationHost& m_Host;
        ParticleSimulationDefinition* m_pDefinition;
        ParticleSimulationController* m_pController;
        float m_UpdateTime = 0.0f;
        // Built in place, only as many as the definition has emitters: each
        // group's list takes a node of the shared particle node pool.
        std::optional<EmitterParticles> m_Groups[MAX_PARTICLE_EMITTERS];
        int m_GroupCount = 0;
        float m_Time = 0.0f;
        bool m_IsEmissionLimitSet = false;
        int m_EmissionLimit = -1;
        bool m_IsRenderTransformValid = false;
        GalaxyBasis m_RenderBasis;
        Matrix44 m_RenderTransform;
        bool m_HasReportedNonFiniteParticle = false;
    };
}
