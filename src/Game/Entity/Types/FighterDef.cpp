/*
 * Registers the fighter's definition class with the entity definition factory.
 */
#include "Game/Entity/Types/FighterDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(Fighter, FighterDef)
