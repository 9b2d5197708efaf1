#pragma once
// Turns a stationary unit (a star base, an orbital module) towards or away
// from the orbit body it circles, or spins it about an axis, playing its
// looping rotation sound while a turn is under way. A shield generator
// module faces the other way to the one asked, so its dish points out.
//
// The rotation sound is the unit's own: started when a turn starts, kept
// playing (its place following the unit) while it goes on, stopped when the
// turn ends and when the unit goes.

#include "Engine/Sound/Sound.h"

namespace Kvar
{
    class Entity;
    class GalaxyPosition;
    class IAutoRotateDef;
    class Vector3;

    class IAutoRotate
    {
    public:
        IAutoRotate(Entity* owner, const IAutoRotateDef* def);
        virtual ~IAutoRotate();
        IAutoRotate(const IAutoRotate&) = delete;
        IAutoRotate& operator=(const IAutoRotate&) = delete;

        const IAutoRotateDef* GetAutoRotateDef() const { return m_def; }
        const Sound3D& GetRotateSound() const { return m_rotateSound; }

        // Faces the orbit body (or away from it) at the definition's speed;
        // facing None never turns.
        void Update(Entity* rotator, const Entity* orbitBody, float elapsed);
        void RotateTowardsPosition(float elapsed, const GalaxyPosition& position, float speed);
        // True once the turn is done.
        bool RotateTowardsDirection(float elapsed, const Vector3& direction, float speed, const Vector3& up);
        void RotateAboutAxis(float elapsed, const Vector3& axis, float speed);

    private:
        void StopRotateSound();

        Sound3D m_rotateSound;
        Entity* m_owner;
        const IAutoRotateDef* m_def;
    };
}
