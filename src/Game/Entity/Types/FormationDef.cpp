/*
 * Ties the Formation entity type to FormationDef through the definition factory.
 */
#include "Game/Entity/Types/FormationDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(Formation, FormationDef)
