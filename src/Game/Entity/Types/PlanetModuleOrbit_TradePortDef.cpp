/*
 * Sets up the definition factory for the trade port module.
 */
#include "Game/Entity/Types/PlanetModuleOrbit_TradePortDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(PlanetModuleTradePort, PlanetModuleOrbit_TradePortDef)
