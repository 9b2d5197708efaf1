#pragma once
// The toolkit's pressable window. Either cursor button over it presses it
// (every click over it is swallowed, also by buttons that press nothing);
// enter and the gamepad's accept button press it only while it is the
// focused window of its focus group. A press is logged, plays the interface
// sound "BUTTONPRESS" when interface sounds are on, and is reported to the
// callback, if any. The installed WindowImpl paints it.

#include "Engine/Window/ButtonPressSource.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    class ButtonCallback;

    class Button : public Window
    {
    public:
        Button(const char16_t* windowName, ButtonCallback* buttonCallback);
        ~Button() override = default;

        void Press(int source);
        // Enter, the primary cursor button and the gamepad accept: the main
        // press, as opposed to a secondary click.
        static bool IsPrimaryPress(int source);

        bool OnCursorButtonClicked(const Point& position, int button) override;
        bool OnKey(const KeyEvent& event) override;
        bool OnGamePadButton(const NavigationEvent& event) override;
        void Paint(const Point& cursorPosition) override;
        void RegisterFocus() override;

        ButtonCallback* callback;
    };
}
