#pragma once
// The step of a cargo ship's run, in cycle order. Saved as its number; the
// names serve the debug text.

#include "Engine/Archive/EnumText.h"

#define KVAR_CARGO_SHIP_STATE(X, XN) \
    X(FindPickupModule)              \
    X(Pickup)                        \
    X(FindDropoffModule)             \
    X(Dropoff)

namespace Kvar
{
    KVAR_NAMED_ENUM(CargoShipState, KVAR_CARGO_SHIP_STATE)
}
