/*
 * Ties the Fleet entity type to FleetDef through the definition factory.
 */
#include "Game/Entity/Types/FleetDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(Fleet, FleetDef)
