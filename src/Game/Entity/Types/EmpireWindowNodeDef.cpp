/*
 * Ties the EmpireWindowNodeDef record to the EmpireWindowNode type for the definition factory.
 */
#include "Game/Entity/Types/EmpireWindowNodeDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(EmpireWindowNode, EmpireWindowNodeDef)
