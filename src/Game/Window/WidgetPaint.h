#pragma once
// What the game's widgets share when they queue their drawing: brush
// records in a window's state, the opaque named colours of the debug
// outlines, and the strict inside test of the cursor.

#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Window/PaintItems.h"

namespace Kvar
{
    class Brush;
    class Window;

    namespace WidgetPaint
    {
        // White with the window's alpha, centred, disabled unless enabled up
        // to the root, focused when it is its group's focused window.
        BrushInfo StateBrush(const Window& window, Brush* brush, const Rectangle& area);
        // StateBrush stored in the painter: its index, or -1 for no brush
        // (or a full store), which keeps an empty layer.
        int AddStateBrush(const Window& window, Brush* brush, const Rectangle& area);
        // A named colour at full alpha.
        Color OpaqueNamed(int index);
        // Edges are outside.
        bool IsStrictlyInside(const Rectangle& area, const Point& point);
        // The string table's text of a string ID; NULL for an empty ID.
        const char16_t* GetString(const char16_t* stringID);
        // Text in a font, in an area, as a stored record (not queued).
        FontTextInfo MakeText(const char16_t* text, const Rectangle& area, int fontIndex, const Font::TextFormat& format,
                              const Color& colour);
    }
}
