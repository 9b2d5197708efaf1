#include "Engine/Debug/DebugTextRender.h"

namespace Kvar
{
    namespace
    {
        // Neutral until V1: no renderer is set, so debug text draws nothing.
        constinit DebugTextRender::Renderer* s_pRenderer = nullptr;

        constexpr int WHITE = 135;
        constexpr int BLACK = 7;
    }

    DebugTextRender::Renderer* DebugTextRender::SetRenderer(Renderer* renderer)
    {
        Renderer* previous = s_pRenderer;
        s_pRenderer = renderer;
        return previous;
    }

    DebugTextRender::Renderer* DebugTextRender::GetRenderer()
    {
        return s_pRenderer;
    }

    void DebugTextRender::AddString(StringList& lines, const char16_t* text, const Color& color,
                                    const Color& backgroundColor)
    {
        StringInfo& line = lines.AddNew();
        line.text = text;
        line.color = color;
        line.backgroundColor = backgroundColor;
    }

    void DebugTextRender::RenderStrings(const StringList& lines, const Point& position, bool flag0, bool flag1,
                                        char16_t columnSeparator)
    {
        if (s_pRenderer != nullptr)
        {
            s_pRenderer->RenderStrings(lines, position, flag0, flag1, columnSeparator);
        }
    }

    Color DebugTextRender::GetDefaultColor()
    {
        return Color::GetNamedColor(WHITE);
    }

    Color DebugTextRender::GetDefaultBackgroundColor()
    {
        return Color::GetNamedColor(BLACK);
    }
}
