#pragma once
// The ten named bands of a relationship value, lowest first. The names are
// also the suffixes of the diplomacy definition's per-level keys.

#include "Engine/Archive/EnumText.h"

#define KVAR_RELATIONSHIP_LEVEL(X, XN) \
    X(Hateful)                         \
    X(Abysmal)                         \
    X(Warming)                         \
    X(Neutral)                         \
    X(Friendly)                        \
    X(Peaceful)                        \
    X(Cooperative)                     \
    X(Beneficial)                      \
    X(Symbiotic)                       \
    X(Devoted)

namespace Kvar
{
    KVAR_NAMED_ENUM(RelationshipLevel, KVAR_RELATIONSHIP_LEVEL)
}
