/*
 * Flies one particle simulation from a source entity to a target that may move, as a state machine
 * advanced by one state's work per Update. The usual order is launch, launch leg, homing, final
 * approach and finished, though homing may land directly and a lost entity or simulation ends the
 * flight early. OnStart has the factory make the simulation with m_Controller attached; GetBasis
 * then hands out the m_Basis that Update moves.
 */
#include "Game/Render/Effect/MissileEffect.h"

#include "Engine/Math/Math.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Render/Effect/EffectCulling.h"
#include "Game/Render/Effect/EffectSimulationFactory.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    bool MissileEffect::Controller::GetBasis(GalaxyBasis& basis)
    {
        if (!m_Owner.m_IsStarted || m_State == FlightState::Finished)
        {
            return false;
        }
        basis = m_Basis;
        return true;
    }

    // Worked out anew on each call from the target's current render basis, so the missile follows
    // a target that moves or turns. Both homing and final approach take false as the end of the
    // flight.
    bool MissileEffect::Controller::GetTargetPoint(GalaxyPosition& point) const
    {
        const SpawnInfo& info = m_Owner.m_SpawnInfo;
        const IRender* render = info.target != nullptr ? info.target->GetIRenderPtr() : nullptr;
        if (render == nullptr)
        {
            return false;
        }
        const GalaxyBasis& basis = render->GetRenderBasis();
        point = info.targetOffset.GetPosition(basis.m_Position, basis.m_Orientation);
        return true;
    }

    void MissileEffect::Controller::StartHoming()
    {
        m_State = FlightState::Homing;
        // Started on entering homing, so time spent on the launch leg does not count against
        // homingTime.
        m_HomingTimer.Start();
    }

    void MissileEffect::Controller::Update(float dt)
    {
        // Tested before m_IsStarted, so Update must not run ahead of OnStart, when there is no
        // simulation yet and the flight would end here.
        if (GetParticleSimulation() == nullptr)
        {
            m_State = FlightState::Finished;
            return;
        }
        if (!m_Owner.m_IsStarted || m_State == FlightState::Finished)
        {
            return;
        }
        const SpawnInfo& info = m_Owner.m_SpawnInfo;
        const float step = info.speed * dt;
        switch (m_State)
        {
        case FlightState::Launch:
        {
            const IRender* render = info.source != nullptr ? info.source->GetIRenderPtr() : nullptr;
            if (render == nullptr)
            {
                m_State = FlightState::Finished;
                return;
            }
            const GalaxyBasis& source = render->GetRenderBasis();
            // The source is read only in this state; from here on the missile flies free of it.
            // This update places the missile, and travel begins with the next one.
            m_Basis.m_Position = info.sourceOffset.GetPosition(source.m_Position, source.m_Orientation);
            m_Basis.m_Orientation = info.orientation.GetMatrix(source.m_Orientation);
            m_Basis.m_Orientation.Orthonormalize();
            m_LaunchBasis = m_Basis;
            // A distance within 0.1 of zero, such as 0.05, skips the launch leg. The record's
            // default of -1 does not: it enters the leg and leaves it after one step, as no length
            // is below zero.
            if (Math::IsNear(info.launchDistance, 0.0f, 0.1f))
            {
                StartHoming();
            }
            else
            {
                m_State = FlightState::LaunchLeg;
            }
            return;
        }
        case FlightState::LaunchLeg:
            m_Basis.m_Position += m_Basis.m_Orientation.GetForward() * step;
            m_Basis.m_Position.Normalize();
            // Measured from the launch point after the move, so the leg may run past its distance
            // by part of a step: with a distance of 100 and steps of 30, homing starts at 120.
            if (m_LaunchBasis.m_Position.GetVectorToPrecise(m_Basis.m_Position).GetLength() > info.launchDistance)
            {
                StartHoming();
            }
            return;
        case FlightState::Homing:
        {
            GalaxyPosition target;
            if (!GetTargetPoint(target))
            {
                m_State = FlightState::Finished;
                return;
            }
            const Vector3 toTarget = m_Basis.m_Position.GetVectorToPrecise(target);
            const float distance = toTarget.GetLength();
            // Exactly on the target there is no direction to turn to, so the heading stays and the
            // division by zero is avoided.
            if (distance > 0.0f)
            {
                const Matrix33 desired =
                    Matrix33::CreateOrientation(toTarget / distance, m_Basis.m_Orientation.GetUp());
                // The turn is limited to turnRate * dt, for example 2 radians per second over 0.05
                // seconds gives 0.1 radians. The move below follows the turned heading, which
                // makes the path a curve.
                Matrix33::RotateTowards(desired, m_Basis.m_Orientation, info.turnRate * dt);
            }
            m_Basis.m_Position += m_Basis.m_Orientation.GetForward() * step;
            m_Basis.m_Position.Normalize();
            // Half a step is enough for a head-on flight at a still target, since positions lie
            // one step apart. With a step of 10 and 18 to go, the first move leaves 8, outside the
            // 5 allowed; the next passes the target by 2 and lands.
            if (Math::IsNear(m_Basis.m_Position.GetVectorToPrecise(target).GetLength(), 0.0f, step * 0.5f))
            {
                m_State = FlightState::Finished;
                m_Basis.m_Position = target;
            }
            else if (m_HomingTimer.GetElapsedTime() > info.homingTime)
            {
                m_State = FlightState::FinalApproach;
            }
            return;
        }
        case FlightState::FinalApproach:
        {
            GalaxyPosition target;
            if (!GetTargetPoint(target))
            {
                m_State = FlightState::Finished;
                return;
            }
            const Vector3 toTarget = m_Basis.m_Position.GetVectorToPrecise(target);
            const float distance = toTarget.GetLength();
            // Tested before the move here, unlike in homing, so the missile never passes the
            // target. With a step of zero or more this also takes a distance of 0 out before the
            // division.
            if (distance <= step)
            {
                m_State = FlightState::Finished;
                m_Basis.m_Position = target;
                return;
            }
            m_Basis.m_Orientation = Matrix33::CreateOrientation(toTarget / distance, m_Basis.m_Orientation.GetUp());
            m_Basis.m_Position += m_Basis.m_Orientation.GetForward() * step;
            m_Basis.m_Position.Normalize();
            return;
        }
        case FlightState::Finished:
            return;
        }
    }

    MissileEffect::~MissileEffect()
    {
        // The simulation was made with m_Controller, so it is given back while that member still
        // exists.
        if (m_Controller.GetParticleSimulation() != nullptr)
        {
            if (EffectSimulationFactory* factory = EffectSimulationFactory::Get())
            {
                factory->DestroySimulation(m_Controller.GetParticleSimulation());
            }
        }
    }

    bool MissileEffect::IsAcceptedByCulling(const SpawnInfo& spawnInfo)
    {
        return EffectCulling::IsMarked(EffectCulling::Mark::Visible, spawnInfo.source, spawnInfo.target);
    }

    void MissileEffect::Start(EffectParent* parent, const SpawnInfo& spawnInfo, float startDelay)
    {
        SetStartDelay(startDelay);
        if (parent != nullptr)
        {
            parent->AddChild(this);
        }
        m_SpawnInfo = spawnInfo;
    }

    void MissileEffect::OnStart()
    {
        EffectSimulationFactory* factory = EffectSimulationFactory::Get();
        // Without a factory or a definition no simulation is made, and the next Update finishes
        // the missile.
        if (m_Controller.GetParticleSimulation() == nullptr && factory != nullptr && m_SpawnInfo.definition != nullptr)
        {
            factory->CreateSimulation(*m_SpawnInfo.definition, m_Controller);
        }
    }
}
