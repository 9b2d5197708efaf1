/*
 * Lists the kinds of continuous effect once and generates the BuffOverTimeActionType enumeration
 * from that list. Invalid, the value a new BuffOverTimeAction starts with, is not an entry here.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_BUFF_OVER_TIME_ACTION_TYPE(X, XN) \
    X(DoDamage)                                \
    X(DoDamageToPlanet)                        \
    X(DoPercOfMaxDamageToPlanet)               \
    X(DoDamageToTarget)                        \
    X(DoModuleConstruction)                    \
    X(DrainAntiMatter)                         \
    X(DrainAntiMatterAndDoDamage)              \
    X(EarnCredits)                             \
    X(EarnResources)                           \
    X(RestoreAntiMatter)                       \
    X(RestoreShields)                          \
    X(RestoreHull)                             \
    X(Magnetize)                               \
    X(StealPlanetProduction)                   \
    X(RestoreAllegiance)                       \
    X(RestorePlanetHealth)                     \
    X(DoDamageAndGiveResourceCostPerc)

namespace Kvar
{
    /* The second argument is the list macro itself, unexpanded, so a kind added to the list
       reaches the enumeration without a change on this line. */
    KVAR_NAMED_ENUM(BuffOverTimeActionType, KVAR_BUFF_OVER_TIME_ACTION_TYPE)
}
