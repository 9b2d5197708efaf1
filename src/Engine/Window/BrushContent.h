#pragma once
// What a stored brush record holds besides its name: margins, five state
// sub-objects, both, or neither (one state's keys at the brush's level).
// Worked out when a brush is written and only steers reading; a brush does
// not keep it.

#include "Engine/Archive/EnumText.h"

namespace Kvar
{
#define KVAR_BRUSH_CONTENT(X, XN) X(Simple) X(MarginsAndStates) X(Margins) X(States)
    KVAR_NAMED_ENUM(BrushContent, KVAR_BRUSH_CONTENT)
#undef KVAR_BRUSH_CONTENT

    inline const char16_t* GetBrushContentName(int content) { return BrushContent::ToName(content); }
    inline BrushContent::Enum GetBrushContentFromName(const char16_t* text) { return BrushContent::FromName(text); }
}
