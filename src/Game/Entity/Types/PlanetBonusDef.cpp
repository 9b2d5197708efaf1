/*
 * Registers the planet bonus definition with the entity definition factory.
 */
#include "Game/Entity/Types/PlanetBonusDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(PlanetBonus, PlanetBonusDef)
