#pragma once
// The kinds of particle affector, stored in particle files as
// "AffectorType". "Exposed_By_Controller" is never stored: it is the kind of
// the affectors a running simulation's controller supplies, and has no class
// a file could be read into (see ParticleAffectorKinds.h).

#include "Engine/Archive/EnumText.h"

#define KVAR_PARTICLE_AFFECTOR_TYPE(X, XN) \
    X(ColorOscillator)                     \
    X(Drag)                                \
    X(Fade)                                \
    X(Jitter)                              \
    X(KillParticlesNearPoint)              \
    X(LinearBoundedInflate)                \
    X(LinearForceInDirection)              \
    X(LinearForceToPoint)                  \
    X(LinearInflate)                       \
    X(RotateAboutAxis)                     \
    X(SizeOscillator)                      \
    X(Exposed_By_Controller)

namespace Kvar
{
    KVAR_NAMED_ENUM(ParticleAffectorType, KVAR_PARTICLE_AFFECTOR_TYPE)
}
