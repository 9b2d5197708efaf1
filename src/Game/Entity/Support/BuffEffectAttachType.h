/*
 * Lists the kinds of attach point; Ability stays last because ability indices are added to its
 * value.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_BUFF_EFFECT_ATTACH_TYPE(X, XN) \
    X(Above)                                \
    X(Aura)                                 \
    X(Center)                               \
    X(Ability)

namespace Kvar
{
    KVAR_NAMED_ENUM(BuffEffectAttachType, KVAR_BUFF_EFFECT_ATTACH_TYPE)
}
