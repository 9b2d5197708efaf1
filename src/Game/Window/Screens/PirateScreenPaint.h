#pragma once
// What the pirate page's windows share as they paint: the running galaxy's
// raids (none without a galaxy or a raid definition, read as raid state 0),
// the players they name, rectangles moved by a window's corner, and brushes
// and texts queued in a colour. Nothing is kept between calls: each frame
// shows the game as it is.

#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/Font.h"

namespace Kvar
{
    class Brush;
    class BrushRef;
    class IPlayer;
    class PirateRaidSystem;
    class PlayerSystem;

    namespace PirateScreenPaint
    {
        // NULL without a running galaxy or its raids.
        const PirateRaidSystem* GetRaids();
        // 0 (no pirates), 1 (counting down) or 2 (a raid is announced).
        int GetRaidState();
        // The running galaxy's players; NULL without a running galaxy.
        const PlayerSystem* GetPlayers();
        // Any player of the index (normal or not); NULL for none.
        IPlayer* GetAnyPlayer(int playerIndex);
        // The bounty on the player, the local player's pending raises included.
        float GetBountyOn(int playerIndex);

        Rectangle Moved(Rectangle area, const Point& by);
        // Nothing for a NULL brush or one that does not resolve.
        void QueueBrush(Brush* brush, const Rectangle& area, const Color& colour);
        void QueueBrush(BrushRef& brush, const Rectangle& area, const Color& colour);
        void QueueText(const char16_t* text, const Rectangle& area, int fontID, const Font::TextFormat& format,
                       const Color& colour);
        Font::TextFormat MakeFormat(int horizontal, int vertical, int third, int wordWrap, int noDropShadow);
        // The colour with its alpha multiplied.
        Color WithAlpha(Color colour, float alpha);
    }
}
