/*
 * Runs at most one particle simulation for an effect and steers it through the nested Controller,
 * which supplies its place, strength, colour affector and end. Init sets the options, then Start
 * or StartAndKeepAlive asks the factory for a simulation tied to the controller. While it runs,
 * the controller reads the owner's fields on demand, so a change to them reaches the live
 * simulation. Stop destroys it and restarts the timer that spaces one start from the next.
 */
#include "Game/Render/Effect/EffectParticleSimulation.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IEntryVehicle.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Render/Effect/EffectSimulationFactory.h"
#include "Game/Render/Particle/ParticleSimulation.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"

#include <utility>

namespace Kvar
{
    namespace
    {
        // Named colour 135.
        constexpr int PARTICLE_COLOR_NAME = 135;
    }

    EffectParticleSimulation::Controller::Controller(EffectParticleSimulation& owner)
        : m_Owner(owner)
    {
        m_KeepAliveTimer.Start();
        // Runs from construction, so a minimum interval also holds back the very first start.
        m_StopTimer.Start();
    }

    EffectParticleSimulation::Controller::~Controller()
    {
        // The owner's destructor has already called Stop by now. Calling it again works because
        // the controller and its timer still exist while this body runs.
        m_Owner.Stop();
    }

    bool EffectParticleSimulation::Controller::GetBasis(GalaxyBasis& basis)
    {
        const Entity* entity = m_Owner.m_pEntity;
        const IRender* render = entity != nullptr ? entity->GetIRenderPtr() : nullptr;
        // Without a simulation or a render record there is no basis to give, and the argument is
        // left untouched.
        if (GetParticleSimulation() == nullptr || render == nullptr)
        {
            return false;
        }
        const GalaxyBasis& entityBasis = render->GetRenderBasis();
        basis.m_Orientation = m_Owner.m_Orientation.GetMatrix(entityBasis.m_Orientation);
        // Makes the axes unit length and perpendicular again after the two orientations were
        // combined.
        basis.m_Orientation.Orthonormalize();
        // The offset is applied in the entity's own axes, not in the effect's turned ones, so
        // changing m_Orientation does not move the effect.
        basis.m_Position = m_Owner.m_EntityOffset.GetPosition(entityBasis.m_Position, entityBasis.m_Orientation);
        return true;
    }

    int EffectParticleSimulation::Controller::GetNumAffectors() const
    {
        // The affector is offered only while the colour override is on; both GetAffector versions
        // expect index 0 under that same condition.
        return m_Owner.m_NeedsToOverrideParticleColor ? 1 : 0;
    }

    const ParticleAffector* EffectParticleSimulation::Controller::GetAffector(int index) const
    {
        VerifyText(index == 0, u"iAffector == 0");
        VerifyText(m_Owner.m_NeedsToOverrideParticleColor, u"m_pOwner->m_NeedsToOverrideParticleColor");
        return &m_Owner.m_Affector;
    }

    ParticleAffector* EffectParticleSimulation::Controller::GetAffector(int index)
    {
        VerifyText(index == 0, u"iAffector == 0");
        VerifyText(m_Owner.m_NeedsToOverrideParticleColor, u"m_pOwner->m_NeedsToOverrideParticleColor");
        return &m_Owner.m_Affector;
    }

    float EffectParticleSimulation::Controller::GetKeepAliveLimit() const
    {
        const ParticleSimulation* simulation = GetParticleSimulation();
        const ParticleSimulationDefinition* definition =
            simulation != nullptr ? simulation->GetDefinition() : nullptr;
        // A missing definition is treated like an infinite one, as neither has a lifetime to
        // measure against.
        if (definition == nullptr || definition->m_HasInfiniteLifeTime)
        {
            return INFINITE_LIFE_KEEP_ALIVE_LIMIT;
        }
        // A short simulation gets at least the minimum, so one that is renewed every frame does
        // not end between two renewals merely because its lifetime is tiny.
        return definition->m_TotalLifeTime > MIN_KEEP_ALIVE_LIMIT ? definition->m_TotalLifeTime : MIN_KEEP_ALIVE_LIMIT;
    }

    void EffectParticleSimulation::Controller::CheckFinished(bool& isFinished)
    {
        // Applies to kept-alive effects alone: if the owner stops renewing, the timer runs past
        // the limit and the simulation ends. The flag is set but never cleared, so a true passed
        // in by the caller stands.
        if (m_Owner.m_NeedsToBeKeptAlive && m_KeepAliveTimer.GetElapsedTime() > GetKeepAliveLimit())
        {
            isFinished = true;
        }
    }

