/*
 * Ties the name ResourceAsteroid to ResourceAsteroidDef in the entity definition factory.
 */
#include "Game/Entity/Types/ResourceAsteroidDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(ResourceAsteroid, ResourceAsteroidDef)
