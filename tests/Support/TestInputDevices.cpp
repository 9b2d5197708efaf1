#include "Support/TestInputDevices.h"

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
        ++padReads[pad];
        if (!isPadConnected[pad])
        {
            return false;
        }
        state = pads[pad];
        return true;
    }
}
