/*
 * Lists the cohesion ranges once, for KVAR_NAMED_ENUM to declare as CohesionRange.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_COHESION_RANGE(X, XN) \
    X(None)                        \
    X(Near)                        \
    X(Far)

namespace Kvar
{
    KVAR_NAMED_ENUM(CohesionRange, KVAR_COHESION_RANGE)
}
