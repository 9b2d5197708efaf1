#pragma once
// When a planet item group of a scenario planet is placed.

#include "Engine/Archive/EnumText.h"

#define KVAR_PLANET_ITEM_SPAWN_CONDITION(X, XN) \
    X(PlanetOwnerIsRaceNormalStart)             \
    X(PlanetOwnerIsRaceQuickStart)              \
    X(PlanetOwnerIsMilitia)                     \
    X(PlanetOwnerIsMilitiaWithChance)           \
    X(NoPlanetOwner)                            \
    X(NoPlanetOwnerWithChance)                  \
    X(Always)

namespace Kvar
{
    KVAR_NAMED_ENUM(PlanetItemSpawnCondition, KVAR_PLANET_ITEM_SPAWN_CONDITION)
}
