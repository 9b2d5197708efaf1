/*
 * Keeps the AIUseTime names in one macro list that KVAR_NAMED_ENUM takes, so a name is added or
 * changed in a single place.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

/* OnlyWithNoOrder is also the beginning of two longer names, so text has to be compared with whole
   names, not prefixes. */
#define KVAR_AI_USE_TIME(X, XN)                                \
    X(NotInCombat)                                             \
    X(OnlyInCombat)                                            \
    X(Anytime)                                                 \
    X(HomingMineDeploymentTime)                                \
    X(OnlyWithNoOrder)                                         \
    X(OnlyWithNoOrderOrAutoAttack)                             \
    X(OnlyWithNoOrderOrAutoAttackButNotIfTargettingMine)       \
    X(OnlyWhenTakingDamage)                                    \
    X(OnlyWhenBombing)                                         \
    X(OnlyWhenAttackTargetIsInFiringSolutionAndHasAttackOrder) \
    X(OnlyWhenOrbitingEnemyPlanet)                             \
    X(OnlyWhenOrbitingEnemyOrAlliedPlanet)                     \
    X(OnlyWhenManyTargetsInRange)                              \
    X(OnlyWhenManyTargetsHaveShieldDamage)                     \
    X(OnlyWhenManyTargetsHaveHullDamage)                       \
    X(OnlyWhenManyTargetsHyperspacingTowardsMyGravityWell)     \
    X(OnlyWhenMovingThresholdDistance)                         \
    X(OnlyWhenOrbitingHomeworld)                               \
    X(OnlyWhenEnemyFleetWillPrevail)                           \
    X(OnlyWhenAboutToDie)                                      \
    X(OnlyWhenDebrisWithinRange)

namespace Kvar
{
    /* The list is passed by its bare name, which the preprocessor leaves unexpanded until
       KVAR_NAMED_ENUM supplies the macros for X and XN. */
    KVAR_NAMED_ENUM(AIUseTime, KVAR_AI_USE_TIME)
}
