/*
 * Builds a card from top to bottom: an operation measures its content, places it, queues it on the
 * window painter if this is the drawing pass, then grows the caller's size. Lines of items are
 * measured and drawn by InfoCardStringInfo, while plain texts and titles go to the painter
 * directly. The running size is the shared state, so call order is the order on the card, and a
 * wrapped text takes its width from what came before it. Both passes must make the same calls from
 * the same starting size, or the painted lines would not fit the measured card.
 */
#include "Game/HUD/InfoCard.h"

#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Engine/Window/WindowTextColour.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/HUD/HUDIcon.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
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
        // Both the height calculation and the painted text use this format, so the height reserved
        // is that of the wrapped text.
        constexpr Font::TextFormat WRAPPED{0, 0, 1, 1, 1};
        // A title's text keeps its drop shadow.
        constexpr Font::TextFormat TITLE{0, 2, 1, 0, 0};
        // The level number's text: no wrap, with drop shadow off.
        constexpr Font::TextFormat LEVEL{0, 0, 1, 0, 1};
        // "Show Window Areas" outlines each line item, a title's icon and its text in these named colours.
        constexpr int ITEM_AREA_COLOUR = 126;
        constexpr int ICON_AREA_COLOUR = 19;
        constexpr int TEXT_AREA_COLOUR = 128;
        // The level number starts at least this far after the name.
        constexpr int LEVEL_GAP = 5;

        // Scales the alpha instead of replacing it, so a colour that is already translucent keeps
        // its proportion: 0.8 on a card at 0.5 gives 0.4.
        Color WithAlpha(Color colour, float alpha)
        {
            colour.a *= alpha;
            return colour;
        }
    }

    // The definition and the size are held by reference and must outlive the card. The size is not
    // cleared here: the caller sets the value a pass starts from, and a height left over from
    // measuring would push the drawn lines down.
    InfoCard::InfoCard(const InfoCardDef& def, const Point& origin, float alpha, bool isDrawing, Point& size)
        : m_Def(def)
        , m_Origin(origin)
        , m_Alpha(alpha)
        , m_IsDrawing(isDrawing)
        , m_Size(size)
    {
    }

    void InfoCard::AddLine(InfoCardStringInfo::Line& line) { AddLine(line, m_Def.fontDefault); }

    // Walks the items twice, because an item's box needs the height of the whole line, which is
    // known only after the last item is measured. An unknown font adds nothing to the size in
    // either pass.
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
            // The running width goes in as x because a spacing item is as wide as the distance
            // left to its tab stop: a stop at 120 after 80 pixels of text measures 40.
            const Point size = line[i].Measure(*font, x);
            x += size.x;
            lineHeight = std::max(lineHeight, size.y);
        }
        // The height so far is the pen position, so the line starts directly under the previous
        // content.
        const Point start(m_Origin.x, m_Origin.y + m_Size.y);
        // The items kept their first sizes, so this walk only places them.
        int left = start.x;
        int offset = 0;
        for (int i = 0; i < line.Size(); ++i)
        {
            const Point size = line[i].Measure(*font, offset);
            if (m_IsDrawing)
            {
                // The box has the item's own width but the full line height, so a text beside a
                // taller icon shares its top and bottom.
                const Rectangle box(left, start.y, left + size.x, start.y + lineHeight);
                line[i].Draw(fontID, box, m_Alpha);
                HUDWindowPaint::Outline(box, ITEM_AREA_COLOUR);
            }
            left += size.x;
            offset += size.x;
        }
        // Here left is the line's right edge on the screen; taking off the origin gives the line's
        // width, which is the same in both passes although their origins differ.
        m_Size.x = std::max(m_Size.x, left - m_Origin.x);
        m_Size.y += lineHeight;
    }

    // The value starts exactly where the label ends, so space between them has to be part of one
    // of the texts. Both colours are at full alpha, since drawing the items applies the card's
    // alpha.
    void InfoCard::AddLine(const char16_t* label, const char16_t* value, ValueStyle style)
    {
        InfoCardStringInfo::Line line;
        line.Add(InfoCardStringInfo(label, InfoCardStringInfo::GetPlainColour()));
        line.Add(InfoCardStringInfo(value, GetValueStyleColor(style)));
        AddLine(line);
    }

    // Expects a colour without the card's alpha, which is multiplied in when the text is painted.
    // An unknown font or null text leaves the card unchanged.
    void InfoCard::AddSingleLineText(const char16_t* text, const Color& colour)
    {
        const Font* font = g_FontSystem.GetFont(m_Def.fontDefault);
        if (font == nullptr || text == nullptr)
        {
            return;
        }
        const int width = font->GetTextWidth(text);
        // The text's own width is passed as the available width, so the height is that of the
        // unwrapped text.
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
        // The wrap width is fixed by the content added so far; a wider line added later does not
        // wrap this text again. With a minimum of 250, a card now 180 wide wraps at 250 and
        // becomes that wide, while one of 300 wraps at 300.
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

    // The icon colour reaches the painter as given, so the caller has to include the card's alpha
    // in it. The text is white in either case.
    void InfoCard::AddTextWithIconColor(Brush* brush, const char16_t* text, const Color& iconColour)
    {
        AddTitle(brush, text, iconColour);
    }

    // Works from the origin and ignores the height so far. With the origin at x 100, an icon
    // offset of 10, an icon width of 40 and a name offset of 5, the icon spans 110 to 150 and the
    // text starts at 155. The text box takes the icon's top and bottom.
    void InfoCard::GetTitleBoxes(int textWidth, Rectangle& icon, Rectangle& text) const
    {
        const Point iconTopLeft(m_Origin.x + m_Def.entityIconOffsetFromLeft,
                                m_Origin.y + m_Def.entityIconOffsetFromTopAndBottom);
        icon = Rectangle(iconTopLeft.x, iconTopLeft.y, iconTopLeft.x + m_Def.entityIconSize.x,
                         iconTopLeft.y + m_Def.entityIconSize.y);
        const int textLeft = icon.right + m_Def.entityNameOffsetFromIcon;
        text = Rectangle(textLeft, icon.top, textLeft + textWidth, icon.bottom);
    }

    void InfoCard::GrowByTitle(const Rectangle& icon, const Rectangle& text)
    {
        // The boxes are in screen coordinates while the size is relative to the origin, hence the
        // subtractions. The offset above the icon is part of the height: an offset of 8 and an
        // icon 40 high add 48.
        m_Size.x = std::max({m_Size.x, icon.right - m_Origin.x, text.right - m_Origin.x});
        m_Size.y += std::max(icon.bottom, text.bottom) - m_Origin.y;
    }

    // Null text drops the whole title, icon included, whereas a null brush drops just the icon:
    // its space is still kept, so the text does not move.
    void InfoCard::AddTitle(Brush* brush, const char16_t* text, const Color& iconColour)
    {
        const Font* font = g_FontSystem.GetFont(m_Def.fontDefault);
        if (font == nullptr || text == nullptr)
        {
            return;
        }
        Rectangle icon;
        Rectangle textBox;
        GetTitleBoxes(font->GetTextWidth(text), icon, textBox);
        if (m_IsDrawing)
        {
            if (brush != nullptr)
            {
                g_WindowPainter.AddBrush(brush, icon, iconColour);
            }
            g_WindowPainter.AddFontText(
                WidgetPaint::MakeText(text, textBox, m_Def.fontDefault, TITLE, GetPlainColor()));
        }
        GrowByTitle(icon, textBox);
    }

    // The size is grown from the same two boxes that are drawn, and this happens whether or not
    // the pass draws.
    void InfoCard::AddEntityTitle(Entity& entity, const char16_t* name, const char16_t* levelText)
    {
        const Font* font = g_FontSystem.GetFont(m_Def.fontEntityName);
        if (font == nullptr)
        {
            return;
        }
        // A missing name becomes an empty text, so the icon with its bars and overlay still
        // appears and takes its space.
        const char16_t* shownName = name != nullptr ? name : u"";
        Rectangle icon;
        Rectangle textBox;
        GetTitleBoxes(font->GetTextWidth(shownName), icon, textBox);
        if (m_IsDrawing)
        {
            DrawEntityTitle(entity, shownName, levelText, icon, textBox);
        }
        GrowByTitle(icon, textBox);
    }

    void InfoCard::DrawEntityTitle(Entity& entity, const char16_t* name, const char16_t* levelText,
                                   const Rectangle& icon, const Rectangle& text) const
    {
        // The icon, its bars and its overlay are gathered in this one item and queued together,
        // before the title's texts.
        LayeredItem list;
        list.Reset(0);
        const IHUD* hud = entity.GetIHUDPtr();
        if (Brush* brush = hud != nullptr ? hud->GetHUDIcon() : nullptr)
        {
            HUDIcon::AddBrush(list, brush, icon, GetPlainColor());
        }
        else
        {
            // Reached both by an entity without an IHUD and by one whose IHUD has no icon brush;
            // the bars and the overlay are rendered for it all the same.
            HUDIcon::AddEmpty(list);
        }
        HUDIcon::RenderBarsAndThemeIcon(&entity, list, icon, m_Alpha, false);
        HUDIcon::RenderOverlay(true, list, icon, m_Alpha, entity, 0, const_cast<HUDIconOverlayDef&>(m_Def.iconOverlayDef));
        g_WindowPainter.AddLayeredItem(list);

        // The owner's name shows over a unit of the galaxy whose owner the local player sees.
        const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
        const int owner = owned != nullptr ? owned->GetVisiblePlayerIndex() : -1;
        const IPlayer* ownerPlayer = HUDWindowPaint::Player(owner);
        // A research subject or an ability shows its name alone, even when it has an owner. An
        // entity that is not player owned gets the index -1 above and depends on the player lookup
        // giving null for it.
        const bool showsOwner = ownerPlayer != nullptr && entity.GetGalaxy() != nullptr &&
                                entity.GetIResearchSubjectPtr() == nullptr && entity.GetIAbilityPtr() == nullptr;
        if (showsOwner)
        {
            // Top and bottom move together, so the box keeps its height. With a text box from 20
            // to 60, an offset of -10 puts the owner's name at 10 to 50, and one of 10 puts the
            // entity's name at 30 to 70.
            Rectangle ownerBox = text;
            ownerBox.top += m_Def.entityNameTopTextOffsetFromCenter;
            ownerBox.bottom += m_Def.entityNameTopTextOffsetFromCenter;
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(ownerPlayer->GetName().Get(), ownerBox,
                                                              m_Def.fontPlayerName, TITLE,
                                                              g_HUDColor.GetPlayerDisplayColor(owner, m_Alpha)));
            Rectangle nameBox = text;
            nameBox.top += m_Def.entityNameBottomTextOffsetFromCenter;
            nameBox.bottom += m_Def.entityNameBottomTextOffsetFromCenter;
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(name, nameBox, m_Def.fontEntityName, TITLE, GetPlainColor()));
        }
        else
        {
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(name, text, m_Def.fontEntityName, TITLE, GetPlainColor()));
        }

        const Font* font = g_FontSystem.GetFont(m_Def.fontEntityName);
        if (levelText != nullptr && font != nullptr)
        {
            // Never over the name: at least LEVEL_GAP pixels after it.
            const int nameWidth = text.right - text.left;
            // The configured offset is the usual place and a long name pushes the number further
            // right. With an offset of 100, a name 60 wide leaves the number at 100, and a name
            // 120 wide moves it to 125, counted from the left of the text.
            const Point at(std::max(text.left + nameWidth + LEVEL_GAP, text.left + m_Def.bigNumberOffset.x),
                           text.top + m_Def.bigNumberOffset.y);
            const Rectangle levelBox(at.x, at.y, at.x + font->GetTextWidth(levelText), at.y + (text.bottom - text.top));
            g_WindowPainter.AddFontText(
                WidgetPaint::MakeText(levelText, levelBox, m_Def.fontEntityName, LEVEL, GetHighlightColor()));
        }
        HUDWindowPaint::Outline(icon, ICON_AREA_COLOUR);
        HUDWindowPaint::Outline(text, TEXT_AREA_COLOUR);
    }

    // The line returned by GetLine is the cached one for this ID and is refilled by the next
    // request for it. It is laid out at once here, so one card can show the same ID several times
    // with different values.
    void InfoCard::AddStringLine(const char16_t* stringID, const Color& colour)
    {
        AddLine(InfoCardStringInfo::GetLine(stringID, colour));
    }

    // The literal colour is asked for at full alpha because the item multiplies in the card's
    // alpha when drawn; GetNormalColor would apply it twice, turning 0.5 into 0.25.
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

    // The category top is recorded after the gap, so it marks where the next line begins, relative
    // to the card's origin.
    void InfoCard::AddCategoryGap()
    {
        m_Size.y += m_Def.categoryGapHeight;
        m_CategoryTop = m_Size.y;
    }

    // These already include the card's alpha and suit things painted directly, such as the level
    // number.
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
        // A style outside the enumeration is coloured like a normal value.
        default:
            return g_HUDColor.GetNormal(1.0f);
        }
    }

    Color InfoCard::GetPlainColor() const { return WithAlpha(Color::GetNamedColor(WINDOW_TEXT_WHITE), m_Alpha); }
}
