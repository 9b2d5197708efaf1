/*
 * Draws a block of debug lines in one or two columns on a dark panel, and a single message over a
 * shaded screen. RenderStrings first has Measure work out the column widths, line height and
 * corner, then draws the panel, the line bars and the text from that one Geometry, so all three
 * line up. Measuring and drawing both split lines with FindSplit and must keep doing so, or text
 * would no longer fit its column. Without font 0 no text is drawn.
 */
#include "Engine/Window/DebugTextBlockRenderer.h"

#include "Engine/Core/Core.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Window/WindowDebugOptions.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // The two colours are indices for Color::GetNamedColor.
        constexpr int BLOCK_WHITE = 135;
        constexpr int BLOCK_BLACK = 7;
        constexpr int BLOCK_PANEL_MARGIN = 2;
        constexpr float BLOCK_PANEL_ALPHA = 0.8f;
        constexpr float MESSAGE_SHADE_ALPHA = 0.2f;

        // Replaces the named colour's own alpha, so one index serves for both solid and
        // see-through drawing.
        Color BlockColorWithAlpha(int namedColor, float alpha)
        {
            Color color = Color::GetNamedColor(namedColor);
            color.a = alpha;
            return color;
        }

        // A column entry: count units of text from its start.
        void DrawBlockEntry(const Font& font, const char16_t* text, int count, int left, int top, int lineHeight,
                       const Color& color)
        {
            // Lines hold at most 255 units, so every entry fits.
            char16_t entry[256];
            // The copy is needed because a left column ends at the separator, where the line
            // itself has no terminator. The limit of 255 leaves room for the one added below.
            const int length = std::min(count, 255);
            for (int i = 0; i < length; ++i)
            {
                entry[i] = text[i];
            }
            entry[length] = 0;
            const Rectangle area(left, top, left + font.GetTextWidth(entry), top + lineHeight);
            font.DrawText(nullptr, entry, area, color, g_DebugTextFormat);
        }
    }

    // The margin lies outside the text area. With corner (10, 10), widths 100 and 50 and three
    // lines of 15, the panel runs from (8, 8) to (162, 57).
    Rectangle DebugTextBlockRenderer::Geometry::GetPanel() const
    {
        return Rectangle(corner.x - BLOCK_PANEL_MARGIN, corner.y - BLOCK_PANEL_MARGIN,
                         corner.x + leftWidth + rightWidth + BLOCK_PANEL_MARGIN,
                         corner.y + lineCount * lineHeight + BLOCK_PANEL_MARGIN);
    }

    // Covers both columns but not the panel margin. Bars follow each other without a gap, since
    // each is exactly one lineHeight tall.
    Rectangle DebugTextBlockRenderer::Geometry::GetBar(int line) const
    {
        const int top = corner.y + line * lineHeight;
        return Rectangle(corner.x, top, corner.x + leftWidth + rightWidth, top + lineHeight);
    }

    // Gives the index of the first separator, or -1 when the line is to stay whole. Later
    // separators remain part of the right column: "a:b:c" split at ':' gives 1, so the columns are
    // "a" and "b:c".
    int DebugTextBlockRenderer::FindSplit(const char16_t* text, bool isSplit, char16_t separator)
    {
        if (!isSplit || text == nullptr)
        {
            return -1;
        }
        for (int i = 0; text[i] != 0; ++i)
        {
            if (text[i] == separator)
            {
                return i;
            }
        }
        return -1;
    }

    DebugTextBlockRenderer::Geometry DebugTextBlockRenderer::Measure(const Font& font,
                                                                     const DebugTextRender::StringList& lines,
                                                                     const Point& position, int placement,
                                                                     bool isSplit, char16_t separator,
                                                                     const Point& screenSize)
    {
        Geometry geometry;
        geometry.lineCount = lines.Size();
        // One extra pixel per line while the drop shadow is on.
        geometry.lineHeight = font.GetLineHeight() + (g_DebugTextFormat.m_NoDropShadow == 0 ? 1 : 0);
        // Each column becomes as wide as its widest entry over all lines, which is what lines up
        // the right column. A line without a separator counts fully towards the left one, so a
        // long unsplit line pushes the right column outwards.
        for (const DebugTextRender::StringInfo& line : lines)
        {
            const char16_t* text = line.text.Get();
            const int split = FindSplit(text, isSplit, separator);
            if (split < 0)
            {
                geometry.leftWidth = std::max(geometry.leftWidth, font.GetTextWidth(text));
                continue;
            }
            geometry.leftWidth = std::max(geometry.leftWidth, font.GetTextWidth(text, split));
            // The + 1 steps over the separator, which is neither measured nor drawn.
            geometry.rightWidth = std::max(geometry.rightWidth, font.GetTextWidth(text + split + 1));
        }
        const int width = geometry.leftWidth + geometry.rightWidth;
        const int height = geometry.lineCount * geometry.lineHeight;
        switch (placement)
        {
        case DebugTextRender::Placement::TopLeft:
            geometry.corner = position;
            break;
        case DebugTextRender::Placement::TopRight:
            // position is the distance from the right edge here: on a screen 1280 wide, a block of
            // 200 with position.x 10 starts at 1070.
            geometry.corner = Point(screenSize.x - position.x - width, position.y);
            break;
        case DebugTextRender::Placement::Centre:
            geometry.corner = Point(screenSize.x / 2 - width + position.x, position.y);
            break;
        case DebugTextRender::Placement::BottomLeft:
            // position.y counts up from the bottom edge: on a screen 720 high, a block of 60 with
            // position.y 10 starts at 650.
            geometry.corner = Point(position.x, screenSize.y - height - position.y);
            break;
        default:
            geometry.corner = Point(0, 0);
            break;
        }
        return geometry;
    }

    // Uses the back buffer size while a device exists and falls back to the client area otherwise.
    // The two can differ, and blocks are placed in whichever is returned.
    Point DebugTextBlockRenderer::GetScreenSize()
    {
        if (const D3D9* layer = g_Core.GetD3D9(); layer != nullptr && layer->GetDevice() != nullptr)
        {
            const DeviceSettings& settings = layer->GetCurrentSettings();
            return Point(settings.backBufferWidth, settings.backBufferHeight);
        }
        return Point(g_Core.GetClientWidth(), g_Core.GetClientHeight());
    }

    // The order gives the layering: the panel and its border first, then a bar per line, then all
    // text on top. The shapes are finished with Stop before font rendering begins.
    void DebugTextBlockRenderer::RenderStrings(const DebugTextRender::StringList& lines, const Point& position,
                                               int placement, bool isSplit, char16_t separator)
    {
        const Font* font = g_FontSystem.GetFont(0);
        if (font == nullptr)
        {
            return;
        }
        const Geometry geometry = Measure(*font, lines, position, placement, isSplit, separator, GetScreenSize());

        g_Prim2D.Start(PipelineEffectID::PRIM2D, nullptr);
        g_Prim2D.DrawRectangle(geometry.GetPanel(), BlockColorWithAlpha(BLOCK_BLACK, BLOCK_PANEL_ALPHA));
        g_Prim2D.DrawRectangleBorder(geometry.GetPanel(), 1, BlockColorWithAlpha(BLOCK_WHITE, 1.0f));
        g_Prim2D.Stop();
        for (int i = 0; i < lines.Size(); ++i)
        {
            g_Prim2D.Start(PipelineEffectID::PRIM2D, nullptr);
            // Drawn over the panel, so a line's background colour tints only its own strip.
            g_Prim2D.DrawRectangle(geometry.GetBar(i), lines[i].backgroundColor);
            g_Prim2D.Stop();
        }

        g_FontSystem.BeginRendering();
        for (int i = 0; i < lines.Size(); ++i)
        {
            const char16_t* text = lines[i].text.Get();
            const int top = geometry.corner.y + i * geometry.lineHeight;
            const int split = FindSplit(text, isSplit, separator);
            // An unsplit line goes whole into the left column, and the right one gets an empty
            // string. A separator at index 0 does the reverse and leaves the left entry empty.
            const int leftCount = split < 0 ? lines[i].text.GetLength() : split;
            DrawBlockEntry(*font, text, leftCount, geometry.corner.x, top, geometry.lineHeight, lines[i].color);
            const char16_t* right = split < 0 ? u"" : text + split + 1;
            DrawBlockEntry(*font, right, String::GetLength(right), geometry.corner.x + geometry.leftWidth, top,
                      geometry.lineHeight, lines[i].color);
        }
        g_FontSystem.EndRendering();
    }

    // The shade is drawn before the font is looked up, so the screen still darkens when there is
    // no font to write the message with.
    void DebugTextBlockRenderer::DrawScreenMessage(const char16_t* text, const Color& color)
    {
        const Point screen = GetScreenSize();
        g_Prim2D.Start(PipelineEffectID::PRIM2D, nullptr);
        g_Prim2D.DrawRectangle(Rectangle(0, 0, screen.x, screen.y), BlockColorWithAlpha(BLOCK_BLACK, MESSAGE_SHADE_ALPHA));
        g_Prim2D.Stop();
        const Font* font = g_FontSystem.GetFont(0);
        if (font == nullptr)
        {
            return;
        }
        g_FontSystem.BeginRendering();
        // The area spans the full width but has no height: on a screen 720 high both top and
        // bottom are 360. Where the text sits around that line is up to the format preset.
        font->DrawText(nullptr, text, Rectangle(0, screen.y / 2, screen.x, screen.y / 2), color,
                       Font::GetTextFormatPreset2());
        g_FontSystem.EndRendering();
    }
}
