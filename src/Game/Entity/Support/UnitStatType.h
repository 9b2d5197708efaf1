#pragma once
// The running statistics of a combat unit; the names are their save keys.

#include "Engine/Archive/EnumText.h"

#define KVAR_UNIT_STAT_TYPE(X, XN) \
    X(NumFightersBuilt)            \
    X(NumFightersLost)             \
    X(ShieldDamageTaken)           \
    X(HullDamageTaken)             \
    X(ShieldDamageDone)            \
    X(HullDamageDone)              \
    X(NumFightersKilled)           \
    X(NumFrigatesKilled)           \
    X(NumCapitalShipsKilled)       \
    X(NumModulesKilled)            \
    X(NumStarBasesKilled)

namespace Kvar
{
    KVAR_NAMED_ENUM(UnitStatType, KVAR_UNIT_STAT_TYPE)
}
