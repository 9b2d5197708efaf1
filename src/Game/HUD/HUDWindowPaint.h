#pragma once
// What the HUD's windows share as they paint: the local player of the
// running galaxy (a normal player, index 0 to 9, or none), the colours they
// draw in (named colours with the window's alpha) and the one-pixel outlines
// of the game debug switch "Show Window Areas". Nothing here keeps state:
// every answer is read again at each call, so a window paints what the game
// holds at that frame.

#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"

namespace Kvar
{
    class Brush;
    class IPlayer;

    namespace HUDWindowPaint
    {
        // The named colours the HUD windows use.
        constexpr int BLACK = 7;
        constexpr int WHITE = 135;
        constexpr int RED = 112;
        constexpr int BLUE = 9;
        constexpr int YELLOW = 137;

        // -1 without a running galaxy or a local normal player.
        int LocalPlayerIndex();
        IPlayer* LocalPlayer();
        // The normal player of the index; NULL outside 0 to 9 or without one.
        IPlayer* Player(int playerIndex);
        // The named colour with its alpha multiplied.
        Color Named(int index, float alpha);
        // The HUD's services say the switch is on.
        bool ShowsWindowAreas();
        // A one-pixel border in the opaque named colour, only while the switch is on.
        void Outline(const Rectangle& area, int namedColour);
        // Queues the brush over the area; a NULL brush queues nothing.
        void AddBrush(Brush* brush, const Rectangle& area, const Color& colour);
        // The string table's text of the key; the key itself when it has none.
        const char16_t* Text(const char16_t* stringID);
    }
}