    float EffectParticleSimulation::Controller::GetInterpolant() const
    {
        const EffectParticleSimulation& owner = m_Owner;
        // The two sources exclude each other. If both are on, ship speed is used, since it is
        // tested first.
        VerifyText(!(owner.m_NeedsToUseShipPhysics && owner.m_NeedsToUseDistanceToTarget),
                   u"! (m_pOwner->m_NeedsToUseShipPhysics && m_pOwner->m_NeedsToUseDistanceToTarget)");
        const Entity* entity = owner.m_pEntity;
        if (owner.m_NeedsToUseShipPhysics)
        {
            if (!VerifyText(entity != nullptr, u"m_pOwner->m_pEntity != NULL") ||
                !VerifyText(entity->GetIShipPhysicsPtr() != nullptr,
                            u"m_pOwner->m_pEntity->GetIShipPhysicsPtr() != NULL"))
            {
                return 0.0f;
            }
            const IRigidBody* rigidBody = entity->GetIRigidBodyPtr();
            // Not clamped here: half of SHIP_SPEED_FOR_FULL_INTERPOLANT gives 0.5 and twice that
            // speed gives 2.
            return rigidBody != nullptr ? rigidBody->GetLinearVelocity().GetLength() / SHIP_SPEED_FOR_FULL_INTERPOLANT
                                        : 0.0f;
        }
        if (owner.m_NeedsToUseDistanceToTarget)
        {
            if (!VerifyText(entity != nullptr, u"m_pOwner->m_pEntity != NULL") ||
                !VerifyText(entity->GetIEntryVehiclePtr() != nullptr,
                            u"m_pOwner->m_pEntity->GetIEntryVehiclePtr() != NULL"))
            {
                return 0.0f;
            }
            const IEntryVehicle* vehicle = entity->GetIEntryVehiclePtr();
            const Entity* target = vehicle->GetTargetEntity();
            const float maxDistance = vehicle->GetAtmosphereDistance();
            // Without a target or a depth there is no way into an
            // atmosphere: the effect shows as at its edge.
            if (!VerifyText(maxDistance > 0.0f, u"maxDistance > 0.f") || target == nullptr)
            {
                return 0.0f;
            }
            // Grows as the vehicle nears its target: with a depth of 100, a distance of 100 gives
            // 0, 25 gives 0.75 and 150 gives -0.5, as nothing is clamped here.
            return 1.0f - GetEntityDistance(*target, *entity, true) / maxDistance;
        }
        // With neither option on, the effect plays at full strength.
        return 1.0f;
    }

    Entity* EffectParticleSimulation::Controller::GetRenderEntity() const
    {
        return m_Owner.m_pEntity;
    }

    EffectParticleSimulation::Affector::Affector(EffectParticleSimulation& owner)
        : ParticleAffectorOfKind(nullptr)
        , m_Owner(owner)
    {
    }

    void EffectParticleSimulation::Affector::Apply(ParticleList& particles, const GalaxyBasis&, float, float,
                                                   const ParticleSimulationController*)
    {
        // Read from the owner at each application, so SetParticleColor also recolours a simulation
        // that is already running.
        const Color& color = m_Owner.m_ParticleColor;
        for (Particle* particle : particles)
        {
            if (IsParticleAffected(*particle))
            {
                // The particle's own alpha is kept so that its fading survives: (0.2, 0.4, 0.6,
                // 0.5) under a red (1, 0, 0, 1) becomes (1, 0, 0, 0.5).
                particle->m_Color = Color(color.r, color.g, color.b, particle->m_Color.a);
            }
        }
    }

    EffectParticleSimulation::EffectParticleSimulation()
        : m_ParticleColor(Color::GetNamedColor(PARTICLE_COLOR_NAME))
        , m_Controller(*this)
        , m_Affector(*this)
    {
        m_ParticleColor.a = 1.0f;
    }

    EffectParticleSimulation::~EffectParticleSimulation()
    {
        Stop();
    }

    // Copies the settings alone. The controller and affector refer to their own owner and stay
    // put, as do the timers and any running simulation, which from then on follows the copied
    // entity and offset.
    EffectParticleSimulation& EffectParticleSimulation::operator=(const EffectParticleSimulation& other)
    {
        m_pEntity = other.m_pEntity;
        m_EntityOffset = other.m_EntityOffset;
        m_Orientation = other.m_Orientation;
        m_NeedsToBeKeptAlive = other.m_NeedsToBeKeptAlive;
        m_NeedsToOverrideParticleColor = other.m_NeedsToOverrideParticleColor;
        m_NeedsToUseShipPhysics = other.m_NeedsToUseShipPhysics;
        m_NeedsToUseDistanceToTarget = other.m_NeedsToUseDistanceToTarget;
        m_ParticleColor = other.m_ParticleColor;
        return *this;
    }

