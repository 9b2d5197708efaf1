/*
 * Turns localised strings with placeholders into lines of card items, and measures and draws those
 * items. GetLine parses a string on its first request, keeps the result in a cache under the
 * string's ID, and on later requests just puts the new colour and values into the kept line.
 * InfoCard then calls Measure on the items from left to right and, when drawing, Draw with the
 * resulting boxes. The cached lines are shared state: a returned line is good until the same ID is
 * requested again with other values, and ClearCache ends the life of them all.
 */
#include "Game/HUD/InfoCardStringInfo.h"

#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Engine/Window/WindowTextColour.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDSkinBrushID.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/WidgetPaint.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Kvar
{
    namespace
    {
        // Both limits count characters without the terminator, so the buffers below are one
        // larger.
        constexpr int MAX_LINE_TEXT = 511;
        constexpr int MAX_PIECE_TEXT = 255;

        // Decides what a repeated request does to a piece: a literal keeps its text and is
        // recoloured, the other two are filled again.
        enum class PieceKind
        {
            Literal,
            Value,
            Spacing,
        };

        // The parsed form of one part of a string: "VALUE2" becomes a Value with index 2, and
        // "SPACING120" a Spacing with index 120.
        struct Piece
        {
            PieceKind kind = PieceKind::Literal;
            // The value number or the tab stop; unused for a literal.
            int index = 0;
        };

        // The two lists run in parallel: piece i describes item i of the line. Parsing adds to
        // both or to neither, and refilling depends on that.
        struct CachedLine
        {
            // The map's key points at these characters, so the string must not change while the
            // entry is in the cache.
            std::u16string stringID;
            FixedVector<Piece, InfoCardStringInfo::MAX_LINE_ITEMS> pieces;
            InfoCardStringInfo::Line line;
        };

        // Keyed by views into each entry's own copy of its ID, so a lookup
        // builds no string.
        struct LineCache
        {
            // Entries are held by pointer so that their addresses stay the same when the map
            // grows; the keys and the lines already handed out both point into them.
            std::unordered_map<std::u16string_view, std::unique_ptr<CachedLine>> lines;
            // Returned for a null ID, so the caller gets a line without items instead of having to
            // test a pointer.
            InfoCardStringInfo::Line empty;
        };

        // Made on the first request, so a run that draws no card holds none.
        constinit LineCache* s_pCache = nullptr;

        bool IsWhiteSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

        // An empty text counts as blank too. The pointer must not be null.
        bool IsBlankText(const char16_t* text)
        {
            for (; *text != 0; ++text)
            {
                if (!IsWhiteSpace(*text))
                {
                    return false;
                }
            }
            return true;
        }

        // "VALUE0" to "VALUE4", or "SPACING" and a decimal number; false for anything else.
        bool ParseToken(std::u16string_view token, Piece& piece)
        {
            constexpr std::u16string_view VALUE = u"VALUE";
            constexpr std::u16string_view SPACING = u"SPACING";
            // The size test allows exactly one digit, so "VALUE12" is no value token, and the
            // digit test keeps the index within the array of values.
            if (token.size() == VALUE.size() + 1 && token.starts_with(VALUE) && token.back() >= u'0' &&
                token.back() < u'0' + InfoCardStringInfo::MAX_VALUES)
            {
                piece = {PieceKind::Value, token.back() - u'0'};
                return true;
            }
            // At least one and at most six digits may follow, which caps the position at 999999
            // and keeps the sum below from overflowing.
            if (!token.starts_with(SPACING) || token.size() == SPACING.size() || token.size() > SPACING.size() + 6)
            {
                return false;
            }
            int position = 0;
            for (char16_t c : token.substr(SPACING.size()))
            {
                if (c < u'0' || c > u'9')
                {
                    return false;
                }
                // Builds the number digit by digit: "120" gives 1, then 12, then 120.
                position = position * 10 + (c - u'0');
            }
            piece = {PieceKind::Spacing, position};
            return true;
        }

        // Replaces the whole item, including its measured size, so a spacing is measured again
        // after the values before it have changed width. A literal is left alone.
        void FillPiece(const Piece& piece, InfoCardStringInfo& item, const InfoCardStringInfo* const (&values)[5])
        {
            if (piece.kind == PieceKind::Value)
            {
                item = *values[piece.index];
            }
            else if (piece.kind == PieceKind::Spacing)
            {
                item = InfoCardStringInfo::MakeSpacing(piece.index);
            }
        }

        // Splits the text at the stars, with literals and tokens taking turns. In
        // "Fleet:*SPACING120*VALUE0" the first piece is a literal and the second a tab stop; the
        // third would be a literal by turn, but it follows a tab stop and reads as a token, so it
        // becomes value 0. The reports in here come once per ID while the line stays cached,
        // because later requests do not parse.
        void ParseLine(const char16_t* stringID, const Color& colour, CachedLine& cached,
                       const InfoCardStringInfo* const (&values)[5])
        {
            const char16_t* source = g_StringSystem.GetString(stringID);
            if (String::GetLength(source) > MAX_LINE_TEXT)
            {
                ReportError(u"The info card line %s is longer than %d characters and is cut.\n", stringID,
                            MAX_LINE_TEXT);
            }
            FixedString<MAX_LINE_TEXT + 1> text;
            text.SetTruncated(source);

            const std::u16string_view whole(text.Get());
            // A leading star means that the text opens with a token: "*VALUE0* ships" gives a
            // value and then the literal " ships".
            bool isToken = !whole.empty() && whole.front() == u'*';
            bool isPieceCut = false;
            bool isAfterSpacing = false;
            // A run of stars is one separator, so every piece is not empty.
            size_t start = whole.find_first_not_of(u'*');
            while (start != std::u16string_view::npos)
            {
                const size_t star = whole.find(u'*', start);
                const size_t end = star == std::u16string_view::npos ? whole.size() : star;
                const std::u16string_view pieceText = whole.substr(start, end - start);
                Piece piece;
                // A tab stop may lead straight into a value: the piece after
                // one is a token when it reads as one.
                if (!isToken && isAfterSpacing && ParseToken(pieceText, piece))
                {
                    isToken = true;
                }
                // A literal is always kept, while a token has to parse. An unknown one is dropped
                // without disturbing the turns: "Cost *FOO* gold" leaves "Cost " and " gold".
                const bool isKept = !isToken || ParseToken(pieceText, piece);
                isAfterSpacing = isToken && isKept && piece.kind == PieceKind::Spacing;
                if (!isKept)
                {
                    ReportError(u"The info card line %s holds an unknown token, which is dropped.\n", stringID);
                }
                else if (cached.pieces.IsFull())
                {
                    // Pieces added before the limit stay in the line, so a string with too many
                    // still shows its beginning.
                    ReportError(u"The info card line %s has more than %d pieces: the rest is dropped.\n", stringID,
                                InfoCardStringInfo::MAX_LINE_ITEMS);
                    break;
                }
                else if (!isToken)
                {
                    // Remembered rather than reported here, so a line with several overlong pieces
                    // gives one report after the loop.
                    isPieceCut = isPieceCut || static_cast<int>(pieceText.size()) > MAX_PIECE_TEXT;
                    FixedString<MAX_PIECE_TEXT + 1> literal;
                    // The piece is a view into the whole text and does not end in a terminator, so
                    // the count is what stops the copy at the next star.
                    String::CopySubString(0, literal, std::min<int>(static_cast<int>(pieceText.size()), MAX_PIECE_TEXT),
                                          pieceText.data());
                    cached.pieces.Add(piece);
                    cached.line.Add(InfoCardStringInfo(literal.Get(), colour));
                }
                else
                {
                    cached.pieces.Add(piece);
                    FillPiece(piece, cached.line.AddEmpty(), values);
                }
                // The turn passes on after a dropped token as well, so the text behind it is still
                // read as a literal.
                isToken = !isToken;
                // Skips the whole run of stars; a star at the end of the text finds nothing more
                // and ends the loop.
                start = end < whole.size() ? whole.find_first_not_of(u'*', end) : std::u16string_view::npos;
            }
            if (isPieceCut)
            {
                ReportError(u"A piece of the info card line %s is longer than %d characters and is cut.\n", stringID,
                            MAX_PIECE_TEXT);
            }
        }
    }

    // Stands for a value that was not given: it has no text and paints nothing, but still measures
    // one line height.
    InfoCardStringInfo::InfoCardStringInfo()
    {
        Reset();
        m_Type = Type::Blank;
    }

    // Null text is treated as empty. Text of nothing but white space becomes Blank: it keeps its
    // characters and so its width, but Draw skips it.
    InfoCardStringInfo::InfoCardStringInfo(const char16_t* text, const Color& colour)
    {
        Reset();
        if (text != nullptr)
        {
            m_Text.SetTruncated(text);
        }
        m_Colour = colour;
        m_Type = IsBlankText(m_Text.Get()) ? Type::Blank : Type::Text;
    }

    InfoCardStringInfo::InfoCardStringInfo(Brush* brush, const Point& iconSize)
    {
        Reset();
        m_Type = Type::Icon;
        m_pBrush = brush;
        m_IconSize = iconSize;
    }

    // The position is a distance from the start of the line, not a width; Measure turns it into
    // one.
    InfoCardStringInfo InfoCardStringInfo::MakeSpacing(int position)
    {
        InfoCardStringInfo item;
        item.m_Type = Type::Spacing;
        item.m_SpacingPosition = position;
        return item;
    }

    InfoCardStringInfo InfoCardStringInfo::MakePrice(const Price& price, bool skipResourceAffordability)
    {
        InfoCardStringInfo item;
        item.m_Type = Type::Price;
        item.m_Price = price;
        item.m_SkipResourceAffordability = skipResourceAffordability;
        return item;
    }

    InfoCardStringInfo InfoCardStringInfo::MakeCreditsValue(float amount, bool checkAffordability)
    {
        return MakeCreditsValue(CreditsValueInfo::Create(amount, checkAffordability));
    }

    InfoCardStringInfo InfoCardStringInfo::MakeCreditsValue(const CreditsValueInfo& value)
    {
        InfoCardStringInfo item;
        item.m_Type = Type::CreditsValue;
        item.m_CreditsValue = value;
        return item;
    }

    // Leaves the type Invalid, so whoever calls this must set a type before the item is measured.
    // The price and the credits value are not cleared, since they are read just for the types that
    // set them.
    void InfoCardStringInfo::Reset()
    {
        m_Type = Type::Invalid;
        m_Text.Clear();
        m_Colour = GetPlainColour();
        m_pBrush = nullptr;
        m_IconSize = Point();
        m_SpacingPosition = 0;
        m_SkipResourceAffordability = false;
        m_IsMeasured = false;
        m_MeasuredSize = Point();
    }

    Color InfoCardStringInfo::GetPlainColour()
    {
        Color colour = Color::GetNamedColor(WINDOW_TEXT_WHITE);
        // Full alpha is the neutral start for drawing, where the colour is multiplied by the
        // card's alpha.
        colour.a = 1.0f;
        return colour;
    }

    // The first result is kept, and later calls return it whatever font or x they pass. InfoCard
    // needs this to place items with the sizes it has just summed up, and an item shown in another
    // font must therefore be a fresh one.
    Point InfoCardStringInfo::Measure(const Font& font, int x)
    {
        if (m_IsMeasured)
        {
            return m_MeasuredSize;
        }
        switch (m_Type)
        {
        case Type::Text:
        case Type::Blank:
            m_MeasuredSize = Point(font.GetTextWidth(m_Text.Get()), font.GetLineHeight());
            break;
        case Type::Icon:
            m_MeasuredSize = m_IconSize;
            break;
        case Type::Spacing:
            // A tab stop at 120 reached at x 80 gives 40; reached at x 150 it gives 0, so a long
            // text before it pushes the rest on instead of being overlapped. The height of 0
            // leaves the line height to the other items.
            m_MeasuredSize = Point(std::max(0, m_SpacingPosition - x), 0);
            break;
        case Type::Price:
        case Type::CreditsValue:
        {
            const InfoCardDef& def = g_DetailedInfoCardWindow.def;
            const Point& icon = def.stringInfoIconSizeDefault;
            const Point& credits = def.stringInfoTextSizeCredits;
            const Point& resource = def.stringInfoTextSizeResource;
            // The sizes come from the definition, not from the digits, so prices line up between
            // cards. With icons 16 wide, credits text 50 and resource text 40, a price is 16 + 50
            // + 2 * (16 + 40) = 178 wide and a credits value 66.
            m_MeasuredSize = m_Type == Type::Price
                                 ? Point(icon.x + credits.x + 2 * (icon.x + resource.x),
                                         std::max({icon.y, credits.y, resource.y}))
                                 : Point(icon.x + credits.x, std::max(icon.y, credits.y));
            break;
        }
        default:
            // An item left Invalid ends here: the check fails and the size stays zero.
            Verify(false);
            break;
        }
        m_IsMeasured = true;
        return m_MeasuredSize;
    }

    // Blank and spacing items, and icons without a brush, match no branch: they take up their
    // measured space but paint nothing.
    void InfoCardStringInfo::Draw(int fontID, const Rectangle& box, float alpha) const
    {
        if (m_Type == Type::Text)
        {
            Color colour = m_Colour;
            colour.a *= alpha;
            // Single line, no drop shadow.
            const Font::TextFormat format{0, 2, 1, 0, 1};
            g_WindowPainter.AddFontText(WidgetPaint::MakeText(m_Text.Get(), box, fontID, format, colour));
        }
        else if (m_Type == Type::Icon && m_pBrush != nullptr)
        {
            Color colour = GetPlainColour();
            colour.a *= alpha;
            g_WindowPainter.AddBrush(m_pBrush, box, colour);
        }
        else if (m_Type == Type::CreditsValue)
        {
            DrawCreditsValue(box, fontID, alpha, m_CreditsValue);
        }
        else if (m_Type == Type::Price)
        {
            // Credits ask for the affordability check even when it is skipped for metal and
            // crystal.
            DrawCreditsValue(box, fontID, alpha, CreditsValueInfo::Create(m_Price.m_Credits, true));
            const InfoCardDef& def = g_DetailedInfoCardWindow.def;
            Rectangle rest = box;
            // Moves past the credits icon and text, 66 pixels with the widths used in Measure's
            // example, to where metal begins.
            rest.left += def.stringInfoIconSizeDefault.x + def.stringInfoTextSizeCredits.x;
            rest.right += def.stringInfoIconSizeDefault.x + def.stringInfoTextSizeCredits.x;
            // -1: shown without comparing.
            const int metal = m_SkipResourceAffordability ? -1 : int(Resource::Metal);
            const int crystal = m_SkipResourceAffordability ? -1 : int(Resource::Crystal);
            DrawResourceValue(rest, GetHUDSkinBrush(HUDSkinBrushID::ResourceInfoCardIconMetal), fontID, alpha, 0,
                              m_Price.m_Metal, metal);
            DrawResourceValue(rest, GetHUDSkinBrush(HUDSkinBrushID::ResourceInfoCardIconCrystal), fontID, alpha, 1,
                              m_Price.m_Crystal, crystal);
        }
    }

    void InfoCardStringInfo::DrawCreditsValue(const Rectangle& box, int fontID, float alpha,
                                              const CreditsValueInfo& value)
    {
        const Point& iconSize = g_DetailedInfoCardWindow.def.stringInfoIconSizeDefault;
        const Rectangle icon(box.left, box.top, box.left + iconSize.x, box.top + iconSize.y);
        if (value.brush != nullptr)
        {
            Color white = GetPlainColour();
            white.a *= alpha;
            g_WindowPainter.AddBrush(value.brush, icon, white);
        }
        const Rectangle text(icon.right, icon.top, icon.right + (box.right - box.left), icon.top + iconSize.y);
        const Font::TextFormat format{0, 2, 1, 0, 1};
        g_WindowPainter.AddFontText(
            WidgetPaint::MakeText(String::FormatValue(value.displayKind, value.amount), text, fontID, format, value.colour));
    }

    // Draws one icon with its amount; slot 0 is the metal place and slot 1 the crystal place. The
    // colour turns negative when the local player holds less than the amount, unless resource is
    // -1.
    void InfoCardStringInfo::DrawResourceValue(const Rectangle& box, Brush* brush, int fontID, float alpha, int slot,
                                               float amount, int resource)
    {
        const InfoCardDef& def = g_DetailedInfoCardWindow.def;
        const Point& iconSize = def.stringInfoIconSizeDefault;
        const Point& textSize = def.stringInfoTextSizeResource;
        // With icons 16 and texts 40 wide, slot 1 starts 56 to the right of slot 0. After the 66
        // pixels of credits, crystal thus begins at 122 and ends at 178, the measured width of a
        // price.
        const int left = box.left + slot * (iconSize.x + textSize.x);
        const Rectangle icon(left, box.top, left + iconSize.x, box.top + iconSize.y);
        if (brush != nullptr)
        {
            Color white = GetPlainColour();
            white.a *= alpha;
            g_WindowPainter.AddBrush(brush, icon, white);
        }
        const Rectangle text(icon.right, icon.top, icon.right + textSize.x, icon.top + textSize.y);
        Color colour = g_HUDColor.GetHighlight(1.0f);
        if (resource != -1)
        {
            const IPlayer* local = HUDWindowPaint::LocalPlayer();
            // Without a local player the amount held counts as 0, so a price above zero takes the
            // negative colour.
            const float held = local != nullptr ? local->GetResourceAmountInContext(Resource::Enum(resource),
                                                                                    UISimulationContext::UserInterface)
                                                : 0.0f;
            if (!(held >= amount))
            {
                colour = g_HUDColor.GetNegative(1.0f);
            }
        }
        colour.a *= alpha;
        FixedString<64> shown;
        // Shown without decimals, while the comparison above uses the exact amount.
        String::Format(shown, u"%.0f", amount);
        const Font::TextFormat format{0, 2, 1, 0, 1};
        g_WindowPainter.AddFontText(WidgetPaint::MakeText(shown.Get(), text, fontID, format, colour));
    }

    InfoCardStringInfo::Line& InfoCardStringInfo::GetLine(const char16_t* stringID)
    {
        return GetLine(stringID, GetPlainColour());
    }

    // The result belongs to the cache and is shared by all requests for the ID, so it has to be
    // laid out before the same ID is requested with other values. Callers may also store measured
    // sizes in it, which is why it is not const.
    InfoCardStringInfo::Line& InfoCardStringInfo::GetLine(const char16_t* stringID, const Color& colour,
                                                                const InfoCardStringInfo& value0,
                                                                const InfoCardStringInfo& value1,
                                                                const InfoCardStringInfo& value2,
                                                                const InfoCardStringInfo& value3,
                                                                const InfoCardStringInfo& value4)
    {
        // Comes before the null test because the empty line lives in the cache as well.
        if (s_pCache == nullptr)
        {
            s_pCache = new LineCache;
        }
        if (stringID == nullptr)
        {
            return s_pCache->empty;
        }
        // Pointers to the arguments are enough: the values are copied into the line before this
        // call returns, and default arguments live until then.
        const InfoCardStringInfo* const values[MAX_VALUES] = {&value0, &value1, &value2, &value3, &value4};
        const auto found = s_pCache->lines.find(std::u16string_view(stringID));
        if (found != s_pCache->lines.end())
        {
            CachedLine& cached = *found->second;
            for (int i = 0; i < cached.pieces.Size(); ++i)
            {
                if (cached.pieces[i].kind == PieceKind::Literal)
                {
                    // The text cannot have changed, so the item keeps its measured size and just
                    // takes the colour of this request.
                    cached.line[i].m_Colour = colour;
                }
                else
                {
                    // Values and tab stops are replaced on each request, as the cached ones belong
                    // to the previous caller.
                    FillPiece(cached.pieces[i], cached.line[i], values);
                }
            }
            return cached.line;
        }
        auto cached = std::make_unique<CachedLine>();
        cached->stringID = stringID;
        ParseLine(stringID, colour, *cached, values);
        // Taken before the pointer is moved into the map; the entry itself stays where it is, so
        // this reference remains valid. The key is made from the entry's own copy of the ID,
        // because the caller's string may be gone by the next lookup.
        CachedLine& line = *cached;
        s_pCache->lines.emplace(std::u16string_view(line.stringID), std::move(cached));
        return line.line;
    }

    // Invalidates every line GetLine has returned, so none may still be in use. Parsed text is
    // otherwise kept, so a string whose content has changed shows its new text only after this
    // call. The next request builds a new cache, and calling this without one does nothing.
    void InfoCardStringInfo::ClearCache()
    {
        delete s_pCache;
        s_pCache = nullptr;
    }
}
