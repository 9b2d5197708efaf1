/*
 * Declares WeaponAvailabilityType from a single X-macro list of names handed to KVAR_NAMED_ENUM.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_WEAPON_AVAILABILITY_TYPE(X, XN) \
    X(CanAlwaysFire)                         \
    X(Research)                              \
    X(StarBaseUpgradeLevel)

namespace Kvar
{
    KVAR_NAMED_ENUM(WeaponAvailabilityType, KVAR_WEAPON_AVAILABILITY_TYPE)
}
