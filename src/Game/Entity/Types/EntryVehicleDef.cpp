/*
 * Registers the entry vehicle's definition class with the entity definition factory.
 */
#include "Game/Entity/Types/EntryVehicleDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(EntryVehicle, EntryVehicleDef)
