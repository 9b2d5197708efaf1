/*
 * Defines a named enumeration of two values, ForAllPlayers and PerPlayer, from one list.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_BUFF_STACKING_LIMIT_TYPE(X, XN) \
    X(ForAllPlayers)                         \
    X(PerPlayer)

namespace Kvar
{
    KVAR_NAMED_ENUM(BuffStackingLimitType, KVAR_BUFF_STACKING_LIMIT_TYPE)
}
