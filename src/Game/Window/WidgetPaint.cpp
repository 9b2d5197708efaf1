/*
 * Small helpers that build paint records from a window's state, and guard text and string lookups
 * against null.
 */
#include "Game/Window/WidgetPaint.h"

#include "Engine/String/StringSystem.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowPainter.h"

namespace Kvar
{
    BrushInfo WidgetPaint::StateBrush(const Window& window, Brush* brush, const Rectangle& area)
    {
        // Colour, enabled state and focus are taken at the time of the call; a record kept longer
        // doesn't follow the window.
        BrushInfo info(brush, area, window.GetColor(), BrushDrawMode::Centered);
        info.isEnabled = window.IsEnabledRecursive();
        info.isFocused = window.IsFocused();
        return info;
    }

    int WidgetPaint::AddStateBrush(const Window& window, Brush* brush, const Rectangle& area)
    {
        return brush != nullptr ? g_WindowPainter.AddBrushInfo(StateBrush(window, brush, area)) : -1;
    }

    Color WidgetPaint::OpaqueNamed(int index)
    {
        Color c = Color::GetNamedColor(index);
        c.a = 1.0f;
        return c;
    }

    bool WidgetPaint::IsStrictlyInside(const Rectangle& area, const Point& point)
    {
        // With left 10 and right 20, x = 10 and x = 20 are outside and 11 is inside; an area
        // without width or height contains no point.
        return point.x > area.left && point.x < area.right && point.y > area.top && point.y < area.bottom;
    }

    const char16_t* WidgetPaint::GetString(const char16_t* stringID)
    {
        // The null test comes first because the second test reads the first character.
        if (stringID == nullptr || stringID[0] == 0)
        {
            return nullptr;
        }
        return g_StringSystem.GetString(stringID);
    }

    FontTextInfo WidgetPaint::MakeText(const char16_t* text, const Rectangle& area, int fontIndex,
                                       const Font::TextFormat& format, const Color& colour)
    {
        FontTextInfo info;
        // Null becomes an empty text, so the record can always be filled; overlong text is cut.
        info.text.SetTruncated(text != nullptr ? text : u"");
        info.area = area;
        info.colour = colour;
        info.fontIndex = fontIndex;
        info.format = format;
        return info;
    }
}
