/*
 * Lists the computer player styles once and builds the enum and its names from that list.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

/* Random must stay first, since the shared tuning's loops and checks start just after it. */
#define KVAR_PLAYER_AI_STYLE(X, XN) \
    X(Random)                       \
    X(Aggressive)                   \
    X(Defensive)                    \
    X(Research)                     \
    X(Economic)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH_MEMBERS(PlayerAIStyle, KVAR_PLAYER_AI_STYLE, InvalidName::Named, OutOfRange::Report,
                                 static const char16_t* GetStringID(int e);)
}
