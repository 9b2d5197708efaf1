#pragma once
// Input devices for the length of a test: the platform's input devices while
// they live. Which devices exist, the game pad's next state, the four pads'
// states, the keys held, the mouse and the key names are scripted (public
// fields); every pad read is counted, so a test sees which pads were polled.
// The mouse's movement is read once: a read hands it on and sets it to 0.
// The system's cursor position is scripted too (none unless hasCursor).

#include "Engine/Platform/InputDevices.h"

#include <map>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestInputDevices final : public Platform::InputDevices
    {
    public:
        TestInputDevices();
        ~TestInputDevices();
        TestInputDevices(const TestInputDevices&) = delete;
        TestInputDevices& operator=(const TestInputDevices&) = delete;

        bool HasKeyboard() override { return hasKeyboard; }
        bool HasMouse() override { return hasMouse; }
        bool HasGamePad() override { return !gamePadNames.empty(); }
        int GetGamePadCount() override { return int(gamePadNames.size()); }
        FixedString<260> GetGamePadName(int index) override;
        int32_t AcquireKeyboard() override;
        int32_t AcquireMouse() override;
        int32_t ReadGamePad(GamePadState& state) override;
        int32_t ReadKeyboard(uint8_t (&keyStates)[256]) override;
        int32_t ReadMouse(MouseState& state) override;
        // Scripting: a key or mouse button held (high bit) or not.
        void SetKey(int key, bool isDown) { keys[key] = isDown ? 0x80 : 0; }
        void SetMouseButton(int button, bool isDown) { mouse.buttons[button] = isDown ? 0x80 : 0; }
        bool GetKeyName(int keyID, FixedString<256>& name) override;
        bool ReadPad(int pad, XInputState& state) override;
        // The scripted cursor while hasCursor.
        bool GetCursorPosition(int32_t& x, int32_t& y) override;

        bool hasKeyboard = false;
        bool hasMouse = false;
        bool hasCursor = false;
        int32_t cursorX = 0;
        int32_t cursorY = 0;
        std::vector<std::u16string> gamePadNames;
        GamePadState gamePad;
        uint8_t keys[256] = {};
        MouseState mouse;
        std::map<int, std::u16string> keyNames;
        XInputState pads[PAD_COUNT];
        bool isPadConnected[PAD_COUNT] = {};
        int padReads[PAD_COUNT] = {};
        int keyboardAcquires = 0;
        int mouseAcquires = 0;
    };
}
