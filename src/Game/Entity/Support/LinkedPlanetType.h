/*
 * Lists the planet types of a link, in one macro that KVAR_NAMED_ENUM turns into an enum.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_LINKED_PLANET_TYPE(X, XN) \
    X(Asteroid)                        \
    X(Desert)                          \
    X(Ice)                             \
    X(Terran)                          \
    X(Volcanic)                        \
    X(Uncolonizable)

namespace Kvar
{
    KVAR_NAMED_ENUM(LinkedPlanetType, KVAR_LINKED_PLANET_TYPE)
}
