/*
 * Lists the ownerships a target filter can allow, in the order OWNERSHIP_KEYS in
 * TargetFilterText.cpp must match.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_TARGET_OWNERSHIP(X, XN) \
    X(Player)                        \
    X(Allied)                        \
    X(Friendly)                      \
    X(Enemy)                         \
    X(NoOwner)                       \
    X(AlliedOrEnemy)

namespace Kvar
{
    KVAR_NAMED_ENUM(TargetOwnership, KVAR_TARGET_OWNERSHIP)
}
