#pragma once
// What a kill was, as the diplomacy weighs it; the names label the
// definition's per-kind records of relationship changes.

#include "Engine/Archive/EnumText.h"

#define KVAR_MILITARY_ACTION_TYPE(X, XN) \
    X(KilledShip)                        \
    X(KilledCivilianStructure)           \
    X(KilledTacticalStructure)           \
    X(KilledPlanet)                      \
    X(KilledStarbase)

namespace Kvar
{
    KVAR_NAMED_ENUM(MilitaryActionType, KVAR_MILITARY_ACTION_TYPE)
}
