/*
 * Defines a named enumeration from a list holding one value, COLONY.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_CAPITAL_SHIP_ROLE_TYPE(X, XN) \
    X(COLONY)

namespace Kvar
{
    KVAR_NAMED_ENUM(CapitalShipRoleType, KVAR_CAPITAL_SHIP_ROLE_TYPE)
}
