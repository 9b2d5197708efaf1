/*
 * Ties the DebrisDef record to the Debris entity type for the definition factory.
 */
#include "Game/Entity/Types/DebrisDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(Debris, DebrisDef)
