#pragma once
// Which frame of its emitter's texture animation a new particle starts on
// ("textureAnimationSpawnType" of a particle emitter).

#include "Engine/Archive/EnumText.h"

#define KVAR_TEXTURE_ANIMATION_SPAWN_TYPE(X, XN) \
    X(FirstFrame)                                \
    X(SequentialFrames)                          \
    X(RandomFrames)

namespace Kvar
{
    KVAR_NAMED_ENUM(TextureAnimationSpawnType, KVAR_TEXTURE_ANIMATION_SPAWN_TYPE)
}
