/*
 * Advances a particle by one step, working out the whole result in locals before storing any of
 * it, so that a refused step leaves the particle as it was.
 */
#include "Game/Render/Particle/Particle.h"

#include "Engine/Math/Math.h"

namespace Kvar
{
    namespace
    {
        bool IsFiniteVector(const Vector3& v)
        {
            return Math::IsFinite(v.x) && Math::IsFinite(v.y) && Math::IsFinite(v.z);
        }
    }

    bool Particle::Update(float dt)
    {
        const Vector3 velocity = m_Velocity + m_LinearAcceleration * dt;
        // Uses the new velocity: a velocity of 10, an acceleration of 2 and a dt of 0.5 give 11
        // and a move of 5.5.
        const Vector3 sectorPosition = m_Position.m_SectorPosition + velocity * dt;
        const float rotation = m_Rotation + m_AngularSpeed * dt;
        if (!IsFiniteVector(velocity) || !IsFiniteVector(sectorPosition))
        {
            return false;
        }
        m_Velocity = velocity;
        m_LinearAcceleration = Vector3();
        m_Position.m_SectorPosition = sectorPosition;
        m_Rotation = rotation;
        return true;
    }
}
