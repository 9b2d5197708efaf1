// Card lines from string-table texts: how a text splits into pieces and
// tokens, what a damaged text gives, and that the cache parses an ID once
// and fills its values again on every request.

#include "Engine/Render/Font/Font.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestTextMeasurer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        using ItemType = InfoCardStringInfo::Type;

        const Color CARD_RED(1.0f, 0.0f, 0.0f, 1.0f);
        const Color CARD_GREEN(0.0f, 1.0f, 0.0f, 1.0f);

        // What one item of a line shows: its kind, its text and its tab stop.
        struct Shown
        {
            ItemType type;
            std::u16string text;
            int spacing = 0;

            bool operator==(const Shown&) const = default;
        };

        std::vector<Shown> Describe(const InfoCardStringInfo::Line& line)
        {
            std::vector<Shown> shown;
            for (int i = 0; i < line.Size(); ++i)
            {
                shown.push_back({line[i].GetType(), line[i].GetText().Get(), line[i].GetSpacingPosition()});
            }
            return shown;
        }

        void PrintTo(const Shown& s, std::ostream* os)
        {
            *os << "{" << static_cast<int>(s.type) << ", \"" << Kvar::Test::Narrow(s.text) << "\", " << s.spacing << "}";
        }

        class InfoCardStringInfoTest : public ::testing::Test
        {
        protected:
            ~InfoCardStringInfoTest() override { InfoCardStringInfo::ClearCache(); }

            Kvar::Test::ReportCapture capture;
        };
    }

    TEST_F(InfoCardStringInfoTest, TextsSplitIntoLiteralsAndTokens)
    {
        Kvar::Test::TestStringTable strings({
            {"IDS_TWO_VALUES", "Hull: *VALUE0* / *VALUE1"},
            {"IDS_TAB", "*SPACING120*Label"},
            {"IDS_TAB_VALUE", "*SPACING120*VALUE1*after"},
            {"IDS_DOUBLE_STAR", "A**VALUE0"},
            {"IDS_BLANKS", "   "},
            {"IDS_EMPTY", ""},
            {"IDS_TRAILING_STAR", "Label*"},
        });
        const InfoCardStringInfo first(u"12", CARD_GREEN);
        const InfoCardStringInfo second(u"40", CARD_GREEN);
        struct Case
        {
            const char16_t* id;
            std::vector<Shown> expected;
        };
        const Case cases[] = {
            {u"IDS_TWO_VALUES",
             {{ItemType::Text, u"Hull: ", 0}, {ItemType::Text, u"12", 0}, {ItemType::Text, u" / ", 0}, {ItemType::Text, u"40", 0}}},
            {u"IDS_TAB", {{ItemType::Spacing, u"", 120}, {ItemType::Text, u"Label", 0}}},
            // A tab stop may lead straight into a value.
            {u"IDS_TAB_VALUE", {{ItemType::Spacing, u"", 120}, {ItemType::Text, u"40", 0}, {ItemType::Text, u"after", 0}}},
            // A run of stars is one separator: no empty piece between them.
            {u"IDS_DOUBLE_STAR", {{ItemType::Text, u"A", 0}, {ItemType::Text, u"12", 0}}},
            {u"IDS_BLANKS", {{ItemType::Blank, u"   ", 0}}},
            {u"IDS_EMPTY", {}},
            {u"IDS_TRAILING_STAR", {{ItemType::Text, u"Label", 0}}},
            {nullptr, {}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.id != nullptr ? Kvar::Test::Narrow(c.id) : "null");
            EXPECT_EQ(Describe(InfoCardStringInfo::GetLine(c.id, CARD_RED, first, second)), c.expected);
        }
        capture.ExpectNone();
    }

    TEST_F(InfoCardStringInfoTest, DamagedTextsAreCutOrDroppedWithOneReportEach)
    {
        std::string manyPieces;
        for (int i = 0; i < 21; ++i)
        {
            // Appended piece by piece: g++ misreads a "L" + std::string temporary as an overlapping copy.
            manyPieces += i % 2 == 0 ? "L" : "*VALUE0*";
            if (i % 2 == 0)
            {
                manyPieces += std::to_string(i);
            }
        }
        const std::string longPiece(300, 'p');
        const std::string longText(600, 'q');
        Kvar::Test::TestStringTable strings({
            {"IDS_MANY", manyPieces},
            {"IDS_LONG_PIECE", longPiece},
            {"IDS_LONG_TEXT", longText},
            {"IDS_UNKNOWN_TOKEN", "A*VALUE7*B*SPACING*C*SPACING12x"},
        });

        const InfoCardStringInfo::Line& many = InfoCardStringInfo::GetLine(u"IDS_MANY");
        EXPECT_EQ(many.Size(), InfoCardStringInfo::MAX_LINE_ITEMS);
        EXPECT_EQ(std::u16string(many[18].GetText().Get()), u"L18");
        capture.Expect({u"The info card line IDS_MANY has more than 20 pieces: the rest is dropped.\n"});

        const InfoCardStringInfo::Line& longPieceLine = InfoCardStringInfo::GetLine(u"IDS_LONG_PIECE");
        ASSERT_EQ(longPieceLine.Size(), 1);
        EXPECT_EQ(longPieceLine[0].GetText().GetLength(), 255);
        capture.Expect({u"A piece of the info card line IDS_LONG_PIECE is longer than 255 characters and is cut.\n"});

        // The text is cut to 511 first, then its one piece to 255.
        const InfoCardStringInfo::Line& longTextLine = InfoCardStringInfo::GetLine(u"IDS_LONG_TEXT");
        ASSERT_EQ(longTextLine.Size(), 1);
        capture.Expect({u"The info card line IDS_LONG_TEXT is longer than 511 characters and is cut.\n",
                        u"A piece of the info card line IDS_LONG_TEXT is longer than 255 characters and is cut.\n"});

        // The tokens after "VALUE4", "SPACING" with no number and one with a
        // tail are dropped; the literals between them stay.
        EXPECT_EQ(Describe(InfoCardStringInfo::GetLine(u"IDS_UNKNOWN_TOKEN")),
                  (std::vector<Shown>{{ItemType::Text, u"A", 0}, {ItemType::Text, u"B", 0}, {ItemType::Text, u"C", 0}}));
        const std::u16string unknown = u"The info card line IDS_UNKNOWN_TOKEN holds an unknown token, which is dropped.\n";
        capture.Expect({unknown, unknown, unknown});

        // A damaged line is parsed once: asking again reports nothing more.
        InfoCardStringInfo::GetLine(u"IDS_MANY");
        InfoCardStringInfo::GetLine(u"IDS_UNKNOWN_TOKEN");
        capture.ExpectNone();
    }

    TEST_F(InfoCardStringInfoTest, OneIdTwiceGivesOneLineWithNewValuesAndTheFirstSizes)
    {
        Kvar::Test::TestTextMeasurer measurer(10, 16);
        const Font font;
        Kvar::Test::TestStringTable strings(std::vector<std::pair<std::string, std::string>>{{"IDS_CREW", "Crew *VALUE0"}});

        // A copy of the ID in other storage finds the same line: the text decides.
        const std::u16string copy = u"IDS_CREW";
        const InfoCardStringInfo::Line& first = InfoCardStringInfo::GetLine(u"IDS_CREW", CARD_RED, InfoCardStringInfo(u"7", CARD_GREEN));
        InfoCardStringInfo::Line& measured = const_cast<InfoCardStringInfo::Line&>(first);
        EXPECT_EQ(measured[0].Measure(font, 0).x, font.GetTextWidth(u"Crew "));
        const int labelWidth = measured[0].Measure(font, 0).x;

        const InfoCardStringInfo::Line& second =
            InfoCardStringInfo::GetLine(copy.c_str(), CARD_GREEN, InfoCardStringInfo(u"1234", CARD_RED));
        EXPECT_EQ(&first, &second);
        EXPECT_EQ(std::u16string(second[1].GetText().Get()), u"1234");
        EXPECT_EQ(second[1].GetColour().r, CARD_RED.r);
        // The literal takes the new colour and keeps the size it was first measured at.
        EXPECT_EQ(second[0].GetColour().g, CARD_GREEN.g);
        EXPECT_EQ(measured[0].Measure(font, 999).x, labelWidth);
        // The value item is new, so it measures its own text.
        EXPECT_EQ(measured[1].Measure(font, labelWidth).x, font.GetTextWidth(u"1234"));
        capture.ExpectNone();
    }

    TEST_F(InfoCardStringInfoTest, ClearingTheCacheReadsTheTableAgain)
    {
        {
            Kvar::Test::TestStringTable strings(std::vector<std::pair<std::string, std::string>>{{"IDS_RELOADED", "Old"}});
            EXPECT_EQ(std::u16string(InfoCardStringInfo::GetLine(u"IDS_RELOADED")[0].GetText().Get()), u"Old");
        }
        Kvar::Test::TestStringTable strings(std::vector<std::pair<std::string, std::string>>{{"IDS_RELOADED", "New*VALUE0"}});
        EXPECT_EQ(InfoCardStringInfo::GetLine(u"IDS_RELOADED").Size(), 1);
        InfoCardStringInfo::ClearCache();
        EXPECT_EQ(Describe(InfoCardStringInfo::GetLine(u"IDS_RELOADED")),
                  (std::vector<Shown>{{ItemType::Text, u"New", 0}, {ItemType::Blank, u"", 0}}));
        capture.ExpectNone();
    }

    TEST_F(InfoCardStringInfoTest, ItemsMeasureTheirKind)
    {
        Kvar::Test::TestTextMeasurer measurer(10, 16);
        const Font font;
        struct Case
        {
            const char* name;
            InfoCardStringInfo item;
            int x;
            Point expected;
        };
        Case cases[] = {
            {"text", InfoCardStringInfo(u"abc", CARD_RED), 0, Point(font.GetTextWidth(u"abc"), font.GetLineHeight())},
            {"blank", InfoCardStringInfo(u"  ", CARD_RED), 0, Point(font.GetTextWidth(u"  "), font.GetLineHeight())},
            {"icon", InfoCardStringInfo(nullptr, Point(24, 20)), 0, Point(24, 20)},
            {"tab stop ahead", InfoCardStringInfo::MakeSpacing(120), 50, Point(70, 0)},
            // Past the tab stop, the next item follows at once.
            {"tab stop behind", InfoCardStringInfo::MakeSpacing(120), 130, Point(0, 0)},
        };
        for (Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            const Point size = c.item.Measure(font, c.x);
            EXPECT_EQ(size.x, c.expected.x);
            EXPECT_EQ(size.y, c.expected.y);
        }
        capture.ExpectNone();
    }
}
