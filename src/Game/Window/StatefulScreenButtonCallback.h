#pragma once
// The owner of a stateful button: told once when the button is made and
// after every press, and reads the new value from the button.

namespace Kvar
{
    class ScreenButton;

    class StatefulScreenButtonCallback
    {
    public:
        virtual void OnStateChanged(ScreenButton* button) = 0;

    protected:
        ~StatefulScreenButtonCallback() = default;
    };
}
