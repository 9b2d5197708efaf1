#pragma once
// Told of every press of a button, with where the press came from
// (a ButtonPressSource value).

namespace Kvar
{
    class Button;

    class ButtonCallback
    {
    public:
        virtual void OnButtonPressed(Button* button, int source) = 0;

    protected:
        ~ButtonCallback() = default;
    };
}
