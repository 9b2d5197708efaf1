#pragma once
// The kinds of particle emitter, stored in particle files as "EmitterType".
// "MeshSurface" is a known name without an emitter class: a file naming it
// cannot be read (see ParticleEmitterKinds.h).

#include "Engine/Archive/EnumText.h"

#define KVAR_PARTICLE_EMITTER_TYPE(X, XN) \
    X(Point)                              \
    X(Sphere)                             \
    X(Ring)                               \
    X(MeshSurface)

namespace Kvar
{
    KVAR_NAMED_ENUM(ParticleEmitterType, KVAR_PARTICLE_EMITTER_TYPE)
}
