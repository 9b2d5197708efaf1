/*
 * Sets up the definition factory for the ship factory module.
 */
#include "Game/Entity/Types/PlanetModuleOrbit_ShipFactoryDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(PlanetModuleShipFactory, PlanetModuleOrbit_ShipFactoryDef)
