/*
 * Moves one particle simulation along a straight line. Start only stores the request; OnStart has
 * the factory make the simulation with m_Controller attached, and the destructor gives it back. In
 * between, Update advances m_Basis, and GetBasis hands it out while the effect is started and
 * unfinished. The first Update only places the start, and later ones travel.
 */
#include "Game/Render/Effect/LinearPathEffect.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Render/Effect/EffectCulling.h"
#include "Game/Render/Effect/EffectSimulationFactory.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    bool LinearPathEffect::Controller::GetBasis(GalaxyBasis& basis)
    {
        if (!m_Owner.m_IsStarted || m_IsFinished)
        {
            return false;
        }
        basis = m_Basis;
        return true;
    }

    void LinearPathEffect::Controller::Update(float dt)
    {
        // This test comes before the one for m_IsStarted, so an Update ahead of OnStart would
        // finish the effect: there is no simulation yet.
        if (GetParticleSimulation() == nullptr)
        {
            m_IsFinished = true;
            return;
        }
        if (!m_Owner.m_IsStarted || m_IsFinished)
        {
            return;
        }
        const SpawnInfo& info = m_Owner.m_SpawnInfo;
        if (!m_IsInitialized)
        {
            m_IsInitialized = true;
            const Entity* start = info.startAtA ? info.entityA : info.entityB;
            const IRender* render = start != nullptr ? start->GetIRenderPtr() : nullptr;
            if (render == nullptr)
            {
                m_IsFinished = true;
                return;
            }
            // The start entity's basis is read this once; if the entity moves afterwards, the path
            // does not follow it.
            const GalaxyBasis& startBasis = render->GetRenderBasis();
            m_Basis.m_Position = info.offset.GetPosition(startBasis.m_Position, startBasis.m_Orientation);
            const Matrix33 orientation = info.orientation.GetMatrix(startBasis.m_Orientation);
            const Vector3 toTarget = m_Basis.m_Position.GetVectorToPrecise(info.targetPosition);
            const float distance = toTarget.GetLength();
            // The negated comparison also catches a NaN distance, which would otherwise reach the
            // division below.
            if (!(distance > 0.0f))
            {
                // Already there: no direction to face.
                m_Basis.m_Orientation = orientation;
                m_Basis.m_Position = info.targetPosition;
                m_IsFinished = true;
                return;
            }
            // Forward comes from the path, and the record's orientation adds only its row 1 as the
            // second direction. The facing is final here, since later steps change just the
            // position.
            m_Basis.m_Orientation = Matrix33::CreateOrientation(toTarget / distance, orientation.GetRow(1));
            m_Basis.m_Orientation.Orthonormalize();
            return;
        }
        const Vector3 toTarget = m_Basis.m_Position.GetVectorToPrecise(info.targetPosition);
        const float remaining = toTarget.GetLength();
        const float step = info.speed * dt;
        // At speed 100 and a dt of 0.05 the step is 5: with 12 left the position moves on and
        // leaves 7, with 3 left it is put exactly on the target instead of passing it.
        if (remaining <= step)
        {
            m_IsFinished = true;
            m_Basis.m_Position = info.targetPosition;
            return;
        }
        m_Basis.m_Position += toTarget / remaining * step;
        m_Basis.m_Position.Normalize();
    }

    LinearPathEffect::~LinearPathEffect()
    {
        // The simulation was created with m_Controller, a member of this object, so it has to be
        // given back before that member is gone.
        if (m_Controller.GetParticleSimulation() != nullptr)
        {
            if (EffectSimulationFactory* factory = EffectSimulationFactory::Get())
            {
                factory->DestroySimulation(m_Controller.GetParticleSimulation());
            }
        }
    }

    bool LinearPathEffect::IsAcceptedByCulling(const SpawnInfo& spawnInfo)
    {
        return EffectCulling::IsMarked(EffectCulling::Mark::Visible, spawnInfo.entityA, spawnInfo.entityB);
    }

    void LinearPathEffect::Start(EffectParent* parent, const SpawnInfo& spawnInfo, float startDelay)
    {
        SetStartDelay(startDelay);
        if (parent != nullptr)
        {
            parent->AddChild(this);
        }
        m_SpawnInfo = spawnInfo;
    }

    void LinearPathEffect::OnStart()
    {
        EffectSimulationFactory* factory = EffectSimulationFactory::Get();
        // An existing simulation is never replaced. If the factory or the definition is missing,
        // none is made and the next Update ends the effect.
        if (m_Controller.GetParticleSimulation() == nullptr && factory != nullptr && m_SpawnInfo.definition != nullptr)
        {
            factory->CreateSimulation(*m_SpawnInfo.definition, m_Controller);
        }
    }
}
