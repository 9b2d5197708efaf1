#pragma once
// The number of victors a game's options allow: One to Nine, then Locked.

#include "Engine/Archive/EnumText.h"

#define KVAR_NUMBER_OF_VICTORS(X, XN) \
    X(One) X(Two) X(Three) X(Four) X(Five) X(Six) X(Seven) X(Eight) X(Nine) X(Locked)

namespace Kvar
{
    KVAR_NAMED_ENUM(NumberOfVictors, KVAR_NUMBER_OF_VICTORS)
}
