/*
 * Declares a named enum of the two planet connection kinds from one list.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_PLANET_CONNECTION_TYPE(X, XN) \
    X(PhaseLane)                           \
    X(Wormhole)

namespace Kvar
{
    KVAR_NAMED_ENUM(PlanetConnectionType, KVAR_PLANET_CONNECTION_TYPE)
}
