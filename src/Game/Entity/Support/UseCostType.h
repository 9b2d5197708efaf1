/*
 * Lists the use cost kinds in one X-macro, from which KVAR_NAMED_ENUM declares UseCostType.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_USE_COST_TYPE(X, XN) \
    X(AntiMatter)                 \
    X(None)                       \
    X(Passive)                    \
    X(Resources)

namespace Kvar
{
    KVAR_NAMED_ENUM(UseCostType, KVAR_USE_COST_TYPE)
}
