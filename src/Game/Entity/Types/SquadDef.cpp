/*
 * Ties the Squad entity type to SquadDef through the definition factory.
 */
#include "Game/Entity/Types/SquadDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(Squad, SquadDef)
