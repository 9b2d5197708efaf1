/*
 * Ties AbilityDef to the Ability entity type through the definition factory macro.
 */
#include "Game/Entity/Types/AbilityDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(Ability, AbilityDef)
