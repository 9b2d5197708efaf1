/*
 * Lists how damage is applied to its target: backloaded or over time.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_DAMAGE_APPLY_TYPE(X, XN) \
    X(BACKLOADED)                     \
    X(OVERTIME)

namespace Kvar
{
    KVAR_NAMED_ENUM(DamageApplyType, KVAR_DAMAGE_APPLY_TYPE)
}
