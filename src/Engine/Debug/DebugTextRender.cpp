/*
 * Builds lists of coloured lines and forwards them to the one installed renderer. Formatted text
 * passes through AddUnescaped and then AddString, while plain text enters at AddString. The
 * renderer pointer is the only state kept between calls, and both drawing calls test it first.
 */
#include "Engine/Debug/DebugTextRender.h"

namespace Kvar
{
    namespace
    {
        // The game's start-up installs the block renderer; without it (the
        // tool, most tests) debug text draws nothing.
        constinit DebugTextRender::Renderer* s_pRenderer = nullptr;

        constexpr int WHITE = 135;
        constexpr int BLACK = 7;
    }

    DebugTextRender::Renderer* DebugTextRender::SetRenderer(Renderer* renderer)
    {
        // The old pointer is read before it is overwritten, so a caller can install its own
        // renderer for a while and then restore this one.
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
        // NULL becomes an empty line, so the entry is still added and the lines below keep their
        // place.
        line.text = text != nullptr ? text : u"";
        line.color = color;
        line.backgroundColor = backgroundColor;
    }

    void DebugTextRender::AddUnescaped(StringList& lines, const char16_t* text, const Color& color,
                                       const Color& backgroundColor)
    {
        // The result is never longer than the text, which fits in 256.
        char16_t unescaped[256];
        int length = 0;
        // Stopping at 255 leaves the last unit for the terminator.
        for (const char16_t* p = text != nullptr ? text : u""; *p != 0 && length < 255; ++p)
        {
            unescaped[length++] = *p;
            // The first sign is already copied, so skipping the second leaves one: "50%%" becomes
            // "50%" and "%%%%" becomes "%%". A single "%" at the end stays, since p[1] is then the
            // terminator.
            if (p[0] == u'%' && p[1] == u'%')
            {
                ++p;
            }
        }
        unescaped[length] = 0;
        AddString(lines, unescaped, color, backgroundColor);
    }

    void DebugTextRender::RenderStrings(const StringList& lines, const Point& position, int placement, bool isSplit,
                                        char16_t separator)
    {
        if (s_pRenderer != nullptr)
        {
            s_pRenderer->RenderStrings(lines, position, placement, isSplit, separator);
        }
    }

    void DebugTextRender::DrawScreenMessage(const char16_t* text, const Color& color)
    {
        if (s_pRenderer != nullptr)
        {
            s_pRenderer->DrawScreenMessage(text != nullptr ? text : u"", color);
        }
    }

    Color DebugTextRender::GetDefaultColor()
    {
        return Color::GetNamedColor(WHITE);
    }

    Color DebugTextRender::GetDefaultBackgroundColor()
    {
        Color black = Color::GetNamedColor(BLACK);
        black.a = 0.0f;
        return black;
    }
}
