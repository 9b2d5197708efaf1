/*
 * Lists the envoy states once, so the enum and its names stay in step.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_ENVOY_STATE(X, XN)    \
    X(GoingToTargetPlanet)         \
    X(DecreasingPlanetsAllegiance) \
    X(ReturningToHomeworld)

namespace Kvar
{
    KVAR_NAMED_ENUM(EnvoyState, KVAR_ENVOY_STATE)
}
