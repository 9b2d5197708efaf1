/*
 * Sizes text from the font's height and the character count alone; the characters themselves are
 * not looked at.
 */
#include "Engine/Render/Font/FontHeightTextMeasurer.h"

#include "Engine/Render/Font/Font.h"

#include <algorithm>

namespace Kvar
{
    int FontHeightTextMeasurer::MeasureWidth(const Font& font, const char16_t* text, int count)
    {
        if (text == nullptr || count <= 0)
        {
            return 0;
        }
        // Adding 1 rounds the half up: height 15 gives 8 per character, so 4 characters measure
        // 32.
        return count * ((MeasureLineHeight(font) + 1) / 2);
    }

    int FontHeightTextMeasurer::MeasureLineHeight(const Font& font)
    {
        // A font whose file did not read has no height (-1).
        return std::max(font.GetHeight(), 0);
    }
}
