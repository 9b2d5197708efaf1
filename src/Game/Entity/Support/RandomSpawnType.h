/*
 * Declares the random spawn kinds from one list that KVAR_NAMED_ENUM expands.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_RANDOM_SPAWN_TYPE(X, XN) \
    X(CompletelyRandom)               \
    X(RandomFromUp)

namespace Kvar
{
    KVAR_NAMED_ENUM(RandomSpawnType, KVAR_RANDOM_SPAWN_TYPE)
}
