/*
 * Registers the planet connection definition with the entity definition factory.
 */
#include "Game/Entity/Types/PlanetConnectionDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(PlanetConnection, PlanetConnectionDef)
