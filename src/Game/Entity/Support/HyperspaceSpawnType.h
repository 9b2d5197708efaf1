/*
 * Lists the hyperspace spawn types in one macro, which KVAR_NAMED_ENUM turns into an enum.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_HYPERSPACE_SPAWN_TYPE(X, XN) \
    X(FleetBeacon)                        \
    X(PirateRaid)                         \
    X(Rebellion)

namespace Kvar
{
    KVAR_NAMED_ENUM(HyperspaceSpawnType, KVAR_HYPERSPACE_SPAWN_TYPE)
}
