#pragma once
// What the gravity-well tree asks of an entity's damage: whether it is dead
// and whether it still plays its death effects. Hull, shields and death come
// with damage application, which completes this interface; until then a
// living entity is answered.

namespace Kvar
{
    class IDamage
    {
    public:
        virtual ~IDamage() = default;
        virtual bool IsDead() const { return false; }
        virtual bool ShouldPlayDeathEffects() const { return false; }

        // Asked by the shield flash: shield points over their maximum, 0 to
        // 1. None until the shields are built.
        virtual float GetShieldPointsPerc() const { return 0.0f; }
    };
}
