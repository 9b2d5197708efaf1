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
    };
}
