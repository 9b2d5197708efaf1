/*
 * Lists the frigate roles in one macro from which KVAR_NAMED_ENUM makes the enum. FleetInfo sizes
 * its array of weighted frigate counts by this enum's EnumSize, so adding or removing a row here
 * also changes the size of that summary.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_FRIGATE_ROLE_TYPE(X, XN) \
    X(Scout)                          \
    X(Light)                          \
    X(Lrm)                            \
    X(AntiFighter)                    \
    X(AntiModule)                     \
    X(Carrier)                        \
    X(Heavy)                          \
    X(Support)                        \
    X(Colony)                         \
    X(Siege)                          \
    X(ModuleConstructor)              \
    X(Cargo)                          \
    X(Raider)                         \
    X(StarBaseConstructor)            \
    X(AntiMine)                       \
    X(ResourceCapturer)               \
    X(MineLayer)                      \
    X(Envoy)

namespace Kvar
{
    KVAR_NAMED_ENUM(FrigateRoleType, KVAR_FRIGATE_ROLE_TYPE)
}
