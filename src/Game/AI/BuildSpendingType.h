#pragma once
// The kinds of purchase a computer player's build AI counts its spending by
// (BuildAI's "spending" entries, in this order).

#include "Engine/Archive/EnumText.h"

#define KVAR_BUILD_SPENDING_TYPE(X, XN) \
    X(PlanetModuleTactical)             \
    X(PlanetModuleLogistics)            \
    X(CapitalShip)                      \
    X(Frigate)                          \
    X(Research)                         \
    X(PlanetUpgrade)                    \
    X(StarBaseUpgrade)                  \
    X(Bounty)                           \
    X(Metal)                            \
    X(Crystal)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH(BuildSpendingType, KVAR_BUILD_SPENDING_TYPE, InvalidName::Unnamed, OutOfRange::Report)
}
