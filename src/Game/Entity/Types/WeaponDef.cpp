/*
 * Ties the Weapon entity type to WeaponDef in the definition factory.
 */
#include "Game/Entity/Types/WeaponDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(Weapon, WeaponDef)
