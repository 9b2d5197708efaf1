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
    namespace
    {
        // Four floats handled at once; the fourth lane is 0 and unused.
        using Lanes = float __attribute__((vector_size(16)));

        // The momentum turned into the world's frame: v W^T, where W = O I O^T
        // is the world inverse inertia of the orientation O and the body's
        // inverse inertia I. Each element is the sum Matrix33's product and
        // Vector3::Transform make, term by term in the same order (x0 y0 +
        // x1 y1) + x2 y2, so every bit is theirs; the sums run down the
        // columns, three at once, which needs only O's columns (I's and O's
        // elements are each taken as one factor for a whole column).
        Vector3 TurnedIntoWorld(const Matrix33& orientation, const Matrix33& inverseInertia, const Vector3& momentum)
        {
            const auto& o = orientation.m_Elements;
            const auto& inertia = inverseInertia.m_Elements;
            const Lanes oColumns[3] = {Lanes{o[0][0], o[1][0], o[2][0], 0.0f}, Lanes{o[0][1], o[1][1], o[2][1], 0.0f},
                                       Lanes{o[0][2], o[1][2], o[2][2], 0.0f}};
            // The columns of A = O I: A[i][k] = O[i][0] I[0][k] + O[i][1] I[1][k] + O[i][2] I[2][k].
            Lanes a[3];
            for (int k = 0; k < 3; ++k)
            {
                a[k] = oColumns[0] * inertia[0][k] + oColumns[1] * inertia[1][k] + oColumns[2] * inertia[2][k];
            }
            // The columns of W = A O^T: W[i][j] = A[i][0] O[j][0] + A[i][1] O[j][1] + A[i][2] O[j][2].
            Lanes w[3];
            for (int j = 0; j < 3; ++j)
            {
                w[j] = a[0] * o[j][0] + a[1] * o[j][1] + a[2] * o[j][2];
            }
            // (v W^T)[i] = v.x W[i][0] + v.y W[i][1] + v.z W[i][2].
            const Lanes turned = w[0] * momentum.x + w[1] * momentum.y + w[2] * momentum.z;
            return Vector3(turned[0], turned[1], turned[2]);
        }
    }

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
        Integrate(dt, mass, modification->GetModifiableBasis());
    }

    void IRigidBody::Integrate(float dt, float mass, GalaxyBasis& basis)
    {
        m_LinearMomentum += m_Force * dt;
        m_LinearVelocity = m_LinearMomentum / mass;
        basis.m_Position += m_LinearVelocity * dt;

        m_AngularMomentum += m_Torque * dt;
        // Column vector product: the world tensor times the momentum.
        m_AngularVelocity = TurnedIntoWorld(basis.m_Orientation, m_InertiaTensorInverse, m_AngularMomentum);

        const Vector3 turn = m_AngularVelocity * dt;
        const float angle = turn.GetLength();
        if (angle > 0.0f)
        {
            basis.m_Orientation = basis.m_Orientation * Matrix33::CreateRotationAxisAngle(turn / angle, angle);
            basis.m_Orientation.Orthonormalize();
        }
    }

    bool IRigidBody::StaysAtRest(const Matrix33& orientation, float mass, float dt) const
    {
        // The world inverse inertia's diagonal then holds a positive term
        // (an entry of at least 0.5 squared times at least 1e-30), so each
        // component of the turned zero momentum sums a +0 with ±0s: +0.
        // Every test is made (no early exit): a body at rest passes them
        // all. The tests compare the floats' bits, which order the magnitudes
        // of floats as the floats do; a NaN's bits lie above every bound
        // tested from above, so a NaN passes no "at most" test and fails.
        constexpr uint32_t MAGNITUDE = 0x7fffffffu;
        constexpr uint32_t HALF = std::bit_cast<uint32_t>(0.5f);
        constexpr uint32_t TWO = std::bit_cast<uint32_t>(2.0f);
        constexpr uint32_t LEAST_DIAGONAL = std::bit_cast<uint32_t>(1e-30f);
        constexpr uint32_t MOST_DIAGONAL = std::bit_cast<uint32_t>(1e30f);
        const auto& inertia = m_InertiaTensorInverse.m_Elements;
        const auto& rows = orientation.m_Elements;
        bool stays = mass > 0.0f && std::isfinite(mass) && dt > 0.0f && std::isfinite(dt);
        // Off the diagonal: +0 or -0. On it: a positive float in [1e-30,
        // 1e30] (the sign bit would put its bits above the bound).
        uint32_t offDiagonal = 0;
        bool diagonals = true;
        // Each row's largest magnitude at least a half, the largest of all at most 2.
        bool rowsBounded = true;
        uint32_t largestOfAll = 0;
        for (int r = 0; r < 3; ++r)
        {
            uint32_t largest = 0;
            for (int c = 0; c < 3; ++c)
            {
                const uint32_t element = std::bit_cast<uint32_t>(inertia[r][c]);
                if (c == r)
                {
                    diagonals &= (element - LEAST_DIAGONAL) <= (MOST_DIAGONAL - LEAST_DIAGONAL);
                }
                else
                {
                    offDiagonal |= element;
                }
                largest = std::max(largest, std::bit_cast<uint32_t>(rows[r][c]) & MAGNITUDE);
            }
            rowsBounded &= largest >= HALF;
            largestOfAll = std::max(largestOfAll, largest);
        }
        return stays & ((offDiagonal & MAGNITUDE) == 0) & diagonals & rowsBounded & (largestOfAll <= TWO);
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
