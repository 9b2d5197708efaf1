#pragma once
// One piece of an info card line (a text, an icon, a tab stop) and the line
// builder: a card line is a string-table text whose '*'-separated pieces are
// literal text and tokens ("VALUE0" to "VALUE4" for the caller's values,
// "SPACING<n>" for a tab stop n pixels from the line's start). Pieces
// alternate between literal and token, a run of stars being one separator;
// only after a tab stop may a token follow a token ("*SPACING80*VALUE0").
//
// GetLine parses a text once and keeps the parsed line for the rest of the
// run, keyed by the ID's text; later requests only fill in the values again.
// The returned line stays valid until ClearCache, but its value items are
// overwritten by the next request for the same ID, so nobody keeps a line
// across a request or a reload. ClearCache runs when the string table is
// read again and at shut-down.
//
// An item measures itself once; later measurements give the first size, so
// a literal piece keeps its size from request to request.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Game/HUD/CreditsValueInfo.h"
#include "Game/Player/Price.h"

namespace Kvar
{
    class Brush;
    class Font;

    class InfoCardStringInfo
    {
    public:
        enum class Type
        {
            Invalid = -1,
            Text = 0,
            // A text that is empty or only white space: it measures, draws nothing.
            Blank = 1,
            Icon = 2,
            Price = 3,
            CreditsValue = 4,
            Spacing = 5,
        };

        static constexpr int MAX_LINE_ITEMS = 20;
        static constexpr int MAX_VALUES = 5;
        using Line = FixedVector<InfoCardStringInfo, MAX_LINE_ITEMS>;

        // Blank.
        InfoCardStringInfo();
        // Text, or Blank for an empty or white-space text; cut to 255 characters.
        InfoCardStringInfo(const char16_t* text, const Color& colour);
        InfoCardStringInfo(Brush* brush, const Point& iconSize);
        // A tab stop at the position, in pixels from the line's start.
        static InfoCardStringInfo MakeSpacing(int position);
        // A price: credits, metal and crystal, each after its icon, in
        // "negative" where the local player cannot pay the part; with
        // skipResourceAffordability metal and crystal stay "highlight"
        // (credits are still compared).
        static InfoCardStringInfo MakePrice(const Price& price, bool skipResourceAffordability);
        // A credits amount after the credits icon (CreditsValueInfo::Create).
        static InfoCardStringInfo MakeCreditsValue(float amount, bool checkAffordability);
        static InfoCardStringInfo MakeCreditsValue(const CreditsValueInfo& value);

        // Width and height; the first call's answer for every later call.
        Point Measure(const Font& font, int x);
        // Queues the item into the box: a text in the font (a FontID) and its
        // colour, an icon's brush in white, each with the card's alpha.
        void Draw(int fontID, const Rectangle& box, float alpha) const;

        Type GetType() const { return m_Type; }
        const FixedString<256>& GetText() const { return m_Text; }
        const Color& GetColour() const { return m_Colour; }
        Brush* GetBrush() const { return m_pBrush; }
        int GetSpacingPosition() const { return m_SpacingPosition; }
        const Price& GetPrice() const { return m_Price; }
        const CreditsValueInfo& GetCreditsValue() const { return m_CreditsValue; }

        // The line of a string ID with the caller's values (missing ones
        // blank), its literal text in the colour. A null ID or an empty text
        // gives an empty line.
        static Line& GetLine(const char16_t* stringID, const Color& colour,
                                   const InfoCardStringInfo& value0 = InfoCardStringInfo(),
                                   const InfoCardStringInfo& value1 = InfoCardStringInfo(),
                                   const InfoCardStringInfo& value2 = InfoCardStringInfo(),
                                   const InfoCardStringInfo& value3 = InfoCardStringInfo(),
                                   const InfoCardStringInfo& value4 = InfoCardStringInfo());
        // The same with the literal text in plain white.
        static Line& GetLine(const char16_t* stringID);
        static void ClearCache();

        // White at full alpha: literal text without a colour of its own.
        static Color GetPlainColour();

    private:
        void Reset();
        static void DrawCreditsValue(const Rectangle& box, int fontID, float alpha, const CreditsValueInfo& value);
        static void DrawResourceValue(const Rectangle& box, Brush* brush, int fontID, float alpha, int slot,
                                      float amount, int resource);

        Type m_Type = Type::Invalid;
        FixedString<256> m_Text;
        Color m_Colour;
        Brush* m_pBrush = nullptr;
        Point m_IconSize;
        int m_SpacingPosition = 0;
        Price m_Price;
        bool m_SkipResourceAffordability = false;
        CreditsValueInfo m_CreditsValue;
        bool m_IsMeasured = false;
        Point m_MeasuredSize;
    };
}
