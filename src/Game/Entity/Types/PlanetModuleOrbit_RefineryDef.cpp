/*
 * Sets up the definition factory for the refinery module.
 */
#include "Game/Entity/Types/PlanetModuleOrbit_RefineryDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(PlanetModuleRefinery, PlanetModuleOrbit_RefineryDef)
