#pragma once
// Where a sub-explosion's particle effect sits on the dying entity, stored by
// name: its centre, or a surface point of its mesh picked at random.

#include "Engine/Archive/EnumText.h"

namespace Kvar
{
#define KVAR_SUB_EXPLOSION_LOCATION(X, XN) X(Center) X(Surface)
    KVAR_NAMED_ENUM(SubExplosionLocation, KVAR_SUB_EXPLOSION_LOCATION)
#undef KVAR_SUB_EXPLOSION_LOCATION
}
