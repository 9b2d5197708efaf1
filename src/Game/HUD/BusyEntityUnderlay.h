#pragma once
// The glows drawn under the HUD icon of an entity that is busy, a pulse
// between a min and a max colour per state (HUDColor's
// "isBusyEntityUnderlayColor:<name>" keys, in value order).

#include "Engine/Archive/EnumText.h"

#define KVAR_BUSY_ENTITY_UNDERLAY(X, XN)     \
    X(AttackingMin)                          \
    X(AttackingMax)                          \
    X(MovingMin)                             \
    X(MovingMax)                             \
    X(HyperspacingMin)                       \
    X(HyperspacingMax)                       \
    X(DockingMin)                            \
    X(DockingMax)                            \
    X(PingMin)                               \
    X(PingMax)                               \
    X(PlanetCultureTakeOverWarningMin)       \
    X(PlanetCultureTakeOverWarningMax)       \
    X(PlanetCultureTakeOverNotificationMin)  \
    X(PlanetCultureTakeOverNotificationMax)  \
    X(PlanetHyperspaceBlockedMin)            \
    X(PlanetHyperspaceBlockedMax)            \
    X(CursorOverGameEventMin)                \
    X(CursorOverGameEventMax)                \
    X(RalliedToMin)                          \
    X(RalliedToMax)                          \
    X(WarningMin)                            \
    X(WarningMax)

namespace Kvar
{
    KVAR_NAMED_ENUM(BusyEntityUnderlay, KVAR_BUSY_ENTITY_UNDERLAY)
}
