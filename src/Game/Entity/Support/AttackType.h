/*
 * Builds the AttackType enumeration from one macro list, so a new attack type needs just one more
 * entry there.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_ATTACK_TYPE(X, XN) \
    X(ANTIVERYLIGHT)            \
    X(ANTILIGHT)                \
    X(ANTIMEDIUM)               \
    X(ANTIHEAVY)                \
    X(ANTIVERYHEAVY)            \
    X(ANTIMODULE)               \
    X(COMPOSITE)                \
    X(CAPITALSHIP)              \
    X(CAPITALABILITY)

namespace Kvar
{
    KVAR_NAMED_ENUM(AttackType, KVAR_ATTACK_TYPE)
}
