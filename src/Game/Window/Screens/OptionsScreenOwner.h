#pragma once
// What the options screen asks of whoever shows it: its close button was
// pressed (the front end goes back to the main menu).

namespace Kvar
{
    class OptionsScreenOwner
    {
    public:
        virtual void OnOptionsScreenClosed() = 0;

    protected:
        ~OptionsScreenOwner() = default;
    };
}
