#include "Game/Entity/Interfaces/IRigidBody.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRigidBodyDefinition.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Interfaces/PlayerMassFactors.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Player/IPlayer.h"
#include "Game/Space/GalaxyBasis.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    IRigidBody::IRigidBody(Entity* owner, const IRigidBodyDefinition* definition)
        : m_pOwnerEntity(owner)
        , m_pDefinition(definition)
    {
        // The owner has no player yet (its index is set after construction),
        // so the mass is the definition's; the owner is not asked while it is
        // still being built.
        const float inverseMass =
            1.0f / (definition != nullptr ? std::max(definition->GetMass(), IRigidBodyDefinition::MIN_MASS)
                                          : IRigidBodyDefinition::MIN_MASS);
        for (int i = 0; i < 3; ++i)
        {
            m_InertiaTensorInverse.m_Elements[i][i] = inverseMass;
        }
    }

    float IRigidBody::GetDefinitionMass() const
    {
        // The definition's read guarantees a positive mass; one built in code
        // without a mass gets the same floor.
        return m_pDefinition != nullptr ? std::max(m_pDefinition->GetMass(), IRigidBodyDefinition::MIN_MASS)
                                        : IRigidBodyDefinition::MIN_MASS;
    }

    float IRigidBody::MassFactorOf(const Entity* player)
    {
        const IPlayer* research = player != nullptr ? player->GetIPlayerPtr() : nullptr;
        if (research == nullptr)
        {
            return 1.0f;
        }
        const float reduction = research->GetResearchFloatModifier(ResearchFloatModifierType::MassReduction);
        return std::clamp(1.0f - reduction, 0.01f, 1.0f);
    }

    // A mass times 1 is that mass: the factor of no player changes nothing.
    float IRigidBody::GetMass() const
    {
        return GetDefinitionMass() * MassFactorOf(IPlayerOwned::GetEntityPlayerOwner(m_pOwnerEntity));
    }

    float IRigidBody::GetMass(PlayerMassFactors& factors) const
    {
        return GetDefinitionMass() * (m_pOwnerEntity != nullptr ? factors.FactorOf(*m_pOwnerEntity) : 1.0f);
    }

    void IRigidBody::ApplyLinearImpulse(const Vector3& impulse)
    {
        const float mass = GetMass();
        m_LinearMomentum = (m_LinearVelocity + impulse / mass) * mass;
    }

    void IRigidBody::SetLinearVelocity(const Vector3& velocity) { m_LinearMomentum = velocity * GetMass(); }

    void IRigidBody::SetAngularVelocity(const Vector3& velocity) { SetAngularVelocity(velocity, GetMass()); }

    void IRigidBody::SetAngularVelocity(const Vector3& velocity, float mass) { m_AngularMomentum = velocity * mass; }

    void IRigidBody::Integrate(float dt) { Integrate(dt, GetMass()); }

    void IRigidBody::Integrate(float dt, float mass)
    {
        ISpatialModification* modification = m_pOwnerEntity->GetISpatialModificationPtr();
        if (!Verify(modification != nullptr))
        {
            return;
        }
        GalaxyBasis& basis = modification->GetModifiableBasis();
        m_LinearMomentum += m_Force * dt;
        m_LinearVelocity = m_LinearMomentum / mass;
        basis.m_Position += m_LinearVelocity * dt;

        const Matrix33 worldInverseInertia =
            basis.m_Orientation * m_InertiaTensorInverse * Matrix33::Transpose(basis.m_Orientation);
        m_AngularMomentum += m_Torque * dt;
        m_AngularVelocity = m_AngularMomentum;
        // Column vector product: the world tensor times the momentum.
        m_AngularVelocity.Transform(Matrix33::Transpose(worldInverseInertia));

        const Vector3 turn = m_AngularVelocity * dt;
        const float angle = turn.GetLength();
        if (angle > 0.0f)
        {
            basis.m_Orientation = basis.m_Orientation * Matrix33::CreateRotationAxisAngle(turn / angle, angle);
            basis.m_Orientation.Orthonormalize();
        }
    }

    void IRigidBody::ClearForces()
    {
        m_Force = Vector3();
        m_Torque = Vector3();
    }

    bool IRigidBody::StaysAtRest(const Matrix33& orientation, float mass, float dt) const
    {
        // The world inverse inertia's diagonal then holds a positive term
        // (an entry of at least 0.5 squared times at least 1e-30), so each
        // component of the turned zero momentum sums a +0 with ±0s: +0.
        // Every test is made (no early exit): a body at rest passes them all.
        const auto& inertia = m_InertiaTensorInverse.m_Elements;
        const auto& rows = orientation.m_Elements;
        bool stays = mass > 0.0f && std::isfinite(mass) && dt > 0.0f && std::isfinite(dt);
        stays &= (inertia[0][1] == 0.0f) & (inertia[0][2] == 0.0f) & (inertia[1][0] == 0.0f) &
                 (inertia[1][2] == 0.0f) & (inertia[2][0] == 0.0f) & (inertia[2][1] == 0.0f);
        for (int r = 0; r < 3; ++r)
        {
            const float diagonal = inertia[r][r];
            const float x = std::abs(rows[r][0]);
            const float y = std::abs(rows[r][1]);
            const float z = std::abs(rows[r][2]);
            stays &= (diagonal >= 1e-30f) & (diagonal <= 1e30f) & (x <= 2.0f) & (y <= 2.0f) & (z <= 2.0f) &
                     ((x >= 0.5f) | (y >= 0.5f) | (z >= 0.5f));
        }
        return stays;
    }

    void IRigidBody::Load(Archive& archive)
    {
        archive.ReadVector3(u"linearVelocity", m_LinearVelocity);
        archive.ReadVector3(u"angularVelocity", m_AngularVelocity);
        archive.ReadVector3(u"force", m_Force);
        archive.ReadVector3(u"torque", m_Torque);
        archive.ReadVector3(u"linearMomentum", m_LinearMomentum);
        archive.ReadVector3(u"angularMomentum", m_AngularMomentum);
        archive.ReadMatrix33(u"inertiaTensorInverse", m_InertiaTensorInverse);
    }

    void IRigidBody::Save(Archive& archive) const
    {
        // The archive's write takes modifiable values; copies keep Save const.
        Vector3 values[] = {m_LinearVelocity, m_AngularVelocity, m_Force,
                            m_Torque,         m_LinearMomentum,  m_AngularMomentum};
        archive.WriteVector3(u"linearVelocity", values[0]);
        archive.WriteVector3(u"angularVelocity", values[1]);
        archive.WriteVector3(u"force", values[2]);
        archive.WriteVector3(u"torque", values[3]);
        archive.WriteVector3(u"linearMomentum", values[4]);
        archive.WriteVector3(u"angularMomentum", values[5]);
        Matrix33 inertia = m_InertiaTensorInverse;
        archive.WriteMatrix33(u"inertiaTensorInverse", inertia);
    }

    uint32_t IRigidBody::GetCheckSum() const
    {
        return CalculateVector3CheckSum(m_LinearVelocity) + CalculateVector3CheckSum(m_AngularVelocity) +
               CalculateVector3CheckSum(m_Force) + CalculateVector3CheckSum(m_Torque) +
               CalculateVector3CheckSum(m_LinearMomentum) + CalculateVector3CheckSum(m_AngularMomentum) +
               CalculateMatrix33CheckSum(m_InertiaTensorInverse);
    }
}
