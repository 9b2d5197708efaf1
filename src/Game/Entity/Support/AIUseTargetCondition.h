/*
 * Keeps the AIUseTargetCondition names in one macro list, which KVAR_NAMED_ENUM takes.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

/* Each entry goes through X, and XN is not used here; every line but the last needs its trailing
   backslash. */
#define KVAR_AI_USE_TARGET_CONDITION(X, XN) \
    X(Any)                                  \
    X(HullDamageExceedsAmount)              \
    X(ShieldDamageExceedsAmount)            \
    X(IsDifferentRoleType)                  \
    X(IsNotAbilityDisabled)                 \
    X(IsNotWeaponDisabled)                  \
    X(HasAbilityInCooldown)                 \
    X(IsCapitalShipOrStarbase)              \
    X(AntimatterExceedsAmount)              \
    X(HasNoWeapons)

namespace Kvar
{
    KVAR_NAMED_ENUM(AIUseTargetCondition, KVAR_AI_USE_TARGET_CONDITION)
}
