#pragma once
// One entry of a screen's info cards: three values that describe the card
// and the window the card belongs to. The detail card window reads the
// values as a player card's (PlayerInfoCard: mode, player index, the
// opener's word); -1 as the player gives the card's general lines.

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
