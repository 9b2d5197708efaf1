/*
 * Ties the name PlanetModuleWeaponDefense to PlanetModuleOrbit_WeaponDefenseDef in the entity
 * definition factory.
 */
#include "Game/Entity/Types/PlanetModuleOrbit_WeaponDefenseDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(PlanetModuleWeaponDefense, PlanetModuleOrbit_WeaponDefenseDef)
