/*
 * Lists the two spaces a target filter can allow.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_TARGET_SPACE(X, XN) \
    X(Normal)                    \
    X(Phase)

namespace Kvar
{
    KVAR_NAMED_ENUM(TargetSpace, KVAR_TARGET_SPACE)
}
