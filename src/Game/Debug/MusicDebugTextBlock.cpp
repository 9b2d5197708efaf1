/*
 * Gathers lines in one list that is both measured and drawn, so the width covers just the lines
 * added before it is asked for.
 */
#include "Game/Debug/MusicDebugTextBlock.h"

#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontSystem.h"

#include <algorithm>

namespace Kvar
{
    void MusicDebugTextBlock::AddLine(const char16_t* text)
    {
        DebugTextRender::AddString(m_Lines, text, DebugTextRender::GetDefaultColor(),
                                   DebugTextRender::GetDefaultBackgroundColor());
    }

    int MusicDebugTextBlock::GetBlockWidth() const
    {
        const Font* font = g_FontSystem.GetFont(0);
        if (font == nullptr)
        {
            return 0;
        }
        int width = 0;
        for (const DebugTextRender::StringInfo& line : m_Lines)
        {
            width = std::max(width, font->GetTextWidth(line.text.Get()));
        }
        return width;
    }

    void MusicDebugTextBlock::Render(int x, int y)
    {
        DebugTextRender::RenderStrings(m_Lines, Point(x, y), DebugTextRender::Placement::TopLeft, false, u' ');
    }
}
