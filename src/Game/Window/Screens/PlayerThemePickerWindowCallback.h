#pragma once
// The owner of a theme picker: the choice the picker starts from, the choice
// accepted, and which of the ten player colours may be chosen.

namespace Kvar
{
    class PlayerThemePickerWindowCallback
    {
    public:
        virtual void GetCurrentThemeAndColor(int& themeIndex, int& colorIndex) = 0;
        virtual void OnThemeAndColorChosen(int themeIndex, int colorIndex) = 0;
        virtual bool IsColorAvailable(int colorIndex) = 0;

    protected:
        ~PlayerThemePickerWindowCallback() = default;
    };
}
