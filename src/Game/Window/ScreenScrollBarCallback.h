#pragma once
// Told after every change of a labelled scroll bar's position (also when it
// did not move); the owner tells its bars apart by the window and reads the
// position from its child bar.

namespace Kvar
{
    class ScreenScrollBar;

    class ScreenScrollBarCallback
    {
    public:
        virtual void OnScrollBarPositionChanged(ScreenScrollBar* scrollBar) = 0;

    protected:
        ~ScreenScrollBarCallback() = default;
    };
}
