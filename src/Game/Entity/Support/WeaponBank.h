#pragma once
// WeaponBank names are only written, in generated key labels such as
// "DamagePerBank:FRONT", so -1 has no name of its own.

#include "Engine/Archive/EnumText.h"

#define KVAR_WEAPON_BANK(X, XN) \
    X(FRONT)                    \
    X(BACK)                     \
    X(LEFT)                     \
    X(RIGHT)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH(WeaponBank, KVAR_WEAPON_BANK, InvalidName::Unnamed, OutOfRange::Report)
}
