#pragma once
// Told of every press of a screen button, with where the press came from
// (a ButtonPressSource value).

namespace Kvar
{
    class ScreenButton;

    class ScreenButtonCallback
    {
    public:
        virtual void OnButtonPressed(ScreenButton* screenButton, int source) = 0;

    protected:
        ~ScreenButtonCallback() = default;
    };
}
