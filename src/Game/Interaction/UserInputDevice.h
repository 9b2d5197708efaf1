#pragma once
// The devices a binding can name, stored in the mappings file by name.
// MOUSE_BUTTONS, KEYBOARD and GAMEPAD_BUTTONS feed buttons; MOUSE_AXIS feeds
// deltas, GAMEPAD_AXIS absolute values and GAMEPAD_PAD pad values. A
// binding's device input id is a button, axis or pad index of the device, or
// for KEYBOARD a key code of the keyboard device (DirectInput::KEY_COUNT of
// them).

#include "Engine/Archive/EnumText.h"

#define KVAR_USER_INPUT_DEVICE(X, XN) \
    X(MOUSE_BUTTONS)                  \
    X(MOUSE_AXIS)                     \
    X(KEYBOARD)                       \
    X(GAMEPAD_BUTTONS)                \
    X(GAMEPAD_AXIS)                   \
    X(GAMEPAD_PAD)

namespace Kvar
{
    KVAR_NAMED_ENUM(UserInputDevice, KVAR_USER_INPUT_DEVICE)
}
