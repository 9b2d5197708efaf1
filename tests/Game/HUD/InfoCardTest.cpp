// The card's line operations: both passes grow the card alike, only the
// drawing pass queues text, and each operation lays its text where the
// layout puts it. A planet module's lines reach a real card; the detailed
// info card window fills its card from a callback in both passes.

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/DetailedInfoCardContextCallback.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/Window/HUDColor.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestTextMeasurer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int CARD_ADVANCE = 10;
        constexpr int CARD_LINE_HEIGHT = 16;

        InfoCardDef LayoutDef()
        {
            InfoCardDef def;
            def.fontDefault = FontID::InfoCardStandard;
            def.fontEntityName = FontID::EntityName;
            def.categoryGapHeight = 6;
            // Expected sizes in the growth test go below this value, 30 for "abc" for instance, so
            // the line operations report their width without raising it to this minimum.
            def.minWidth = 50;
            // Larger than the 30 pixels of "abc", so the wrapped-text cases can tell this width
            // from the text's own.
            def.minWidthForMultiLineString = 100;
            def.entityIconOffsetFromLeft = 4;
            def.entityIconOffsetFromTopAndBottom = 3;
            def.entityIconSize = Point(20, 24);
            def.entityNameOffsetFromIcon = 5;
            return def;
        }

        // Holds copies, so a result stays valid after the painter's queue is flushed.
        struct QueuedText
        {
            std::u16string text;
            Rectangle area;
            Color colour;
        };

        std::vector<QueuedText> QueuedCardTexts()
        {
            std::vector<QueuedText> texts;
            const PaintItem* items = g_WindowPainter.GetPaintItems();
            for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
            {
                // The queue mixes kinds of paint item. The item's index points into the store of
                // its own kind, so it is looked up as a text only for FontText items, and it is
                // not the loop's i.
                if (items[i].kind == PaintItemKind::FontText)
                {
                    const FontTextInfo* info = g_WindowPainter.GetFontTextInfo(items[i].index);
                    texts.push_back({info->text.Get(), info->area, info->colour});
                }
            }
            return texts;
        }

        class InfoCardTest : public ::testing::Test
        {
        protected:
            // The painter's queue and the string info cache are global and outlive the fixture.
            // Emptying both keeps one test's texts and strings from reaching the next, which may
            // bring another string table.
            ~InfoCardTest() override
            {
                g_WindowPainter.Flush();
                InfoCardStringInfo::ClearCache();
            }

            // Builds the card in both passes; the passes must agree on the size.
            Point Build(const std::function<void(InfoCard&)>& builder, const Point& origin = Point(100, 200))
            {
                Point measured;
                // The passes differ in origin and opacity as well as in the drawing flag, so equal
                // sizes also show that neither of those enters the size.
                InfoCard measuring(def, Point(), 1.0f, false, measured);
                builder(measuring);
                // Counts the whole queue, not just this card's texts, so anything left from an
                // earlier Build would fail here.
                EXPECT_EQ(g_WindowPainter.GetFontTextCount(), 0) << "the measuring pass queues nothing";
                Point drawn;
                // Half opacity makes the fade visible: a colour given with alpha 1 is queued with
                // alpha 0.5.
                InfoCard drawing(def, origin, 0.5f, true, drawn);
                builder(drawing);
                EXPECT_EQ(measured.x, drawn.x);
                EXPECT_EQ(measured.y, drawn.y);
                return drawn;
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestTextMeasurer measurer{CARD_ADVANCE, CARD_LINE_HEIGHT};
            const InfoCardDef def = LayoutDef();
        };
    }

    TEST_F(InfoCardTest, EveryOperationGrowsTheCardAlikeInBothPasses)
    {
        // The table is not passed to any card. The cards find these IDs through it while it is in
        // scope, so it has to be created before the first Build.
        Kvar::Test::TestStringTable strings({
            {"IDS_EMPTY", ""},
            {"IDS_TAB_ONLY", "*SPACING120"},
            {"IDS_HULL", "Hull *VALUE0"},
        });
        struct Case
        {
            const char* name;
            std::function<void(InfoCard&)> builder;
            Point size;
        };
        // Widths count characters, spaces included: "Hull " and "250" make 8, so 80 pixels, and
        // "Rate " and "1.50" make 9, so 90.
        const Case cases[] = {
            {"an empty line adds nothing", [](InfoCard& c) { c.AddStringLine(u"IDS_EMPTY", Color()); }, Point(0, 0)},
            // A tab stop alone widens the card and adds no height.
            {"a spacing-only line", [](InfoCard& c) { c.AddStringLine(u"IDS_TAB_ONLY", Color()); }, Point(120, 0)},
            {"a string line with its value",
             [](InfoCard& c) { c.AddStringLine(u"IDS_HULL", InfoCardStringInfo(u"250", Color(1, 1, 1, 1))); },
             Point(8 * CARD_ADVANCE, CARD_LINE_HEIGHT)},
            {"label and value", [](InfoCard& c) { c.AddLine(u"Rate ", u"1.50", InfoCard::ValueStyle::Owned); },
             Point(9 * CARD_ADVANCE, CARD_LINE_HEIGHT)},
            {"one text", [](InfoCard& c) { c.AddSingleLineText(u"abc", Color(1, 1, 1, 1)); },
             Point(3 * CARD_ADVANCE, CARD_LINE_HEIGHT)},
            // Alone on the card, a wrapped text takes the narrowest wrapping width.
            {"a multi-line text on an empty card",
             [](InfoCard& c) { c.AddMultiLineText(u"abc", Color(1, 1, 1, 1)); }, Point(100, CARD_LINE_HEIGHT)},
            {"a multi-line text under a wider line",
             [](InfoCard& c) {
                 // Sixteen characters make the card 160 wide, more than the wrapping minimum of
                 // 100, so the wrapped text must leave the width at 160 and add only its one line:
                 // 160 by 32.
                 c.AddSingleLineText(u"aaaaaaaaaaaaaaaa", Color(1, 1, 1, 1));
                 c.AddMultiLineText(u"abc", Color(1, 1, 1, 1));
             },
             Point(160, 2 * CARD_LINE_HEIGHT)},
            {"a category gap", [](InfoCard& c) { c.AddCategoryGap(); }, Point(0, 6)},
            // Icon 4..24 x 3..27, text from 29: the title's bottom is 27 below the origin.
            {"a title", [](InfoCard& c) { c.AddText(nullptr, u"Name"); }, Point(29 + 4 * CARD_ADVANCE, 27)},
        };
        for (const Case& c : cases)
        {
            // Names the case in failures raised inside Build too, which would otherwise all point
            // at the same lines.
            SCOPED_TRACE(c.name);
            const Point size = Build(c.builder);
            EXPECT_EQ(size.x, c.size.x);
            EXPECT_EQ(size.y, c.size.y);
            // Without this, the texts drawn by one case would still be queued when the next case's
            // measuring pass expects none.
            g_WindowPainter.Flush();
        }
        capture.ExpectNone();
    }

    TEST_F(InfoCardTest, TheDrawingPassPlacesEachTextBelowTheLastInItsColour)
    {
        Kvar::Test::TestStringTable strings(std::vector<std::pair<std::string, std::string>>{{"IDS_TABBED", "Hull*SPACING80*VALUE0"}});
        // A value of style Owned is drawn in this colour, so it is set to a known green before the
        // card is built.
        g_HUDColor.positive = Color(0.0f, 1.0f, 0.0f, 1.0f);
        Build([](InfoCard& c) {
            c.AddStringLine(u"IDS_TABBED", InfoCardStringInfo(u"250", Color(1, 0, 0, 1)));
            c.AddLine(u"Rate ", u"1.50", InfoCard::ValueStyle::Owned);
            c.AddText(nullptr, u"T");
        });
        const std::vector<QueuedText> texts = QueuedCardTexts();
        // Two texts from the tabbed line, two from label and value, and one title. The null entity
        // adds no text.
        ASSERT_EQ(texts.size(), 5u);
        // The value starts at the tab stop, 80 pixels from the card's left.
        EXPECT_EQ(texts[0].text, u"Hull");
        EXPECT_EQ(texts[0].area, Rectangle(100, 200, 140, 216));
        EXPECT_EQ(texts[1].text, u"250");
        // "Hull" ends at 140, yet the value starts at 180: the stop counts from the card's left,
        // 100 + 80, not from the end of the text before it. Three characters then reach 210.
        EXPECT_EQ(texts[1].area, Rectangle(180, 200, 210, 216));
        EXPECT_EQ(texts[1].colour, Color(1, 0, 0, 0.5f));
        EXPECT_EQ(texts[2].area, Rectangle(100, 216, 150, 232));
        EXPECT_EQ(texts[3].text, u"1.50");
        EXPECT_EQ(texts[3].colour, Color(0.0f, 1.0f, 0.0f, 0.5f));
        // The title sits at the origin whatever the pen says.
        EXPECT_EQ(texts[4].area, Rectangle(129, 203, 139, 227));
        capture.ExpectNone();
    }

    TEST_F(InfoCardTest, TheDetailWindowDrawsACallbacksLinesOnItsCard)
    {
        class TwoLines final : public DetailedInfoCardContextCallback
        {
        public:
            void FillDetailedInfoCard(InfoCard& card) override
            {
                ++fillCount;
                card.AddLine(u"Crew ", u"12", InfoCard::ValueStyle::Normal);
                card.AddLine(u"Refineries ", u"2 / 2", InfoCard::ValueStyle::Full);
            }
            bool HasContextChanged() override { return false; }

            int fillCount = 0;
        };
        // Declared before the window, so it outlives the window whose context holds its address.
        TwoLines callback;
        g_MainWindow.SetArea(Rectangle(0, 0, 1024, 768));
        DetailedInfoCardWindow window;
        window.def = def;
        window.Show(DetailedInfoCardContext(&callback));
        window.Paint(Point());
        // One Paint asks for the lines twice, but only the drawing pass queues them, hence four
        // texts below and not eight.
        EXPECT_EQ(callback.fillCount, 2);
        const std::vector<QueuedText> texts = QueuedCardTexts();
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[1].text, u"12");
        EXPECT_EQ(texts[3].text, u"2 / 2");
        // The second line lies one line below the first, both at the card's left.
        EXPECT_EQ(texts[2].area.top - texts[0].area.top, CARD_LINE_HEIGHT);
        EXPECT_EQ(texts[2].area.left, texts[0].area.left);
        window.Hide();
        capture.ExpectNone();
    }

    // The content set's definition holds every key in the order it is read.
    TEST(InfoCardDefTest, TheContentSetsDefinitionReadsWhole)
    {
        Kvar::Test::ReportCapture capture;
        // Built from the test source directory, so the result does not depend on the directory the
        // tests are started in.
        const std::filesystem::path file =
            std::filesystem::path(KVAR_TEST_SOURCE_DIR) / "../samples/Game/Window/InfoCard.window";
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(file.u16string().c_str(), false);
        ASSERT_NE(archive, nullptr);
        InfoCardDef def;
        def.Read(*archive);
        // Both checks are needed: the first catches a read that failed, the second catches content
        // that Read left behind. They come before the archive is closed, as they ask the archive
        // itself.
        EXPECT_FALSE(archive->HasReadFailed());
        EXPECT_FALSE(archive->HasUnreadInput());
        archives.CloseArchive(archive);
        EXPECT_EQ(def.fontDefault, FontID::InfoCardStandard);
        EXPECT_EQ(def.minWidth, 260);
        EXPECT_EQ(def.stringInfoTextSizeResource, Point(40, 16));
        EXPECT_EQ(def.textPositions[2].offset, 120);
        EXPECT_EQ(def.maxIndividualCapitalShips, 6);
        capture.ExpectNone();
    }
}
