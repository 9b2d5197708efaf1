/*
 * Queues a button's brushes over one rectangle in the order backdrop, content, overlay. Selection
 * picks the outer brushes and also shifts the content; a null content brush skips only the middle
 * layer.
 */
#include "Engine/Window/PaintButtonBrushes.h"

#include "Engine/Window/InputState.h"
#include "Engine/Window/WindowPainter.h"

namespace Kvar
{
    void PaintButtonBrushes(const Rectangle& area, const Point& cursorPosition, bool isSelected, bool isEnabled,
                            bool isFocused, float alpha, Brush* selectedBackdrop, Brush* backdrop,
                            Brush* selectedOverlay, Brush* overlay, Brush* content, const Color& contentColour,
                            const Point& contentOffset, const Point& pressedOffset)
    {
        constexpr int WHITE = 135;
        Color colour = Color::GetNamedColor(WHITE);
        // The fade reaches the backdrop and overlay only; the content is queued with contentColour
        // as given, so a caller that fades the button fades that colour itself.
        colour.a *= alpha;

        BrushInfo backdropInfo(isSelected ? selectedBackdrop : backdrop, area, colour, BrushDrawMode::Centered);
        backdropInfo.isEnabled = isEnabled;
        backdropInfo.isFocused = isFocused;
        g_WindowPainter.AddBrushItem(backdropInfo);

        if (content != nullptr)
        {
            Rectangle contentArea = area;
            contentArea.Offset(contentOffset);
            // The edges are excluded: with left 10 and right 20, x counts from 11 to 19.
            const bool isUnderCursor = area.left < cursorPosition.x && cursorPosition.x < area.right &&
                                       area.top < cursorPosition.y && cursorPosition.y < area.bottom;
            if (isSelected || (isUnderCursor && InputState::Get().IsCursorButtonDown(0)))
            {
                // Added on top of contentOffset, so both shifts apply together.
                contentArea.Offset(pressedOffset);
            }
            g_WindowPainter.AddBrushItem(BrushInfo(content, contentArea, contentColour, BrushDrawMode::Centered));
        }

        BrushInfo overlayInfo(isSelected ? selectedOverlay : overlay, area, colour, BrushDrawMode::Centered);
        overlayInfo.isFocused = isFocused;
        g_WindowPainter.AddBrushItem(overlayInfo);
    }
}
