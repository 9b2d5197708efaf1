/*
 * Declares the weapon types by which WeaponEffectsDef and WeaponEffects choose their branches.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_WEAPON_TYPE(X, XN) \
    X(Beam)                     \
    X(Missile)                  \
    X(Projectile)

namespace Kvar
{
    KVAR_NAMED_ENUM(WeaponType, KVAR_WEAPON_TYPE)
}
