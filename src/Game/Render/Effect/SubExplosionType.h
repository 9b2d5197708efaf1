#pragma once
// What a sub-explosion of an explosion plays, stored by name: a sound (with
// its camera shake) alone, or also a particle effect on the entity.

#include "Engine/Archive/EnumText.h"

namespace Kvar
{
#define KVAR_SUB_EXPLOSION_TYPE(X, XN) X(Sound) X(Effect)
    KVAR_NAMED_ENUM(SubExplosionType, KVAR_SUB_EXPLOSION_TYPE)
#undef KVAR_SUB_EXPLOSION_TYPE
}
