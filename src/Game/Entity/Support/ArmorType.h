/*
 * Builds the ArmorType enumeration from one macro list, so a type is added or removed in a single
 * place.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_ARMOR_TYPE(X, XN) \
    X(CapitalShip)             \
    X(VeryLight)               \
    X(Light)                   \
    X(Medium)                  \
    X(Heavy)                   \
    X(VeryHeavy)               \
    X(Module)                  \
    X(Pirate)

namespace Kvar
{
    KVAR_NAMED_ENUM(ArmorType, KVAR_ARMOR_TYPE)
}
