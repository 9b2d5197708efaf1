/*
 * Ties the SpaceMine entity to SpaceMineDef, its definition record, through the factory macro.
 */
#include "Game/Entity/Types/SpaceMineDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(SpaceMine, SpaceMineDef)
