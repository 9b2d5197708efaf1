/*
 * Ties the StarBaseUpgrade entity type to StarBaseUpgradeDef in the definition factory.
 */
#include "Game/Entity/Types/StarBaseUpgradeDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(StarBaseUpgrade, StarBaseUpgradeDef)
