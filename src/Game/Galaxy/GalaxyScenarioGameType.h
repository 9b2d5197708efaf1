#pragma once
// The kinds of game a scenario recommends itself for, stored by name.

#include "Engine/Archive/EnumText.h"

#define KVAR_GALAXY_SCENARIO_GAME_TYPE(X, XN) \
    X(Solo)                                   \
    X(TwoTeamsOfTwo)                          \
    X(TwoTeamsOfThree)                        \
    X(TwoTeamsOfFour)                         \
    X(TwoTeamsOfFive)                         \
    X(ThreeTeamsOfTwo)                        \
    X(ThreeTeamsOfThree)                      \
    X(FourTeamsOfTwo)                         \
    X(FiveTeamsOfTwo)                         \
    X(FFA)

namespace Kvar
{
    // GetNameStringID: the string ID of a value's display name; NULL (reported)
    // for a value that has none.
    KVAR_NAMED_ENUM_WITH_MEMBERS(GalaxyScenarioGameType, KVAR_GALAXY_SCENARIO_GAME_TYPE, InvalidName::Named,
                                 OutOfRange::Report, static const char16_t* GetNameStringID(int value);)
}
