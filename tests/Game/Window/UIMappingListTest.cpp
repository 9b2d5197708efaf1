/*
 * Checks a scrolling list that shows an input catalog as rows. Rebuild turns the catalog into rows
 * and drops the selection; PaintContents then puts the rows in view into the global painter's
 * queue, where the helpers read them back. The rows stay as Rebuild made them, but the mapping
 * text is looked up at each paint. Painter and highlight colour are globals, so the fixture
 * flushes the one and restores the other.
 */
#include "Game/Window/UIMappingList.h"

#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Window/HUDColor.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/RecordingWindowImpl.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestUserInputCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Named inputs 5 and 3 in category 0, 10 in category 2, input 7
        // without a name in category 0; rows 20 high in a list at (0, 0)
        // to (300, 100) under a parent at (50, 40).
        class UIMappingListTest : public ::testing::Test
        {
        protected:
            UIMappingListTest()
            {
                catalog.displayNameIds = {{3, u"IDS_ZOOM"}, {5, u"IDS_PAN"}, {10, u"IDS_PAUSE"}};
                // Inputs 3 and 5 have no entry here and come out in category 0. Input 10 has a
                // name but no mapping, and 7 has a category but no name, which keeps it out of the
                // rows.
                catalog.categories = {{10, 2}, {7, 0}};
                catalog.mappings = {{3, u"Z"}, {5, u"P"}};
                // The definition is filled before AddChild, which places the list by it; the area
                // is relative to the parent's corner.
                list.def.area = Rectangle(0, 0, 300, 100);
                list.def.itemHeight = 20;
                list.def.itemTextOffsetFromLeft = 4;
                list.def.nameWidth = 100;
                list.def.scrollBarWidth = 16;
                list.def.scrollWheelDelta = 20;
                list.def.scrollBarDelta = 5;
                list.def.fontId = 1;
                list.clipsContents = false;
                savedHighlight = g_HUDColor.highlight;
                g_HUDColor.highlight = Color(1.0f, 0.5f, 0.0f, 1.0f);
                parent.SetArea(Rectangle(50, 40, 450, 340));
                parent.AddChild(&list);
            }
            ~UIMappingListTest() override
            {
                parent.RemoveChild(&list);
                g_WindowPainter.Flush();
                g_HUDColor.highlight = savedHighlight;
            }

            // (category, input) of every row.
            std::vector<std::pair<int, int>> Rows() const
            {
                std::vector<std::pair<int, int>> rows;
                for (int i = 0; i < list.GetItemCount(); ++i)
                {
                    // A header carries its category and input -1, an input row the reverse, and a
                    // spacer -1 in both.
                    rows.emplace_back(list.GetItem(i).category, list.GetItem(i).userInputId);
                }
                return rows;
            }

            // The queued texts of one paint, with their areas.
            std::vector<std::pair<std::u16string, Rectangle>> PaintedTexts()
            {
                // Emptying the queue first leaves only this one paint in it. It is not emptied
                // afterwards, so a test can look up further details of the same paint.
                g_WindowPainter.Flush();
                list.PaintContents(Point(0, 0));
                std::vector<std::pair<std::u16string, Rectangle>> texts;
                const PaintItem* items = g_WindowPainter.GetPaintItems();
                for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
                {
                    if (items[i].kind == PaintItemKind::FontText)
                    {
                        const FontTextInfo* info = g_WindowPainter.GetFontTextInfo(items[i].index);
                        texts.emplace_back(info->text.Get(), info->area);
                    }
                }
                return texts;
            }
            int PaintedBrushes()
            {
                g_WindowPainter.Flush();
                list.PaintContents(Point(0, 0));
                int count = 0;
                const PaintItem* items = g_WindowPainter.GetPaintItems();
                for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
                {
                    count += items[i].kind == PaintItemKind::Brush ? 1 : 0;
                }
                return count;
            }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::RecordingWindowImpl impl;
            Kvar::Test::TestUserInputCatalog catalog;
            // Only categories 0 and 1 get a header text; theirs are the headers that fall within
            // the list's height of 100.
            Kvar::Test::TestStringTable strings{{{"IDS_CAT_0", "Camera"},
                                                 {"IDS_CAT_1", "Empty"},
                                                 {"IDS_ZOOM", "Zoom"},
                                                 {"IDS_PAN", "Pan"},
                                                 {"IDS_PAUSE", "Pause"}}};
            Window parent{u"Page"};
            UIMappingList list{catalog};
            Color savedHighlight;
        };
    }

    TEST_F(UIMappingListTest, EveryCategoryShowsAHeaderItsNamedInputsInIdOrderAndASpacer)
    {
        list.Rebuild();
        const std::vector<std::pair<int, int>> expectedStart = {
            {0, -1}, {-1, 3}, {-1, 5}, {-1, -1}, // input 7 has no name
            {1, -1}, {-1, -1},                   // a category without named inputs
            {2, -1}, {-1, 10}, {-1, -1},
            {3, -1}, {-1, -1},
        };
        const std::vector<std::pair<int, int>> rows = Rows();
        // A header and a spacer for each category, plus the three named inputs. The row before the
        // last is therefore the last category's header, as that category has no named input.
        ASSERT_EQ(size_t(UserInputCatalog::CATEGORY_COUNT * 2 + 3), rows.size());
        const std::vector<std::pair<int, int>> start(rows.begin(), rows.begin() + expectedStart.size());
        EXPECT_EQ(expectedStart, start);
        EXPECT_EQ(std::make_pair(UserInputCatalog::CATEGORY_COUNT - 1, -1), rows[rows.size() - 2]);
        EXPECT_EQ(rows.size() * 20, size_t(list.totalItemHeight));

        // A second rebuild starts over.
        list.Rebuild();
        EXPECT_EQ(rows, Rows());
        capture.ExpectNone();
    }

    TEST_F(UIMappingListTest, TheDefinitionPlacesTheListAndSetsItsScrollBar)
    {
        EXPECT_EQ(Rectangle(50, 40, 350, 140), list.area);
        EXPECT_EQ(16, list.scrollBar.thickness);
        EXPECT_EQ(20, list.scrollBar.wheelStep);
        EXPECT_EQ(5, list.scrollBar.scrollStep);
        // The scroll bar takes its 16 from the right, 350 - 16 = 334, while the list's own area
        // keeps the full width.
        EXPECT_EQ(Rectangle(50, 40, 334, 140), list.itemsArea);
        capture.ExpectNone();
    }

    TEST_F(UIMappingListTest, AClickSelectsARowAndARebuildClearsIt)
    {
        list.Rebuild();
        EXPECT_EQ(0, PaintedBrushes());
        // The point lies 30 below the list's top at 40, and 30 / 20 rounds down to row 1, which
        // covers y 60 to 80.
        list.OnCursorButtonClicked(Point(60, 40 + 30), 1);
        EXPECT_EQ(1, list.selectedItem);
        EXPECT_EQ(1, PaintedBrushes());
        EXPECT_EQ(Rectangle(50, 60, 334, 80), g_WindowPainter.GetBrushInfo(g_WindowPainter.GetPaintItems()[0].index)->area);

        list.Rebuild();
        EXPECT_EQ(-1, list.selectedItem);
        EXPECT_EQ(0, PaintedBrushes());
        capture.ExpectNone();
    }

    TEST_F(UIMappingListTest, RowsShowTheNamesAndTheMappingsOfTheMomentOfPainting)
    {
        list.Rebuild();
        using Texts = std::vector<std::pair<std::u16string, Rectangle>>;
        // Row i starts at 40 + 20 * i. A header runs from 50 + 4 = 54 to the scroll bar at 334; an
        // input row splits at 54 + 100 = 154 into name and mapping. Row 3 is a spacer, so y 100 to
        // 120 stays empty, and from row 5 on the rows start at 140 or lower, past the list.
        const Texts before = {
            {u"Camera", Rectangle(54, 40, 334, 60)},
            {u"Zoom", Rectangle(54, 60, 154, 80)},
            {u"Z", Rectangle(154, 60, 334, 80)},
            {u"Pan", Rectangle(54, 80, 154, 100)},
            {u"P", Rectangle(154, 80, 334, 100)},
            {u"Empty", Rectangle(54, 120, 334, 140)},
        };
        EXPECT_EQ(before, PaintedTexts());

        // Both infos belong to the paint just made and are read before the next PaintedTexts
        // flushes it. No row is selected, so the items are texts only: 0 is the header, 2 the
        // mapping Z.
        const FontTextInfo* header = g_WindowPainter.GetFontTextInfo(g_WindowPainter.GetPaintItems()[0].index);
        EXPECT_EQ(Color(1.0f, 0.5f, 0.0f, 1.0f), header->colour);
        EXPECT_EQ(1, header->fontIndex);
        const FontTextInfo* mapping = g_WindowPainter.GetFontTextInfo(g_WindowPainter.GetPaintItems()[2].index);
        EXPECT_EQ(2, mapping->format.m_HorizontalAlignment);
        EXPECT_EQ(0, mapping->format.m_ThirdFlag);
        EXPECT_EQ(Color(1.0f, 1.0f, 1.0f, 1.0f), mapping->colour);

        // No Rebuild follows, so the new text can only come from a lookup in the catalog during
        // the paint.
        catalog.mappings[3] = u"Shift+Z";
        const Texts after = PaintedTexts();
        ASSERT_EQ(before.size(), after.size());
        EXPECT_EQ(u"Shift+Z", after[2].first);
        capture.ExpectNone();
    }

    TEST(UIMappingListDef, ReadsEveryKeyInOrder)
    {
        Kvar::Test::ReportCapture capture;
        // Starts with the UTF-8 byte order mark; the T after it is no hex digit, so the last
        // escape ends there. The numbers all differ, so that two keys read into each other's field
        // would show.
        const std::string file = "\xEF\xBB\xBFTXT\r\nlist\r\n\tarea [ 10 , 20 , 300 , 200 ]\r\n"
                                 "\tfontId \"ListItemSmall\"\r\n\titemHeight 18\r\n\titemTextOffsetFromLeft 6\r\n"
                                 "\tnameWidth 150\r\n\tscrollBarWidth 14\r\n\tscrollWheelDelta 36\r\n"
                                 "\tscrollBarDelta 9\r\n\tselectedItemBackdrop \"\"\r\n";
        UIMappingListDef def;
        Kvar::Test::ReadArchiveFile(file, def, u"list", false);
        // The file gives position and size, so the right and bottom edges are 10 + 300 = 310 and
        // 20 + 200 = 220.
        EXPECT_EQ(Rectangle(10, 20, 310, 220), def.area);
        EXPECT_EQ(2, def.fontId);
        EXPECT_EQ(18, def.itemHeight);
        EXPECT_EQ(6, def.itemTextOffsetFromLeft);
        EXPECT_EQ(150, def.nameWidth);
        EXPECT_EQ(14, def.scrollBarWidth);
        EXPECT_EQ(36, def.scrollWheelDelta);
        EXPECT_EQ(9, def.scrollBarDelta);
        capture.ExpectNone();
    }
}
