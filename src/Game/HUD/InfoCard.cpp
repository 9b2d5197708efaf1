#include "Game/HUD/InfoCard.h"

#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Engine/Window/WindowTextColour.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/WidgetPaint.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Single line, no drop shadow: the font's line height.
        constexpr Font::TextFormat SINGLE_LINE{0, 2, 1, 0, 1};
        constexpr Font::TextFormat WRAPPED{0, 0, 1, 1, 1};
        // A title's text keeps its drop shadow.
        constexpr Font::TextFormat TITLE{0, 2, 1, 0, 0};

        Color WithAlpha(Color colour, float alpha)
        {
            colour.a *= alpha;
            return colour;
        }
    }

    InfoCard::InfoCard(const InfoCardDef& def, const Point& origin, float alpha, bool isDrawing, Point& size)
        : m_Def(def)
        , m_Origin(origin)
        , m_Alpha(alpha)
        , m_IsDrawing(isDrawing)
        , m_Size(size)
    {
    }

    void InfoCard::AddLine(InfoCardStringInfo::Line& line) { AddLine(line, m_Def.fontDefault); }

    void InfoCard::AddLine(InfoCardStringInfo::Line& line, int fontID)
    {
        const Font* font = g_FontSystem.GetFont(fontID);
        if (font == nullptr)
        {
            return;
        }
        int x = 0;
        int lineHeight = 0;
        for (int i = 0; i < line.Size(); ++i)
        {
            const Point size = line[i].Measure(*font, x);
            x += size.x;
            lineHeight = std::max(lineHeight, size.y);
        }
        const Point start(m_Origin.x, m_Origin.y + m_Size.y);
        // The items kept their first sizes, so this walk only places them.
        int left = start.x;
        int offset = 0;
        for (int i = 0; i < line.Size(); ++i)
        {
            const Point size = line[i].Measure(*font, offset);
            if (m_IsDrawing)
            {
                line[i].Draw(fontID, Rectangle(left, start.y, left + size.x, start.y + lineHeight), m_Alpha);
            }
            left += size.x;
            offset += size.x;
        }
        m_Size.x = std::max(m_Size.x, left - m_Origin.x);
        m_Size.y += lineHeight;
    }

    void InfoCard::AddLine(const char16_t* label, const char16_t* value, ValueStyle style)
    {
        InfoCardStringInfo::Line line;
        line.Add(InfoCardStringInfo(label, InfoCardStringInfo::GetPlainColour()));
        line.Add(InfoCardStringInfo(value, GetValueStyleColor(style)));
        AddLine(line);
    }

    void InfoCard::AddSingleLineText(const char16_t* text, const Color& colour)
    {
        const Font* font = g_FontSystem.GetFont(m_Def.fontDefault);
        if (font == nullptr || text == nullptr)
        {
            return;
        }
        const int width = font->GetTextWidth(text);
        const int height = font->CalculateTextRect(width, SINGLE_LINE, text);
        if (m_IsDrawing)
        {
            const Rectangle box(m_Origin.x, m_Origin.y + m_Size.y, m_Origin.x + width, m_Origin.y + m_Size.y + height);
            g_WindowPainter.AddFontText(
                WidgetPaint::MakeText(text, box, m_Def.fontDefault, SINGLE_LINE, WithAlpha(colour, m_Alpha)));
        }
        m_Size.x = std::max(m_Size.x, width);
        m_Size.y += height;
    }

    void InfoCard::AddMultiLineText(const char16_t* text, const Color& colour)
    {
        const Font* font = g_FontSystem.GetFont(m_Def.fontDefault);
        if (font == nullptr || text == nullptr)
        {
            return;
        }
        const int width = std::max(m_Size.x, m_Def.minWidthForMultiLineString);
        const int height = font->CalculateTextRect(width, WRAPPED, text);
        if (m_IsDrawing)
        {
            const Rectangle box(m_Origin.x, m_Origin.y + m_Size.y, m_Origin.x + width, m_Origin.y + m_Size.y + height);
            g_WindowPainter.AddFontText(
                WidgetPaint::MakeText(text, box, m_Def.fontDefault, WRAPPED, WithAlpha(colour, m_Alpha)));
        }
        m_Size.x = std::max(m_Size.x, width);
        m_Size.y += height;
    }

    void InfoCard::AddText(Brush* brush, const char16_t* text) { AddTitle(brush, text, GetPlainColor()); }

    void InfoCard::AddTextWithIconColor(Brush* brush, const char16_t* text, const Color& iconColour)
    {
        AddTitle(brush, text, iconColour);
    }

    void InfoCard::AddTitle(Brush* brush, const char16_t* text, const Color& iconColour)
    {
        const Font* font = g_FontSystem.GetFont(m_Def.fontDefault);
        if (font == nullptr || text == nullptr)
        {
            return;
        }
        const Point iconTopLeft(m_Origin.x + m_Def.entityIconOffsetFromLeft,
                                m_Origin.y + m_Def.entityIconOffsetFromTopAndBottom);
        const Rectangle icon(iconTopLeft.x, iconTopLeft.y, iconTopLeft.x + m_Def.entityIconSize.x,
                             iconTopLeft.y + m_Def.entityIconSize.y);
        const int textLeft = icon.right + m_Def.entityNameOffsetFromIcon;
        const Rectangle textBox(textLeft, icon.top, textLeft + font->GetTextWidth(text), icon.bottom);
        if (m_IsDrawing)
        {
            if (brush != nullptr)
            {
                g_WindowPainter.AddBrush(brush, icon, iconColour);
            }
            g_WindowPainter.AddFontText(
                WidgetPaint::MakeText(text, textBox, m_Def.fontDefault, TITLE, GetPlainColor()));
        }
        m_Size.x = std::max({m_Size.x, icon.right - m_Origin.x, textBox.right - m_Origin.x});
        m_Size.y += std::max(icon.bottom, textBox.bottom) - m_Origin.y;
    }

    void InfoCard::AddStringLine(const char16_t* stringID, const Color& colour)
    {
        AddLine(InfoCardStringInfo::GetLine(stringID, colour));
    }

    void InfoCard::AddStringLine(const char16_t* stringID, const InfoCardStringInfo& value0)
    {
        AddLine(InfoCardStringInfo::GetLine(stringID, g_HUDColor.GetNormal(1.0f), value0));
    }

    void InfoCard::AddStringLine(const char16_t* stringID, const InfoCardStringInfo& value0,
                                 const InfoCardStringInfo& value1)
    {
        AddLine(InfoCardStringInfo::GetLine(stringID, g_HUDColor.GetNormal(1.0f), value0, value1));
    }

    void InfoCard::AddStringLine(const char16_t* stringID, const InfoCardStringInfo& value0,
                                 const InfoCardStringInfo& value1, const InfoCardStringInfo& value2)
    {
        AddLine(InfoCardStringInfo::GetLine(stringID, g_HUDColor.GetNormal(1.0f), value0, value1, value2));
    }

    void InfoCard::AddStringLine(const char16_t* stringID, const InfoCardStringInfo& value0, const Color& colour)
    {
        AddLine(InfoCardStringInfo::GetLine(stringID, colour, value0));
    }

    void InfoCard::AddCategoryGap()
    {
        m_Size.y += m_Def.categoryGapHeight;
        m_CategoryTop = m_Size.y;
    }

    Color InfoCard::GetPositiveColor() const { return g_HUDColor.GetPositive(m_Alpha); }
    Color InfoCard::GetNegativeColor() const { return g_HUDColor.GetNegative(m_Alpha); }
    Color InfoCard::GetHighlightColor() const { return g_HUDColor.GetHighlight(m_Alpha); }
    Color InfoCard::GetSubValueColor() const { return g_HUDColor.GetSubValue(m_Alpha); }
    Color InfoCard::GetNormalColor() const { return g_HUDColor.GetNormal(m_Alpha); }

    Color InfoCard::GetValueStyleColor(ValueStyle style)
    {
        switch (style)
        {
        case ValueStyle::Owned:
        case ValueStyle::NotFull:
            return g_HUDColor.GetPositive(1.0f);
        case ValueStyle::Unowned:
            return g_HUDColor.GetSubValue(1.0f);
        case ValueStyle::Full:
            return g_HUDColor.GetHighlight(1.0f);
        case ValueStyle::Normal:
        default:
            return g_HUDColor.GetNormal(1.0f);
        }
    }

    Color InfoCard::GetPlainColor() const { return WithAlpha(Color::GetNamedColor(WINDOW_TEXT_WHITE), m_Alpha); }
}
