#pragma once
// The kinds of elevator drawn on a planet's surface; a race names one mesh
// per kind, keyed by these names.

#include "Engine/Archive/EnumText.h"

#define KVAR_PLANET_ELEVATOR_TYPE(X, XN) \
    X(TaxCenter)                         \
    X(CultureCenter)                     \
    X(MetalExtractor)                    \
    X(CrystalExtractor)                  \
    X(Bunker)                            \
    X(GoodsFactory)                      \
    X(ProductionCenter)

namespace Kvar
{
    KVAR_NAMED_ENUM(PlanetElevatorType, KVAR_PLANET_ELEVATOR_TYPE)
}
