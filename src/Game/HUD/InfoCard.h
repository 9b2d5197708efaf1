#pragma once
// The info card under construction: every card is built by calling the line
// operations in order, each laying out one line (or a title) below the last,
// growing the card's size and, in the drawing pass, queuing its text and
// brushes on the window painter.
//
// A card is built twice per frame over the same builder: first measuring
// (isDrawing false, origin (0, 0)), then, after the owner has placed and
// backed the card, drawing at its origin. Every operation advances the size
// identically in both passes; only the drawing pass paints.
//
// The layout constants (fonts, gaps, title geometry) come from the one
// InfoCardDef the detailed info card window owns. The size lives with the
// caller: width is the widest line so far, height the pen position.

#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Game/HUD/InfoCardStringInfo.h"

namespace Kvar
{
    class Brush;
    class Entity;
    class InfoCardDef;

    class InfoCard
    {
    public:
        // How the value of a label-and-value line is coloured.
        enum class ValueStyle
        {
            Normal,
            // A value of the viewer's or another player's unit.
            Owned,
            Unowned,
            // A count that reached its maximum, or one that has not.
            Full,
            NotFull,
        };

        InfoCard(const InfoCardDef& def, const Point& origin, float alpha, bool isDrawing, Point& size);

        // One line of items in a font (a FontID; "fontDefault" without one).
        // Items are never wrapped or cut: the card grows to the widest line.
        void AddLine(InfoCardStringInfo::Line& line, int fontID);
        void AddLine(InfoCardStringInfo::Line& line);
        // A line of two text items, the label in white and the value in the
        // style's colour.
        void AddLine(const char16_t* label, const char16_t* value, ValueStyle style);
        // One text measured whole.
        void AddSingleLineText(const char16_t* text, const Color& colour);
        // One text wrapped to the card's width, at least "minWidthForMultiLineString".
        void AddMultiLineText(const char16_t* text, const Color& colour);
        // A title of an icon and a text, measured from the card's origin (so
        // it belongs at the top of a card); the icon in white or the colour.
        void AddText(Brush* brush, const char16_t* text);
        void AddTextWithIconColor(Brush* brush, const char16_t* text, const Color& iconColour);
        // The entity card's title: the entity's HUD icon with its bars and
        // overlays, its name (under its owner's name when the local player
        // sees an owner of a unit in the galaxy) in "fontEntityName", and the
        // level text (none: NULL) in "highlight" after the name, never over it.
        void AddEntityTitle(Entity& entity, const char16_t* name, const char16_t* levelText);
        // The line of a string ID with its values (missing ones blank); the
        // literal text in the colour, or in "normal" with values alone.
        void AddStringLine(const char16_t* stringID, const Color& colour);
        void AddStringLine(const char16_t* stringID, const InfoCardStringInfo& value0);
        void AddStringLine(const char16_t* stringID, const InfoCardStringInfo& value0, const InfoCardStringInfo& value1);
        void AddStringLine(const char16_t* stringID, const InfoCardStringInfo& value0, const InfoCardStringInfo& value1,
                           const InfoCardStringInfo& value2);
        void AddStringLine(const char16_t* stringID, const InfoCardStringInfo& value0, const Color& colour);
        void AddCategoryGap();

        // The interface colours with the card's alpha.
        Color GetPositiveColor() const;
        Color GetNegativeColor() const;
        Color GetHighlightColor() const;
        Color GetSubValueColor() const;
        Color GetNormalColor() const;
        // The value colour of a label-and-value line at full alpha (its item
        // takes the card's alpha when drawn): normal; positive for the
        // viewer's unit and a count below its maximum; subValue for another
        // player's unit; highlight for a full count.
        static Color GetValueStyleColor(ValueStyle style);

        const InfoCardDef& GetDef() const { return m_Def; }
        const Point& GetOrigin() const { return m_Origin; }
        float GetAlpha() const { return m_Alpha; }
        bool IsDrawing() const { return m_IsDrawing; }
        const Point& GetSize() const { return m_Size; }
        int GetCategoryTop() const { return m_CategoryTop; }

    private:
        void AddTitle(Brush* brush, const char16_t* text, const Color& iconColour);
        // The title's icon and text boxes for a text of the width.
        void GetTitleBoxes(int textWidth, Rectangle& icon, Rectangle& text) const;
        void GrowByTitle(const Rectangle& icon, const Rectangle& text);
        void DrawEntityTitle(Entity& entity, const char16_t* name, const char16_t* levelText, const Rectangle& icon,
                             const Rectangle& text) const;
        // White (named colour 135) with the card's alpha.
        Color GetPlainColor() const;

        const InfoCardDef& m_Def;
        Point m_Origin;
        float m_Alpha;
        bool m_IsDrawing;
        Point& m_Size;
        int m_CategoryTop = 0;
    };
}
