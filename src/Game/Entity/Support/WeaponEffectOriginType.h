/*
 * Declares the two-valued WeaponEffectOriginType from a single X-macro list of names.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_WEAPON_EFFECT_ORIGIN_TYPE(X, XN) \
    X(Targetter)                              \
    X(Target)

namespace Kvar
{
    KVAR_NAMED_ENUM(WeaponEffectOriginType, KVAR_WEAPON_EFFECT_ORIGIN_TYPE)
}
