#pragma once
// The six ways a planet improves. The name is part of file keys
// ("path:Population"), so the list order and spelling are file format.

#include "Engine/Archive/EnumText.h"

#define KVAR_PLANET_UPGRADE_PATH_TYPE(X, XN) \
    X(Population)                            \
    X(CivilianModules)                       \
    X(TacticalModules)                       \
    X(Home)                                  \
    X(ArtifactLevel)                         \
    X(Infrastructure)

namespace Kvar
{
    // Only the artifact level is reached per player (each owner digs it up
    // anew); the other paths belong to the planet.
    KVAR_NAMED_ENUM_WITH_MEMBERS(PlanetUpgradePathType, KVAR_PLANET_UPGRADE_PATH_TYPE, InvalidName::Named,
                                 OutOfRange::Report, static bool IsStagePerPlayer(int e);
                                 static const char16_t* GetDisplayName(int e);)
}
