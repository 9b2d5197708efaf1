#pragma once
// Where a galaxy scenario file comes from: one of the three built-in sizes, the
// user's own files or the Skelder set.

#include "Engine/Archive/EnumText.h"

#define KVAR_GALAXY_SCENARIO_FILE_LOCATION(X, XN) \
    X(BuiltInSmall) X(BuiltInMedium) X(BuiltInLarge) X(UserGenerated) X(Skelder)

namespace Kvar
{
    KVAR_NAMED_ENUM(GalaxyScenarioFileLocation, KVAR_GALAXY_SCENARIO_FILE_LOCATION)
}
