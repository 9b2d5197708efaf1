#pragma once
// The mark of an entity that sits in a gravity well and could be carried
// round it, with the velocity of its last orbital step. No orbiter of the
// game is affected by gravity, so the orbit system never moves one; the step
// is kept for the types that will be.

#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class Entity;

    class IOrbiter
    {
    public:
        virtual ~IOrbiter() = default;
        virtual bool IsAffectedByGravity() const = 0;

        // One degree per second about the parent's up axis, keeping the
        // distance to the parent. A step of 0 or less keeps the last orbit
        // velocity.
        void UpdateOrbit(Entity& thisEntity, float dt);

        const Vector3& GetOrbitVelocity() const { return m_OrbitVelocity; }
        void SetOrbitVelocity(const Vector3& velocity) { m_OrbitVelocity = velocity; }

    private:
        Vector3 m_OrbitVelocity;
    };
}
