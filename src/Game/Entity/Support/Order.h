#pragma once
// Order names are only written (key labels and debug text), never read back,
// so -1 has no name of its own.

#include "Engine/Archive/EnumText.h"

#define KVAR_ORDER(X, XN)   \
    X(NONE)                 \
    X(ATTACK)               \
    X(ATTACKAUTO)           \
    X(BOMB)                 \
    X(BOMBAUTO)             \
    X(EXPLORE)              \
    X(MOVETOLERANCE)        \
    X(MOVEARBITRARY)        \
    X(MOVEARBITRARYAUTO)    \
    X(USETARGETABILITY)     \
    X(USETARGETABILITYAUTO) \
    X(DOCK)                 \
    X(AUTODOCK)             \
    X(LAUNCH)               \
    X(FORCEHYPERSPACE)      \
    X(EXITGRAVITYWELL)      \
    X(Retreat)              \
    X(ENVOYESPIONAGE)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH(Order, KVAR_ORDER, InvalidName::Unnamed, OutOfRange::Report)

    // The orders a unit gives itself, as opposed to those a player issues.
    inline bool IsAutoOrder(int order)
    {
        switch (order)
        {
        case Order::ATTACKAUTO:
        case Order::BOMBAUTO:
        case Order::MOVEARBITRARYAUTO:
        case Order::USETARGETABILITYAUTO:
        case Order::AUTODOCK:
        case Order::LAUNCH:
            return true;
        default:
            return false;
        }
    }
}
