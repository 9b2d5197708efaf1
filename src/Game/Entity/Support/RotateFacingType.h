/*
 * Declares the facing choices from one list, which KVAR_NAMED_ENUM turns into the enum.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_ROTATE_FACING_TYPE(X, XN) \
    X(None)                            \
    X(TowardsOrbitBody)                \
    X(AwayFromOrbitBody)

namespace Kvar
{
    KVAR_NAMED_ENUM(RotateFacingType, KVAR_ROTATE_FACING_TYPE)
}
