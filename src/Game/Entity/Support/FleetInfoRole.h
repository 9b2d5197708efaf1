#pragma once
// The roles a player's knowledge of a fleet is counted by; the names are part
// of saved keys ("%s-tt").

#include "Engine/Archive/EnumText.h"

#define KVAR_FLEET_INFO_ROLE(X, XN) \
    X(Light)                        \
    X(Lrm)                          \
    X(AntiFighter)                  \
    X(Carrier)                      \
    X(FighterSquad)                 \
    X(BomberSquad)                  \
    X(Support)                      \
    X(Heavy)                        \
    X(Siege)                        \
    X(CapitalShip)                  \
    X(Mine)                         \
    X(Turret)                       \
    X(StarBase)                     \
    X(Structure)

namespace Kvar
{
    KVAR_NAMED_ENUM(FleetInfoRole, KVAR_FLEET_INFO_ROLE)
}
