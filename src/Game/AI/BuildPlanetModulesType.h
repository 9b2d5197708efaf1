#pragma once
// The three kinds of planet module a computer player's build AI buys, one
// module updater each; saved by name ("buildType").

#include "Engine/Archive/EnumText.h"

#define KVAR_BUILD_PLANET_MODULES_TYPE(X, XN) \
    X(Research)                               \
    X(Civilian)                               \
    X(Defense)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH(BuildPlanetModulesType, KVAR_BUILD_PLANET_MODULES_TYPE, InvalidName::Unnamed,
                         OutOfRange::Report)
}
