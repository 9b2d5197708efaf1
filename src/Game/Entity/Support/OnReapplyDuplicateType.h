/*
 * Builds a two-value named enum from one list macro, written only here.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_ON_REAPPLY_DUPLICATE_TYPE(X, XN) \
    X(PrioritizeOldBuffs)                     \
    X(PrioritizeNewBuffs)

namespace Kvar
{
    KVAR_NAMED_ENUM(OnReapplyDuplicateType, KVAR_ON_REAPPLY_DUPLICATE_TYPE)
}
