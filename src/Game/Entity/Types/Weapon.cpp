/*
 * Builds the weapon entity on its definition and ties both classes to the entity factory.
 */
#include "Game/Entity/Types/Weapon.h"

#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/WeaponDef.h"

namespace Kvar
{
    Weapon::Weapon(WeaponDef& def)
        : Entity(&def)
    {
    }

    Weapon::~Weapon() = default;
}

KVAR_ENTITY_CLASS_FACTORY(Weapon, Weapon, WeaponDef)
