/*
 * Lists the sources a level can come from, in one macro that KVAR_NAMED_ENUM turns into an enum.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_LEVEL_SOURCE_TYPE(X, XN) \
    X(Intrinsic)                      \
    X(FixedLevel0)                    \
    X(ResearchWithBase)               \
    X(ResearchWithoutBase)            \
    X(StarBaseUpgradeLevel)

namespace Kvar
{
    KVAR_NAMED_ENUM(LevelSourceType, KVAR_LEVEL_SOURCE_TYPE)
}
