/*
 * Ties the name Player to PlayerDef in the entity definition factory.
 */
#include "Game/Entity/Types/PlayerDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(Player, PlayerDef)
