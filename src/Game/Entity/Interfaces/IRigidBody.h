#pragma once
// The mass and momentum of an entity that moves under its own engines. The
// steering adds world forces and torques between steps; Integrate turns them
// into momentum, velocity, position and orientation (velocities first), and
// ClearForces empties them. The mass is read afresh at every use (research
// can lower it); the inverse inertia tensor keeps the mass of construction.

#include "Engine/Math/Matrix33.h"

#include <bit>
#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class GalaxyBasis;
    class IRigidBodyDefinition;
    class PlayerMassFactors;

    class IRigidBody
    {
    public:
        IRigidBody(Entity* owner, const IRigidBodyDefinition* definition);
        IRigidBody(const IRigidBody&) = delete;
        IRigidBody& operator=(const IRigidBody&) = delete;

        // The definition's mass, times 1 - the owner's "MassReduction"
        // research, that factor kept in [0.01, 1].
        float GetMass() const;
        // The same with the player's factor kept by a pass's table.
        float GetMass(PlayerMassFactors& factors) const;
        // The factor of a player's research on its units' masses: 1 - its
        // "MassReduction", kept in [0.01, 1]; 1 without a player.
        static float MassFactorOf(const Entity* player);
        void ApplyLinearImpulse(const Vector3& impulse);
        // The velocities follow at the next Integrate.
        void SetLinearVelocity(const Vector3& velocity);
        void SetAngularVelocity(const Vector3& velocity);
        void Integrate(float dt);
        // The same with the mass GetMass gave the caller in the same step
        // (the steering reads it for its forces before it integrates).
        void SetAngularVelocity(const Vector3& velocity, float mass);
        void Integrate(float dt, float mass);
        // The same on the owner's basis, which the caller has at hand.
        void Integrate(float dt, float mass, GalaxyBasis& basis);
        void ClearForces()
        {
            m_Force = Vector3();
            m_Torque = Vector3();
        }
        // Momenta, velocities, force and torque all +0 (a -0 would come
        // back from a step as +0).
        bool IsStill() const
        {
            return ((Bits(m_LinearVelocity) | Bits(m_AngularVelocity) | Bits(m_Force) | Bits(m_Torque) |
                     Bits(m_LinearMomentum) | Bits(m_AngularMomentum)) == 0);
        }
        // For a still body: an Integrate with no force or torque added
        // writes back every value as it is (bar the position's zero move)
        // when the mass and the step are finite and positive, the inverse
        // inertia a positive diagonal and each row of the orientation a
        // direction (entries within 2, one at least 0.5): the zero momentum
        // turned into the world is a +0 velocity again, and nothing
        // overflows into a NaN.
        bool StaysAtRest(const Matrix33& orientation, float mass, float dt) const;

        Vector3& GetForce() { return m_Force; }
        Vector3& GetTorque() { return m_Torque; }
        const Vector3& GetLinearVelocity() const { return m_LinearVelocity; }
        const Vector3& GetAngularVelocity() const { return m_AngularVelocity; }
        const Vector3& GetLinearMomentum() const { return m_LinearMomentum; }
        const Vector3& GetAngularMomentum() const { return m_AngularMomentum; }

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;

    private:
        static uint32_t Bits(const Vector3& v)
        {
            return std::bit_cast<uint32_t>(v.x) | std::bit_cast<uint32_t>(v.y) | std::bit_cast<uint32_t>(v.z);
        }
        float GetDefinitionMass() const;

        Entity* m_pOwnerEntity;
        const IRigidBodyDefinition* m_pDefinition;
        Vector3 m_LinearVelocity;
        Vector3 m_AngularVelocity;
        Vector3 m_Force;
        Vector3 m_Torque;
        Vector3 m_LinearMomentum;
        Vector3 m_AngularMomentum;
        Matrix33 m_InertiaTensorInverse{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    };
}
