#pragma once
// How much of a texture's mip chain the device keeps: each step below
// Highest drops one more top level. Colour textures may be loaded at any
// quality; data and bump textures never above High.

#include "Engine/Archive/EnumText.h"

namespace Kvar
{
#define KVAR_TEXTURE_QUALITY(X, XN) X(Low) X(Medium) X(High) X(Highest)
    KVAR_NAMED_ENUM_WITH_MEMBERS(TextureQuality, KVAR_TEXTURE_QUALITY, InvalidName::Named, OutOfRange::Report,
        // The number of top mip levels the device creation skips: 3 for Low to 0 for Highest.
        static int GetSkippedMipLevels(Enum quality);
        // The quality from a texture's load parameters: the setting's value when
        // settingId names one (clamped to Highest for the colour settings and to
        // High for the others), else the fixed quality (-1 meaning Highest).
        static Enum FromSetting(int settingId, int settingValue, int fixedQuality);)
#undef KVAR_TEXTURE_QUALITY
}
