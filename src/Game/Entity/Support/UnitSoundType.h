/*
 * Names the unit events that have a sound type, such as creation, selection and orders.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_UNIT_SOUND_TYPE(X, XN) \
    X(ONATTACKORDERISSUED)          \
    X(ONCREATION)                   \
    X(ONGENERALORDERISSUED)         \
    X(ONSELECTED)                   \
    X(ONSTARTPHASEJUMP)

namespace Kvar
{
    KVAR_NAMED_ENUM(UnitSoundType, KVAR_UNIT_SOUND_TYPE)
}
