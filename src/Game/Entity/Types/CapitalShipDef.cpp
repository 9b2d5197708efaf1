/*
 * Ties the CapitalShipDef record to the CapitalShip entity type for the definition factory.
 */
#include "Game/Entity/Types/CapitalShipDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(CapitalShip, CapitalShipDef)
