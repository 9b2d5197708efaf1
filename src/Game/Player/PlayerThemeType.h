#pragma once
// The brush kinds of a player theme and of a player picture. Group files use
// the names as object labels, so they are never read back as values.

#include "Engine/Archive/EnumText.h"

#define KVAR_PLAYER_THEME_TYPE(X, XN) \
    X(Icon)                           \
    X(IconOverlay)                    \
    X(Picture)                        \
    X(PlanetIcon)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH(PlayerThemeType, KVAR_PLAYER_THEME_TYPE, InvalidName::Unnamed, OutOfRange::Report)
}
