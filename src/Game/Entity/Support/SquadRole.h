/*
 * Declares the squad roles as one list macro, which KVAR_NAMED_ENUM turns into the enum.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_SQUAD_ROLE(X, XN) \
    X(Combat)                  \
    X(Bomber)                  \
    X(MineLayer)

namespace Kvar
{
    KVAR_NAMED_ENUM(SquadRole, KVAR_SQUAD_ROLE)
}
