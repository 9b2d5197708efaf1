#pragma once
// The five interaction states a brush has a picture for, in the order of the
// brush's state table; the names are the keys of the state sub-objects in
// brush set files. Only 0 to 4 have names: -1 is no state.

#include "Engine/Archive/EnumText.h"

namespace Kvar
{
#define KVAR_BRUSH_STATE(X, XN) X(Disabled) X(Pressed) X(CursorOver) X(Focused) X(Normal)
    KVAR_NAMED_ENUM_WITH(BrushState, KVAR_BRUSH_STATE, InvalidName::Unnamed, OutOfRange::Silent)
#undef KVAR_BRUSH_STATE

    // NULL for a value outside 0 to 4.
    inline const char16_t* GetBrushStateName(int state) { return BrushState::ToName(state); }
}
