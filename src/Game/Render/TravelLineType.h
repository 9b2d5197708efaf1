#pragma once
// The kinds of order line the galaxy view draws from a unit to where it is
// going, each with a base and a pulse colour (HUDColor's
// "travelLineBaseColor:<name>" and "travelLinePulseColor:<name>" keys, in
// value order).

#include "Engine/Archive/EnumText.h"

#define KVAR_TRAVEL_LINE_TYPE(X, XN) \
    X(Moving)                        \
    X(Hyperspacing)                  \
    X(Attacking)                     \
    X(TargetPosition)                \
    X(ArbitraryPosition)             \
    X(ArbitraryPositionOnPlane)      \
    X(ArbitraryPositionPlaneOffset)  \
    X(RallyPoint)

namespace Kvar
{
    KVAR_NAMED_ENUM(TravelLineType, KVAR_TRAVEL_LINE_TYPE)
}
