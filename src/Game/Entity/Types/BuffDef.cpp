/*
 * Ties BuffDef to the Buff entity type through the definition factory macro.
 */
#include "Game/Entity/Types/BuffDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(Buff, BuffDef)
