/*
 * Ties the name Quest to QuestDef in the entity definition factory.
 */
#include "Game/Entity/Types/QuestDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(Quest, QuestDef)
