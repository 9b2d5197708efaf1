#pragma once
// The mass of an entity that moves under its own engines. The rigid body
// divides by it (velocities, the inverse inertia tensor), so a read that
// leaves no finite mass of at least MIN_MASS is reported and replaced by
// MIN_MASS: no infinite or NaN value can reach the simulation from a file.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class IRigidBodyDefinition : public Archivable
    {
    public:
        static constexpr float MIN_MASS = 0.001f;

        IRigidBodyDefinition() = default;
        virtual ~IRigidBodyDefinition() = default;

        float GetMass() const { return m_mass; }
        void SetMass(float mass) { m_mass = mass; }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

    private:
        float m_mass = 0.0f;
    };
}
