/*
 * Gives KVAR_NAMED_ENUM the two names of ActionCountType, Infinite and Finite.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_ACTION_COUNT_TYPE(X, XN) \
    X(Infinite)                       \
    X(Finite)

namespace Kvar
{
    KVAR_NAMED_ENUM(ActionCountType, KVAR_ACTION_COUNT_TYPE)
}
