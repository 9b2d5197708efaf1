#pragma once
// Told after every step, drag or wheel movement of a scroll bar, also when
// the position did not change.

namespace Kvar
{
    class ScrollBar;

    class ScrollBarCallback
    {
    public:
        virtual void OnScrollPositionChanged(ScrollBar* scrollBar) = 0;

    protected:
        ~ScrollBarCallback() = default;
    };
}
