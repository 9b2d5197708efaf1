#pragma once
// How much fleet supply a game's options give every player.

#include "Engine/Archive/EnumText.h"

#define KVAR_FLEET_SUPPLY_SCALAR(X, XN) X(Small) X(Normal) X(Large)

namespace Kvar
{
    KVAR_NAMED_ENUM(FleetSupplyScalar, KVAR_FLEET_SUPPLY_SCALAR)
}
