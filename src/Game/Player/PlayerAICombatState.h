#pragma once
// How a computer player judges its fight at the planet it weighs most,
// recomputed at every one of its steps and never saved; the names are what
// the debug overlay shows.

#include "Engine/Archive/EnumText.h"

#define KVAR_PLAYER_AI_COMBAT_STATE(X, XN) \
    X(NONE)                                \
    X(ENEMIESNEARBY)                       \
    X(EVEN)                                \
    X(LOSING)                              \
    X(WINNING)

namespace Kvar
{
    KVAR_NAMED_ENUM(PlayerAICombatState, KVAR_PLAYER_AI_COMBAT_STATE)
}
