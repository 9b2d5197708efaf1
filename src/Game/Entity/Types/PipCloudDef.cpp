/*
 * Ties the PipCloud entity type to PipCloudDef for the definition factory.
 */
#include "Game/Entity/Types/PipCloudDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(PipCloud, PipCloudDef)
