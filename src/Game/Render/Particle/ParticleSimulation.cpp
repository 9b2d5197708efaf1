/*
 * Moves particles from the host's pool into an emitter's group, through the steps of their life
 * and back to the pool. The constructor registers a group with the host for each emitter and the
 * destructor undoes this; in between, Update first emits into the groups and then applies
 * affectors, texture frames and movement. PrepareForRender stands apart from the step and stores
 * what drawing needs. The simulation's time links them: emission, affectors, the end test and the
 * render transform all depend on it.
 */
#include "Game/Render/Particle/ParticleSimulation.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/Particle/ParticleAffector.h"
#include "Game/Render/Particle/ParticleSimulationController.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Game/Render/Particle/ParticleSimulationHost.h"

namespace Kvar
{
    ParticleSimulation::ParticleSimulation(ParticleSimulationHost& host, ParticleSimulationController* controller,
                                           ParticleSimulationDefinition* definition)
        : m_Host(host), m_pDefinition(definition), m_pController(controller)
    {
        m_RenderTransform.SetZero();
        // A missing controller is reported but construction goes on, so the groups still exist;
        // Update and PrepareForRender test the pointer before they use it.
        if (Verify(controller != NULL))
        {
            controller->SetParticleSimulation(this);
        }
        // Leaving here keeps the group count at 0 and skips the live count, which the destructor
        // matches by testing m_pDefinition before it counts down.
        if (!Verify(definition != NULL))
        {
            return;
        }
        for (ParticleEmitter* emitter : definition->GetEmitters())
        {
            // A group gets the index of its emitter in the definition, and ApplyAffector relies on
            // this when it asks an affector about an index. The definition may hold at most
            // MAX_PARTICLE_EMITTERS emitters.
            std::optional<EmitterParticles>& group = m_Groups[m_GroupCount++];
            group.emplace(emitter, this);
            // The host receives a pointer into m_Groups, so the group must be built first and stay
            // in place until it is unregistered.
            m_Host.AddEmitterParticles(&*group);
        }
        ++definition->m_LiveInstanceCount;
    }

    ParticleSimulation::~ParticleSimulation()
    {
        if (m_pDefinition != nullptr)
        {
            --m_pDefinition->m_LiveInstanceCount;
        }
        for (int i = 0; i < m_GroupCount; ++i)
        {
            EmitterParticles& group = *m_Groups[i];
            for (Particle* particle : group.m_Particles)
            {
                m_Host.DeleteParticle(particle);
            }
            // The list still points to particles the pool has taken back, so it is emptied before
            // the host sees the group again.
            group.m_Particles.Clear();
            // Unregistering needs the group alive, so it comes before the reset that destroys it.
            m_Host.RemoveEmitterParticles(&group);
            m_Groups[i].reset();
        }
        m_GroupCount = 0;
        if (m_pController != nullptr)
        {
            m_pController->SetParticleSimulation(nullptr);
        }
    }

    EmitterParticles* ParticleSimulation::GetGroup(int index)
    {
        // Groups fill the array from 0 without gaps, so an index below m_GroupCount has a group to
        // dereference.
        return index >= 0 && index < m_GroupCount ? &*m_Groups[index] : nullptr;
    }

    const EmitterParticles* ParticleSimulation::GetGroup(int index) const
    {
        return index >= 0 && index < m_GroupCount ? &*m_Groups[index] : nullptr;
    }

    int ParticleSimulation::GetParticleCount() const
    {
        int count = 0;
        for (int i = 0; i < m_GroupCount; ++i)
        {
            count += m_Groups[i]->m_Particles.Size();
        }
        return count;
    }

    void ParticleSimulation::SetEmissionLimit(bool isSet, int limit)
    {
        // Only stored here: Emit hands both values to the emitter in the next step, and particles
        // already created stay.
        m_IsEmissionLimitSet = isSet;
        m_EmissionLimit = limit;
    }

