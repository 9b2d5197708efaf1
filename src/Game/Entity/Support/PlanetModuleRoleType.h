/*
 * Declares the named enum of planet module roles from one macro list.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

/* Order matters, because PlanetModules passes a role's numeric value to the planet when it asks
   for an entry offset. The Invalid value that code elsewhere compares against is not an entry
   here, so it must not be added to this list. */
#define KVAR_PLANET_MODULE_ROLE_TYPE(X, XN) \
    X(FRIGATEFACTORY)                       \
    X(CAPITALSHIPFACTORY)                   \
    X(CULTURE)                              \
    X(TRADEPORT)                            \
    X(REFINERY)                             \
    X(CRYSTALEXTRACTOR)                     \
    X(METALEXTRACTOR)                       \
    X(JUMPBLOCKER)                          \
    X(WEAPONDEFENSE)                        \
    X(HANGARDEFENSE)                        \
    X(RESEARCHCOMBAT)                       \
    X(RESEARCHNONCOMBAT)                    \
    X(ANTIMATTERRECHARGER)                  \
    X(NANOWEAPONJAMMER)                     \
    X(REPAIRPLATFORM)                       \
    X(PHASEGATE)                            \
    X(SHIELDGENERATOR)                      \
    X(CANNON)                               \
    X(SPACEMINE)

namespace Kvar
{
    KVAR_NAMED_ENUM(PlanetModuleRoleType, KVAR_PLANET_MODULE_ROLE_TYPE)
}
