#pragma once
// What the window painter holds queued, read back for a test: the texts and
// (normal, not additive) brushes in queue order, whether queued directly or
// inside a layered item.
// The queue lives until the next flush, so read it after a frame and before
// the next one.

#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"

#include <string>
#include <vector>

namespace Kvar
{
    class Brush;
    class LayeredItem;
    struct FontTextInfo;
}

namespace Kvar::Test
{
    struct PaintedText
    {
        std::u16string text;
        Rectangle area;
        Color colour;
        int fontIndex = -1;
    };

    struct PaintedBrush
    {
        Brush* brush = nullptr;
        // The brush's name; empty without a brush.
        std::u16string name;
        Rectangle area;
        Color colour;
        bool isEnabled = true;
        bool isFocused = false;
        bool isHighlighted = false;
    };

    struct PaintedBorder
    {
        Rectangle area;
        Color colour;
        int width = 0;
    };

    std::vector<PaintedText> PaintedTexts();
    // The rectangle outlines queued directly, in order.
    std::vector<PaintedBorder> PaintedBorders();
    std::vector<PaintedBrush> PaintedBrushes();
    // The first text with exactly these characters; NULL when none was painted.
    const PaintedText* FindPaintedText(const std::vector<PaintedText>& texts, const std::u16string& text);

    // The layered items queued, in order.
    std::vector<const LayeredItem*> QueuedLayeredItems();
    // The font texts queued directly (outside layered items), in order.
    std::vector<const FontTextInfo*> QueuedFontTexts();
}
