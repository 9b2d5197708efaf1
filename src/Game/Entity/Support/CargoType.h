/*
 * Lists the kinds of cargo once, for KVAR_NAMED_ENUM to declare as CargoType.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_CARGO_TYPE(X, XN) \
    X(TradeCredits)            \
    X(RefineryResources)       \
    X(Diplomacy)

namespace Kvar
{
    KVAR_NAMED_ENUM(CargoType, KVAR_CARGO_TYPE)
}
