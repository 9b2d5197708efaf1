/*
 * Ties the StarBase entity type to StarBaseDef in the definition factory.
 */
#include "Game/Entity/Types/StarBaseDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(StarBase, StarBaseDef)
