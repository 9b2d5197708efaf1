/*
 * Sets up the definition factory for the standard module.
 */
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(PlanetModuleStandard, PlanetModuleOrbit_StandardDef)
