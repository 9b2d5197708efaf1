/*
 * Lists the computer player difficulties once and builds the enum and its names from that list.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

/* The position here is the index into the string id and value tables, so reorder them together. */
#define KVAR_PLAYER_AI_DIFFICULTY(X, XN) \
    X(Easy)                              \
    X(Medium)                            \
    X(Hard)                              \
    X(Unfair)                            \
    X(Nightmare)                         \
    X(Impossible)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH_MEMBERS(PlayerAIDifficulty, KVAR_PLAYER_AI_DIFFICULTY, InvalidName::Named, OutOfRange::Report,
                                 static const char16_t* GetStringID(int e);)
}
