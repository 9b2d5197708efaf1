/*
 * Lists what can set off an instant action, in one macro that KVAR_NAMED_ENUM turns into an enum.
 * A further trigger needs a row here as well as code that raises it.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_INSTANT_ACTION_TRIGGER_TYPE(X, XN) \
    X(OnAbilityUsed)                            \
    X(OnChance)                                 \
    X(OnDamageTaken)                            \
    X(OnDelay)                                  \
    X(OnOwnerDeath)                             \
    X(OnBuffFinish)                             \
    X(OnHyperspaceEnter)                        \
    X(OnHyperspaceExit)                         \
    X(OnWeaponFired)                            \
    X(AlwaysPerform)

namespace Kvar
{
    KVAR_NAMED_ENUM(InstantActionTriggerType, KVAR_INSTANT_ACTION_TRIGGER_TYPE)
}
