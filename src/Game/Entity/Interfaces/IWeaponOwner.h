#pragma once
// What the buff modifier getters ask of an entity's weapons before combat
// exists: how many weapons it holds. Weapons, points, banks and firing come
// with combat, which completes this interface; until then an owner holds
// none.

namespace Kvar
{
    class Entity;

    class IWeaponOwner
    {
    public:
        virtual ~IWeaponOwner() = default;
        virtual int GetWeaponCount() const { return 0; }
    };

    // The number of weapons of the entity's weapon owner, 0 without one.
    int GetEntityWeaponCount(const Entity& entity);
}
