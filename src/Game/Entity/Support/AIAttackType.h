#pragma once
// The kind of attack an attack-planet mission makes, saved as its
// "m_attackType". Ally requests (AllyRequestAttackPlanet,
// AllyRequestDefendPlanet) serve another player's call.

#include "Engine/Archive/EnumText.h"

#define KVAR_AI_ATTACK_TYPE(X, XN)    \
    X(AttackPlanet)                   \
    X(DefendPlanet)                   \
    X(ClearOrbit)                     \
    X(ClearOrbitForCaptureResources)  \
    X(ClearOrbitForColonize)          \
    X(AllyRequestAttackPlanet)        \
    X(AllyRequestDefendPlanet)        \
    X(AttackQuest)

namespace Kvar
{
    KVAR_NAMED_ENUM(AIAttackType, KVAR_AI_ATTACK_TYPE)
}
