/*
 * Defines a named enumeration of two slot types, civilian and tactical.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_PLANET_UPGRADE_SLOT_TYPE(X, XN) \
    X(Civilian)                              \
    X(Tactical)

namespace Kvar
{
    KVAR_NAMED_ENUM(PlanetUpgradeSlotType, KVAR_PLANET_UPGRADE_SLOT_TYPE)
}
