/*
 * Ties CannonShellDef to the CannonShell entity type through the definition factory macro.
 */
#include "Game/Entity/Types/CannonShellDef.h"

#include "Game/Entity/EntityDefFactory.h"

KVAR_ENTITY_DEF_FACTORY(CannonShell, CannonShellDef)
