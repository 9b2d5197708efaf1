/*
 * Declares how exclusive a buff is for the AI: for all players, per player, or not.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_BUFF_EXCLUSIVITY_FOR_AI_TYPE(X, XN) \
    X(ExclusiveForAllPlayers)                    \
    X(ExclusivePerPlayer)                        \
    X(NotExclusive)

namespace Kvar
{
    KVAR_NAMED_ENUM(BuffExclusivityForAIType, KVAR_BUFF_EXCLUSIVITY_FOR_AI_TYPE)
}
