#pragma once
// How many players may share a victory; Locked keeps the teams as they were set up.

#include "Engine/Archive/EnumText.h"

#define KVAR_NUMBER_OF_VICTORS(X, XN) X(One) X(Two) X(Three) X(Four) X(Five) X(Six) X(Seven) X(Eight) X(Nine) X(Locked)

namespace Kvar
{
    KVAR_NAMED_ENUM(NumberOfVictors, KVAR_NUMBER_OF_VICTORS)
}
