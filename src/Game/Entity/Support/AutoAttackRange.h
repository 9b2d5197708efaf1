/*
 * Builds the AutoAttackRange enumeration from one macro list of three reaches.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_AUTO_ATTACK_RANGE(X, XN) \
    X(None)                           \
    X(LocalArea)                      \
    X(GravityWell)

namespace Kvar
{
    KVAR_NAMED_ENUM(AutoAttackRange, KVAR_AUTO_ATTACK_RANGE)
}