    void ParticleSimulation::Update(float dt, bool& isFinished)
    {
        const float startTime = g_TimeSystem.GetRealTime();
        // Attached particles live in the simulation's own frame, the
        // identity; the others in the galaxy, placed by the controller's.
        const GalaxyBasis identityBasis;
        GalaxyBasis controllerBasis;
        // The frame is asked for once a step, so emission and affectors of all groups work with
        // the same one.
        if (m_pController != nullptr && m_pController->GetBasis(controllerBasis))
        {
            for (int i = 0; i < m_GroupCount; ++i)
            {
                Emit(i, dt, identityBasis, controllerBasis);
            }
            for (int i = 0; i < m_GroupCount; ++i)
            {
                UpdateEmitterParticles(i, dt, identityBasis, controllerBasis);
            }
        }
        // Time moves on after the particle work. With a dt of 0.1 the first step emits and applies
        // affectors at time 0, while its end test already sees 0.1.
        m_Time += dt;

        // Starts as false because the base CheckFinished writes nothing.
        bool isEndedByController = false;
        if (m_pController != nullptr)
        {
            m_pController->CheckFinished(isEndedByController);
        }
        // The comparison is strict: with a total life of 1.0, a time of exactly 1.0 runs on for
        // another step. Particles still alive do not delay the end.
        isFinished = isEndedByController || (m_pDefinition != nullptr && !m_pDefinition->m_HasInfiniteLifeTime &&
                                             m_Time > m_pDefinition->m_TotalLifeTime);
        m_UpdateTime = g_TimeSystem.GetRealTime() - startTime;
    }

    void ParticleSimulation::Emit(int index, float dt, const GalaxyBasis& identityBasis,
                                  const GalaxyBasis& controllerBasis)
    {
        EmitterParticles& group = *m_Groups[index];
        ParticleEmitter* emitter = group.m_pEmitter;
        // Intervals are updated before the running test below, so that test sees this step's
        // state, and they go on for a disabled emitter too. With a start time of 0 the first step,
        // at time 0, does not count yet.
        if (emitter->m_StartTime < m_Time)
        {
            group.UpdateEmitIntervals(dt);
        }
        if (!emitter->m_Enabled || !group.m_IsRunning)
        {
            return;
        }
        int count = emitter->GetNumParticlesToEmit(group.m_EmittedCount, dt, m_Time, m_IsEmissionLimitSet,
                                                   m_EmissionLimit);
        // What the pool cannot give is refused at once, however large the
        // count: one attempt per particle would loop as often as a rate allows.
        const int freeCount = Math::Max(m_Host.GetFreeParticleCount(), 0);
        // If 50 are wanted and 20 are free, 30 are counted as refused and 20 are created.
        if (count > freeCount)
        {
            m_Host.CountRefusedParticles(count - freeCount);
            count = freeCount;
        }
        const GalaxyBasis& frame = emitter->m_AreParticlesAttached ? identityBasis : controllerBasis;
        for (int created = 0; created < count; ++created)
        {
            Particle* particle = m_Host.NewParticle();
            // Should the pool give nothing in spite of its free count, this particle and the rest
            // are refused: with a count of 20 and 5 created, that is 15.
            if (!Verify(particle != NULL))
            {
                m_Host.CountRefusedParticles(count - created);
                return;
            }
            // The emitter gets the emitted count before it is raised, so a group's first particle
            // is initialised with 0. The count covers particles ever created, not those alive.
            emitter->InitParticle(this, *particle, frame, group.m_LastSpawnFrame, group.m_EmittedCount);
            group.m_Particles.PushBack(particle);
            ++group.m_EmittedCount;
        }
    }

    void ParticleSimulation::UpdateEmitterParticles(int index, float dt, const GalaxyBasis& identityBasis,
                                                    const GalaxyBasis& controllerBasis)
    {
        // The definition's affectors run before the controller's, and each works on what the
        // earlier ones left. Neither pointer is tested here: groups exist only with a definition,
        // and Update gets here only with a controller.
        for (ParticleAffector* affector : m_pDefinition->GetAffectors())
        {
            ApplyAffector(affector, index, dt, identityBasis, controllerBasis);
        }
        const int controllerAffectorCount = m_pController->GetNumAffectors();
        for (int i = 0; i < controllerAffectorCount; ++i)
        {
            ApplyAffector(m_pController->GetAffector(i), index, dt, identityBasis, controllerBasis);
        }
        EmitterParticles& group = *m_Groups[index];
        AdvanceAnimation(group, dt);
        StepParticles(group, dt);
    }

