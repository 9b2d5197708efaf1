#pragma once
// The kind of a sound, which is also its volume group: each kind has a volume
// setting and a scale of its own (SoundSystem). Stored in the effect sound
// data file as its name ("type").

#include "Engine/Archive/EnumText.h"

#define KVAR_SOUND_TYPE(X, XN) \
    X(Music)                   \
    X(Effect)                  \
    X(Dialogue)                \
    X(UI)

namespace Kvar
{
    KVAR_NAMED_ENUM(SoundType, KVAR_SOUND_TYPE)
}
