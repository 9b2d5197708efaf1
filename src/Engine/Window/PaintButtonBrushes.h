#pragma once
// A three-layer button queued in the window painter: the backdrop, the
// content (moved by contentOffset, and by pressedOffset too while the button
// is selected or pressed under the cursor), then the overlay. The selected
// backdrop and overlay replace the plain ones while the button is selected.
// The game's player theme buttons use it.

#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"

namespace Kvar
{
    class Brush;

    void PaintButtonBrushes(const Rectangle& area, const Point& cursorPosition, bool isSelected, bool isEnabled,
                            bool isFocused, float alpha, Brush* selectedBackdrop, Brush* backdrop,
                            Brush* selectedOverlay, Brush* overlay, Brush* content, const Color& contentColour,
                            const Point& contentOffset, const Point& pressedOffset);
}
