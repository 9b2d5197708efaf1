#pragma once
// The owner of a tab window, told when its close button is pressed.

namespace Kvar
{
    class TabWindowCallback
    {
    public:
        virtual void OnTabWindowClosed() = 0;

    protected:
        ~TabWindowCallback() = default;
    };
}
