/*
 * Registers the planet definition with the entity definition factory.
 */
#include "Game/Entity/Types/PlanetDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(Planet, PlanetDef)
