/*
 * Copies scripted state out to the caller. The calls that return int32_t give 0 whatever the
 * fields hold, so a missing keyboard or mouse shows in the Has calls and not as a failed read or
 * acquire.
 */
#include "Support/TestInputDevices.h"

#include <algorithm>
#include <iterator>

namespace Kvar::Test
{
    TestInputDevices::TestInputDevices()
    {
        Platform::SetInputDevices(this);
    }

    TestInputDevices::~TestInputDevices()
    {
        Platform::SetInputDevices(nullptr);
    }

    FixedString<260> TestInputDevices::GetGamePadName(int index)
    {
        // An index outside the list, negative ones included, returns the name just as it is made
        // here.
        FixedString<260> name;
        if (index >= 0 && index < int(gamePadNames.size()))
        {
            name = gamePadNames[size_t(index)].c_str();
        }
        return name;
    }

    int32_t TestInputDevices::AcquireKeyboard()
    {
        ++keyboardAcquires;
        return 0;
    }

    int32_t TestInputDevices::AcquireMouse()
    {
        ++mouseAcquires;
        return 0;
    }

    int32_t TestInputDevices::ReadGamePad(GamePadState& state)
    {
        state = gamePad;
        return 0;
    }

    int32_t TestInputDevices::ReadKeyboard(uint8_t (&keyStates)[256])
    {
        std::copy(std::begin(keys), std::end(keys), std::begin(keyStates));
        return 0;
    }

    bool TestInputDevices::GetCursorPosition(int32_t& x, int32_t& y)
    {
        x = cursorX;
        y = cursorY;
        return hasCursor;
    }

    int32_t TestInputDevices::ReadMouse(MouseState& state)
    {
        state = mouse;
        // Only the movement is used up. The buttons stay as set, so a held button shows in the
        // next read too.
        mouse.x = 0;
        mouse.y = 0;
        mouse.z = 0;
        return 0;
    }

    bool TestInputDevices::GetKeyName(int keyID, FixedString<256>& name)
    {
        const auto found = keyNames.find(keyID);
        if (found == keyNames.end())
        {
            return false;
        }
        name = found->second.c_str();
        return true;
    }

    bool TestInputDevices::ReadPad(int pad, XInputState& state)
    {
        // Counted before the connection is looked at, so polls of an unconnected pad show as well.
        // pad must lie in 0 to PAD_COUNT - 1, since it indexes the arrays directly.
        ++padReads[pad];
        if (!isPadConnected[pad])
        {
            return false;
        }
        state = pads[pad];
        return true;
    }
}
