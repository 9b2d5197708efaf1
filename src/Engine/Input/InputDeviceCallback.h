#pragma once

namespace Kvar
{
    // Where the input devices hand every change of their state: the user
    // input system implements it. The pad operations come from the four pads
    // of XInputPads, the game pad operations from DirectInput's one game pad
    // (its index is always 0). Values of axes are scaled to about -1..1 (the
    // triggers 0..1) with their dead zones applied; directions are -1, 0 or 1
    // per component, y down.
    class InputDeviceCallback
    {
    public:
        // The keyboard and the mouse (index 0, the only one): a key or button
        // that went down or up, and an axis that moved (x, y, then the wheel).
        virtual void OnKeyboardKey(int keyboard, int key, bool isDown) = 0;
        virtual void OnMouseButton(int mouse, int button, bool isDown) = 0;
        virtual void OnMouseAxis(int mouse, int axis, float delta) = 0;
        virtual void OnPadButton(int pad, int button, bool isPressed) = 0;
        virtual void OnPadAxis(int pad, int axis, float value) = 0;
        virtual void OnPadDirectionPad(int pad, int index, int x, int y) = 0;
        virtual void OnGamePadButton(int pad, int button, bool isPressed) = 0;
        virtual void OnGamePadAxis(int pad, int axis, float value) = 0;
        virtual void OnGamePadHat(int pad, int hat, int x, int y) = 0;

    protected:
        ~InputDeviceCallback() = default;
    };
}
