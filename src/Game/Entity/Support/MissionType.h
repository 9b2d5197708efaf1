/*
 * Lists the kinds of mission in one macro, which KVAR_NAMED_ENUM turns into an enum with one value
 * per row.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_MISSION_TYPE(X, XN) \
    X(AttackPlanet)              \
    X(CaptureResources)          \
    X(Colonize)                  \
    X(BuildStarBase)             \
    X(BuildMines)                \
    X(Explore)                   \
    X(Raid)                      \
    X(FosterRelationships)

namespace Kvar
{
    KVAR_NAMED_ENUM(MissionType, KVAR_MISSION_TYPE)
}
