#pragma once
// What a check box shows and what a click does: the box holds no state of
// its own.

namespace Kvar
{
    class ScreenCheckBox;

    class ScreenCheckBoxCallback
    {
    public:
        virtual bool IsChecked(ScreenCheckBox* checkBox) = 0;
        virtual void OnCheckBoxClicked(ScreenCheckBox* checkBox) = 0;

    protected:
        ~ScreenCheckBoxCallback() = default;
    };
}
