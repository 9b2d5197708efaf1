#pragma once
// One entry of a screen's info cards: three values that describe the card
// (their meaning is the detail card window's, which takes the entry as the
// source of its context) and the window the card belongs to.

namespace Kvar
{
    class Window;

    struct WindowInfoCard
    {
        int value1 = 0;
        int value2 = 0;
        int value3 = 0;
        Window* window = nullptr;
    };
}
