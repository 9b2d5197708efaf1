/*
 * Ties the Star entity type to StarDef in the definition factory.
 */
#include "Game/Entity/Types/StarDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(Star, StarDef)