    // One body serves reading and writing, so names and order cannot drift apart between the two.
    // The running simulation and the timers are not part of it.
    template <class IO>
    void EffectParticleSimulation::Transfer(IO& io)
    {
        // Reading has to fill the entity pointer and writing only looks at it, hence a mutable or
        // a const address; only the branch that fits the archive is instantiated.
        if constexpr (IO::IS_READING)
        {
            ArchivableEntityPtr entity(u"entityID", &m_pEntity);
            io.Object(u"Entity", entity);
        }
        else
        {
            ArchivableEntityPtr entity(u"entityID", &std::as_const(m_pEntity));
            io.Object(u"Entity", entity);
        }
        io.Object(u"EntityOffset", m_EntityOffset);
        io.Object(u"Orientation", m_Orientation);
        io.Bool(u"NeedsToBeKeptAlive", m_NeedsToBeKeptAlive);
        io.Bool(u"NeedsToOverrideParticleColor", m_NeedsToOverrideParticleColor);
        io.Bool(u"NeedsToUseShipPhysics", m_NeedsToUseShipPhysics);
        io.Bool(u"NeedsToUseDistanceToTarget", m_NeedsToUseDistanceToTarget);
    }

    void EffectParticleSimulation::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void EffectParticleSimulation::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void EffectParticleSimulation::Init(Entity* entity, const GalaxyPositionOffset& offset,
                                        const GalaxyOrientation& orientation, int keptAlive, int overrideColor,
                                        int useShipPhysics, int useDistanceToTarget)
    {
        m_pEntity = entity;
        m_EntityOffset = offset;
        m_Orientation = orientation;
        // An option is on only at exactly 1; 2 or -1 leaves it off.
        m_NeedsToBeKeptAlive = keptAlive == 1;
        m_NeedsToOverrideParticleColor = overrideColor == 1;
        m_NeedsToUseShipPhysics = useShipPhysics == 1;
        m_NeedsToUseDistanceToTarget = useDistanceToTarget == 1;
    }

    void EffectParticleSimulation::Start(const ParticleSimulationDefinitionRef& definition, float minimumInterval)
    {
        VerifyText(!m_NeedsToBeKeptAlive, u"! m_NeedsToBeKeptAlive");
        StartIfAllowed(definition, minimumInterval);
    }

    void EffectParticleSimulation::StartAndKeepAlive(const ParticleSimulationDefinitionRef& definition,
                                                     float minimumInterval)
    {
        VerifyText(m_NeedsToBeKeptAlive, u"m_NeedsToBeKeptAlive");
        StartIfAllowed(definition, minimumInterval);
        // Restarted even when StartIfAllowed did nothing because a simulation is already running.
        // This is the renewal itself: called every frame, the method creates a simulation once and
        // afterwards just holds off CheckFinished.
        m_Controller.m_KeepAliveTimer.Start();
    }

    void EffectParticleSimulation::StartIfAllowed(const ParticleSimulationDefinitionRef& definition,
                                                  float minimumInterval)
    {
        EffectSimulationFactory* factory = EffectSimulationFactory::Get();
        // Refuses without a report. With an interval of 0.5, a start 0.2 after the last Stop is
        // dropped, while one at exactly 0.5 goes through.
        if (IsRunning() || factory == nullptr || m_Controller.m_StopTimer.GetElapsedTime() < minimumInterval)
        {
            return;
        }
        factory->CreateSimulation(definition, m_Controller);
    }

    void EffectParticleSimulation::Stop()
    {
        ParticleSimulation* simulation = GetSimulation();
        EffectSimulationFactory* factory = EffectSimulationFactory::Get();
        // The factory is checked only when there is something to destroy, so stopping an idle
        // effect without a factory raises no report.
        if (simulation != nullptr && Verify(factory != NULL))
        {
            factory->DestroySimulation(simulation);
        }
        // Restarted even if nothing was running, so each further Stop pushes back the next start
        // that has a minimum interval.
        m_Controller.m_StopTimer.Start();
    }

    void EffectParticleSimulation::SetParticleColor(const Color& color)
    {
        VerifyText(m_NeedsToOverrideParticleColor, u"m_NeedsToOverrideParticleColor");
        // Stored even after the report, but it shows only while the override is on, because
        // otherwise no affector is offered.
        m_ParticleColor = color;
    }
}
