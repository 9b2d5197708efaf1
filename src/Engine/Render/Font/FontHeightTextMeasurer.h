#pragma once
// Measures text by the font's own pixel height, for a program that draws on
// a device without glyphs (NullGraphicsDevice): a line is the font's height,
// a character half of it, rounded up. Layout, word wrap and line counts then
// work on plausible sizes, where the program's NoTextMeasurer makes every
// text empty and a device font no height at all.

#include "Engine/Render/Font/TextMeasurer.h"

namespace Kvar
{
    class FontHeightTextMeasurer final : public TextMeasurer
    {
    public:
        int MeasureWidth(const Font& font, const char16_t* text, int count) override;
        int MeasureLineHeight(const Font& font) override;
    };
}
