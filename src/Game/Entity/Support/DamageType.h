/*
 * Defines the two damage kinds as a named enum from one list.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_DAMAGE_TYPE(X, XN) \
    X(ENERGY)                   \
    X(PHYSICAL)

namespace Kvar
{
    KVAR_NAMED_ENUM(DamageType, KVAR_DAMAGE_TYPE)
}
