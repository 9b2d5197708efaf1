#pragma once
// The two kinds of ship the spawn pages make.

#include "Engine/Archive/EnumText.h"

#define KVAR_SPAWN_SHIP_KIND(X, XN) X(CapitalShip) X(Frigate)

namespace Kvar
{
    KVAR_NAMED_ENUM(SpawnShipKind, KVAR_SPAWN_SHIP_KIND)
}