    void ParticleSimulation::ApplyAffector(ParticleAffector* affector, int index, float dt,
                                           const GalaxyBasis& identityBasis, const GalaxyBasis& controllerBasis)
    {
        // A controller may return NULL for an affector, as the base class does; it is skipped
        // here.
        if (affector == nullptr || !affector->IsAttachedToEmitter(index) || !affector->IsActiveAt(m_Time))
        {
            return;
        }
        // The affector's own flag picks the frame, not the emitter's m_AreParticlesAttached.
        affector->Apply(m_Groups[index]->m_Particles,
                        affector->m_AffectAttachedParticles ? identityBasis : controllerBasis, dt, m_Time,
                        m_pController);
    }

    void ParticleSimulation::AdvanceAnimation(EmitterParticles& group, float dt)
    {
        const ParticleEmitter* emitter = group.m_pEmitter;
        const int frameCount = emitter->GetAnimationFrameCount();
        // Written as a negated comparison so that a rate that is not a number also stops here. A
        // frame count of 0 must not reach the remainder below.
        if (!(emitter->m_TextureAnimationOnParticleFPS > 0.0f) || frameCount <= 0)
        {
            return;
        }
        // The timer belongs to the group, so its particles change frame in the same step. At 30
        // frames a second and a dt of 0.1 it goes from 0 to 3; one frame is shown and 2 stays for
        // later steps.
        group.m_FrameTimer += emitter->m_TextureAnimationOnParticleFPS * dt;
        if (!(group.m_FrameTimer > 1.0f))
        {
            return;
        }
        // One frame a step at most, however far the timer ran ahead.
        group.m_FrameTimer -= 1.0f;
        const TextureAnimation* animation = emitter->GetTextureAnimation();
        const bool isRandom = emitter->m_TextureAnimationSpawnType == TextureAnimationSpawnType::RandomFrames;
        RandomStream& random = g_Core.GetRandomStream();
        for (Particle* particle : group.m_Particles)
        {
            int frame = 0;
            if (isRandom)
            {
                frame = random.RandomIndex(frameCount);
            }
            else
            {
                // A frame kept from a longer animation wraps as well.
                frame = (particle->m_Frame + 1) % frameCount;
                // The remainder keeps the sign of a negative frame: with 4 frames, a stored -3
                // gives -2 and then 2.
                frame = frame < 0 ? frame + frameCount : frame;
            }
            particle->m_Frame = frame;
            const TextureAnimation::Frame& shown = animation->GetFrame(frame);
            for (int corner = 0; corner < Particle::CORNER_COUNT; ++corner)
            {
                particle->m_TextureCoords[corner] = shown.corners[corner];
            }
        }
    }

    void ParticleSimulation::StepParticles(EmitterParticles& group, float dt)
    {
        ParticleList& particles = group.m_Particles;
        for (ParticleList::Iterator where = particles.Begin(); where != particles.End();)
        {
            Particle* particle = *where;
            particle->m_Age += dt;
            // Affectors have already run, so a particle killed by one goes in the same step. An
            // age equal to the life time still lives: at a life of 1.0 it is removed once its age
            // is above 1.0.
            bool isRemoved = particle->m_IsKilled || particle->m_LifeTime < particle->m_Age;
            // A particle already due for removal is not moved, so it cannot cause the report
            // either.
            if (!isRemoved && !particle->Update(dt))
            {
                if (!m_HasReportedNonFiniteParticle)
                {
                    m_HasReportedNonFiniteParticle = true;
                    ReportError(u"%s: a particle's velocity or position is no longer finite (mass %f); it is "
                                u"removed.\n",
                                m_pDefinition->GetName().Get(), static_cast<double>(particle->m_Mass));
                }
                isRemoved = true;
            }
            if (isRemoved)
            {
                // The particle must not be touched after this. Erase then gives the next position,
                // which is why the loop header has no increment.
                m_Host.DeleteParticle(particle);
                where = particles.Erase(where);
            }
            else
            {
                ++where;
            }
        }
    }

    void ParticleSimulation::PrepareForRender(const GalaxyViewCamera& camera)
    {
        // Cleared first, so that a render without a frame from the controller does not draw with
        // the transform of an earlier one.
        m_IsRenderTransformValid = false;
        GalaxyBasis basis;
        // The frame is sampled anew for drawing and may differ from the one the last step used. It
        // goes into a local, so m_RenderBasis changes only on success.
        if (m_Time > 0.0f && m_pController != nullptr && m_pController->GetBasis(basis))
        {
            m_RenderBasis = basis;
            m_RenderTransform = camera.ComputeCameraRelativeTransform(basis);
            m_IsRenderTransformValid = true;
        }
    }
}
