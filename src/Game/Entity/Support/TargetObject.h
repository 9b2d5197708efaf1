/*
 * Lists the object kinds a target filter can name, in the order that OBJECT_KEYS in
 * TargetFilterText.cpp must match entry by entry.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_TARGET_OBJECT(X, XN) \
    X(CapitalShip)                \
    X(Frigate)                    \
    X(EnvoyFrigate)               \
    X(Fighter)                    \
    X(Planet)                     \
    X(PlanetModule)               \
    X(PlaceHolderPlanetModule)    \
    X(SpaceMine)                  \
    X(PlaceHolderSpaceMine)       \
    X(Star)                       \
    X(StarBase)

namespace Kvar
{
    KVAR_NAMED_ENUM(TargetObject, KVAR_TARGET_OBJECT)
}
