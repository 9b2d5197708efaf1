/*
 * Measures a block of debug text in one pass over its lines, without drawing it. A missing font or
 * a list without lines gives a zero size.
 */
#include "Engine/Window/StringListExtent.h"

#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Window/WindowDebugOptions.h"

#include <algorithm>

namespace Kvar
{
    Point GetStringListExtent(const DebugTextRender::StringList& lines)
    {
        const Font* font = g_FontSystem.GetFont(0);
        if (font == nullptr || lines.IsEmpty())
        {
            return Point(0, 0);
        }
        int width = 0;
        for (const DebugTextRender::StringInfo& line : lines)
        {
            width = std::max(width, font->GetTextWidth(line.text.Get()));
        }
        const int shadow = WindowDebugOptions::GetDebugTextFormat().m_NoDropShadow == 0 ? 1 : 0;
        // Three lines at a line height of 12 with the shadow give 3 * (12 + 1) = 39.
        return Point(width, lines.Size() * (font->GetLineHeight() + shadow));
    }
}
