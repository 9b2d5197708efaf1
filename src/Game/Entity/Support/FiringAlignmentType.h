/*
 * Lists the firing alignments once, so the enum and its names share the same entries.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_FIRING_ALIGNMENT_TYPE(X, XN) \
    X(Default)                            \
    X(BroadSide)                          \
    X(TiltForward)

namespace Kvar
{
    KVAR_NAMED_ENUM(FiringAlignmentType, KVAR_FIRING_ALIGNMENT_TYPE)
}
