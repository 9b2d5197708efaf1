#pragma once
// A screen's info cards: when the cursor rests strictly inside a visible
// window of an entry (edges excluded), the detail card window shows that
// entry's card. Every matching entry is shown in turn, so of overlapping
// windows the last entry wins.

#include "Engine/DataStructures/DynamicVector.h"
#include "Game/Window/WindowInfoCard.h"

namespace Kvar
{
    class Point;

    class WindowInfoCards
    {
    public:
        WindowInfoCards() = default;
        virtual ~WindowInfoCards() = default;

        // Whether a card was shown; false without an installed detail card window.
        bool ShowInfoCardUnderCursor(const Point& cursorPosition);

        DynamicVector<WindowInfoCard, 1> cards;
    };
}
