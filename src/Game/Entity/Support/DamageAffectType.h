/*
 * Lists which layers of a target a hit affects: hull, shields or both.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_DAMAGE_AFFECT_TYPE(X, XN) \
    X(AFFECTS_ONLY_HULL)               \
    X(AFFECTS_ONLY_SHIELDS)            \
    X(AFFECTS_SHIELDS_AND_HULL)

namespace Kvar
{
    KVAR_NAMED_ENUM(DamageAffectType, KVAR_DAMAGE_AFFECT_TYPE)
}
