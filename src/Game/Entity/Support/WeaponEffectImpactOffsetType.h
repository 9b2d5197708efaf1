/*
 * Keeps the four impact offset choices in a single X-macro list, from which KVAR_NAMED_ENUM
 * declares the enum.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_WEAPON_EFFECT_IMPACT_OFFSET_TYPE(X, XN) \
    X(Center)                                        \
    X(CenterOffsetBySpatialRadius)                   \
    X(RandomMesh)                                    \
    X(RandomSpatialRadius)

namespace Kvar
{
    KVAR_NAMED_ENUM(WeaponEffectImpactOffsetType, KVAR_WEAPON_EFFECT_IMPACT_OFFSET_TYPE)
}
