/*
 * Names the ways a running buff can end in one macro list, which KVAR_NAMED_ENUM turns into the
 * enum that BuffFinishCondition stores as its type key.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

/* An entry is just a name passed to X; XN is accepted but not used by this list. Invalid, the
   starting value in BuffFinishCondition, is not an entry, so it has to come from the enum macro. */
#define KVAR_BUFF_FINISH_CONDITION_TYPE(X, XN) \
    X(AbilityUsed)                             \
    X(AllOnDelayInstantActionsDone)            \
    X(AllPeriodicActionsDone)                  \
    X(AntiMatterDepleted)                      \
    X(TimeElapsed)                             \
    X(DamageTaken)                             \
    X(EnterHyperspace)                         \
    X(ExitHyperspace)                          \
    X(OutOfRange)                              \
    X(NoTarget)                                \
    X(FightersKilled)                          \
    X(FirstSpawnerNoLongerHasBuff)             \
    X(LastSpawnerNoLongerHasBuff)              \
    X(LastSpawnerInHyperspace)                 \
    X(OwnerChanged)                            \
    X(OwnerIsFriendlyToFirstSpawner)           \
    X(ResearchNotMet)                          \
    X(ShieldFailure)                           \
    X(TargetIsConstructed)                     \
    X(TargetNoLongerActivelyBeingConstructed)  \
    X(TargetConstructionCannotBeUpdated)       \
    X(TargetOwnerIsNeutral)                    \
    X(TargetOwnerIsFriendly)                   \
    X(TargetOwnerIsHostile)

namespace Kvar
{
    KVAR_NAMED_ENUM(BuffFinishConditionType, KVAR_BUFF_FINISH_CONDITION_TYPE)
}
