#pragma once
// The player's input devices as the platform offers them: a keyboard, a
// mouse and one game pad of the older device interface, and four pads of
// the newer one. The records here are what the input layer keeps of them.
//
// This platform has none: the program's input devices report no keyboard,
// mouse or game pad and no connected pad, so nothing is ever read. Tests put
// in their own (tests/Support) with scripted states.

#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Kvar
{
    // One pad of the newer interface. The packet number changes whenever
    // anything in the state does.
    struct XInputState
    {
        uint32_t packetNumber = 0;
        uint16_t buttons = 0;
        uint8_t leftTrigger = 0;
        uint8_t rightTrigger = 0;
        int16_t thumbLX = 0;
        int16_t thumbLY = 0;
        int16_t thumbRX = 0;
        int16_t thumbRY = 0;
    };

    // The game pad of the older interface: axes x, y, z and their rotations,
    // two sliders, four point-of-view hats (hundredths of a degree; centred
    // is any value not a multiple of 4500 below 36000) and 128 buttons (high
    // bit set while pressed).
    struct GamePadState
    {
        static constexpr int AXIS_COUNT = 6;
        static constexpr int SLIDER_COUNT = 2;
        static constexpr int HAT_COUNT = 4;
        static constexpr int BUTTON_COUNT = 128;

        int32_t axes[AXIS_COUNT] = {};
        int32_t sliders[SLIDER_COUNT] = {};
        uint32_t hats[HAT_COUNT] = {};
        uint8_t buttons[BUTTON_COUNT] = {};
    };

    // What moved since the last read: x, y and the wheel (z); buttons as the
    // game pad's (high bit set while pressed).
    struct MouseState
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = 0;
        uint8_t buttons[4] = {};
    };
}

namespace Kvar::Platform
{
    class InputDevices
    {
    public:
        static constexpr int PAD_COUNT = 4;

        virtual bool HasKeyboard() = 0;
        virtual bool HasMouse() = 0;
        virtual bool HasGamePad() = 0;
        // The game pads found, by their instance names; the first is used.
        virtual int GetGamePadCount() = 0;
        virtual FixedString<260> GetGamePadName(int index) = 0;

        // Results as the graphics device's: negative is a failure.
        virtual int32_t AcquireKeyboard() = 0;
        virtual int32_t AcquireMouse() = 0;
        virtual int32_t ReadGamePad(GamePadState& state) = 0;
        // One byte per key code, high bit set while the key is down.
        virtual int32_t ReadKeyboard(uint8_t (&keys)[256]) = 0;
        virtual int32_t ReadMouse(MouseState& state) = 0;
        // False when the keyboard has no name for the key.
        virtual bool GetKeyName(int keyID, FixedString<256>& name) = 0;

        // False when no pad is connected at that index (state untouched).
        virtual bool ReadPad(int pad, XInputState& state) = 0;
        // Where the system's cursor is over the window's client area, in
        // pixels; false when the platform has none to tell (the program's).
        virtual bool GetCursorPosition(int32_t& /*x*/, int32_t& /*y*/) { return false; }

    protected:
        ~InputDevices() = default;
    };

    InputDevices& GetInputDevices();
    // nullptr restores the program's, which has no device.
    void SetInputDevices(InputDevices* devices);
}
