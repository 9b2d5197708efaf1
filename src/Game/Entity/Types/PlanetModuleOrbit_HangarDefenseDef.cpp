/*
 * Sets up the definition factory for the hangar defence module.
 */
#include "Game/Entity/Types/PlanetModuleOrbit_HangarDefenseDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(PlanetModuleHangarDefense, PlanetModuleOrbit_HangarDefenseDef)
