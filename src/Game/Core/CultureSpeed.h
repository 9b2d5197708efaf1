#pragma once
// One of the game-speed options of a game's options, stored and shown by name.

#include "Engine/Archive/EnumText.h"

#define KVAR_CULTURE_SPEED(X, XN) X(Slow) X(Normal) X(Fast) X(Faster)

namespace Kvar
{
    KVAR_NAMED_ENUM(CultureSpeed, KVAR_CULTURE_SPEED)
}
