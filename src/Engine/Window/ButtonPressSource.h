#pragma once
// Where a button press came from; the name is what the press log shows.

#include "Engine/Archive/EnumText.h"

namespace Kvar
{
#define KVAR_BUTTON_PRESS_SOURCE(X, XN) X(ENTER_KEY) X(CURSOR_BUTTON_0) X(CURSOR_BUTTON_1) X(GAMEPAD_ACCEPT)
    KVAR_NAMED_ENUM_WITH(ButtonPressSource, KVAR_BUTTON_PRESS_SOURCE, InvalidName::Unnamed, OutOfRange::Silent)
#undef KVAR_BUTTON_PRESS_SOURCE
}
