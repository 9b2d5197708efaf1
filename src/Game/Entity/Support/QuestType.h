#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_QUEST_TYPE(X, XN) \
    X(BombAnyPlanet)           \
    X(GiveResources)           \
    X(KillShips)               \
    X(KillCapitalShips)        \
    X(KillCivilianStructures)  \
    X(KillTacticalStructures)  \
    X(SendEnvoy)

namespace Kvar
{
    KVAR_NAMED_ENUM(QuestType, KVAR_QUEST_TYPE)
}
