/*
 * Ties the name ResearchSubject to ResearchSubjectDef in the entity definition factory.
 */
#include "Game/Entity/Types/ResearchSubjectDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(ResearchSubject, ResearchSubjectDef)
