/*
 * Drives a text list through a recording window implementation, a fixed-size text measurer and a
 * fake clock, so that layout, painting, selection and scrolling can be checked as plain numbers.
 * The fixture puts the list under an owner window that counts the reports it receives. Input goes
 * in through the list's own handlers, and results are read from its selection, its scroll bar, the
 * recorded paint calls and the owner's counters. Item heights come from the measurer, so the
 * expected positions are multiples of 16 unless spacing or margins are added. Tests that depend on
 * click timing set the clock before each click.
 */
#include "Engine/Window/TextList.h"

#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/NavigationEvent.h"
#include "Engine/Window/WindowPainter.h"
#include "Support/FakeClock.h"
#include "Support/RecordingWindowImpl.h"
#include "Support/ReportCapture.h"
#include "Support/TestTextMeasurer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Counts reports and does nothing else. The counters run on through a test, so a test that
        // wants the number for one click zeroes them first.
        struct Owner : Window
        {
            Owner() : Window(u"Owner") {}
            void OnChildChanged(Window*) override { ++changes; }
            void OnChildActivated(Window*) override { ++activations; }
            int changes = 0;
            int activations = 0;
        };

        // Lines 16 pixels high (no drop shadow) in a list 100 x 50 without
        // a scroll bar, below an owner that hears its reports.
        class TextListTest : public ::testing::Test
        {
        protected:
            // The item format and wheel step are filled in before the list is created, and the
            // area is set last, once the list has its parent.
            TextListTest()
            {
                impl.textListItemFormat.m_NoDropShadow = 1;
                impl.textListItemFormat.m_WordWrap = 1;
                impl.textListWheelStep = 10;
                list = std::make_unique<TextList>(u"List", 3, false, false);
                owner.AddChild(list.get());
                list->SetArea(Rectangle(0, 0, 100, 50));
            }
            // Runs before the members are destroyed, so the owner lets go of the list while it
            // still exists.
            ~TextListTest() override { owner.RemoveChild(list.get()); }

            void AddLines(int count)
            {
                for (int i = 0; i < count; ++i)
                {
                    list->AddItem(TextListItem(std::u16string(1, char16_t(u'A' + i)).c_str(), i));
                }
            }
            std::vector<int> Selected() const
            {
                return std::vector<int>(list->selectedIndexes.begin(), list->selectedIndexes.end());
            }
            // The y of the middle of a line at scroll position 0.
            static Point Line(int index) { return Point(50, index * 16 + 8); }

            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestTextMeasurer measurer{10, 16};
            Kvar::Test::RecordingWindowImpl impl;
            Owner owner;
            // Declared last and so destroyed first, while the owner, the implementation and the
            // measurer are still alive.
            std::unique_ptr<TextList> list;
        };
    }

    TEST_F(TextListTest, TheLineAfterTheLimitReplacesTheLast)
    {
        list->items.SetMaxSize(TextList::MAX_ITEM_COUNT, false);
        for (int i = 0; i < TextList::MAX_ITEM_COUNT; ++i)
        {
            list->AddItem(TextListItem(u"line", i));
        }
        // One line more than the limit. Index 9999 takes the new value, while 9998 keeps its own,
        // so the older lines do not shift up.
        list->AddItem(TextListItem(u"new", -5));
        ASSERT_EQ(TextList::MAX_ITEM_COUNT, list->GetItemCount());
        EXPECT_EQ(9998, list->GetItem(9998).value1);
        EXPECT_EQ(-5, list->GetItem(9999).value1);
        // The replaced line's height must not be counted twice: 10000 lines give 160000, not
        // 160016.
        EXPECT_EQ(TextList::MAX_ITEM_COUNT * 16, list->totalItemHeight);
        EXPECT_EQ(TextList::MAX_ITEM_COUNT * 16, list->scrollBar.maximum);
        capture.ExpectNone();
    }

    TEST_F(TextListTest, PartlyScrolledLinesAreClippedAndScrollToItemShowsAWholeLine)
    {
        AddLines(5);
        EXPECT_EQ(50, list->scrollBar.pageSize);
        // One notch of -1 times the wheel step of 10 moves the position from 0 to 10.
        EXPECT_TRUE(list->OnScrollWheel(Point(), -1.0f));
        EXPECT_EQ(10, list->scrollBar.position);
        EXPECT_EQ(0, list->firstVisibleIndex) << "scrolled less than its height";
        list->PaintContents(Point());
        const std::vector<std::string> painted{"InitTextList", "PaintTextListItem 0 0,-10,100,6",
                                               "PaintTextListItem 1 0,6,100,22", "PaintTextListItem 2 0,22,100,38",
                                               "PaintTextListItem 3 0,38,100,50"};
        EXPECT_EQ(painted, impl.calls);

        // A click reaches the line under it, scrolled.
        list->OnCursorButtonClicked(Point(50, 10), 0);
        EXPECT_EQ(std::vector<int>{1}, Selected());

        struct Case
        {
            int index;
            int position;
        };
        // From 10: line 4 (64..80) ends at the bottom; line 3 already shows;
        // line 0 goes to the top.
        for (const Case& k : {Case{4, 30}, Case{3, 30}, Case{0, 0}, Case{2, 0}})
        {
            list->ScrollToItem(k.index);
            EXPECT_EQ(k.position, list->scrollBar.position) << k.index;
        }
        list->ScrollToItem(4);
        impl.calls.clear();
        list->PaintContents(Point());
        ASSERT_FALSE(impl.calls.empty());
        EXPECT_EQ("PaintTextListItem 4 0,34,100,50", impl.calls.back());
        capture.ExpectNone();
    }

    TEST_F(TextListTest, SingleSelectionClicksAndDoubleClicks)
    {
        Kvar::Test::FakeClock clock;
        AddLines(3);
        struct Click
        {
            uint32_t ms;
            int line;
            std::vector<int> selected;
            int changes;
            int activations;
        };
        const Click clicks[] = {
            {10000, 0, {0}, 2, 0},
            {20000, 1, {1}, 2, 0},
            {20300, 1, {1}, 0, 1},
            {30000, 1, {1}, 0, 0},
        };
        for (const Click& c : clicks)
        {
            clock.SetRealTime(c.ms);
            owner.changes = 0;
            owner.activations = 0;
            EXPECT_TRUE(list->OnCursorButtonClicked(Line(c.line), 0));
            EXPECT_EQ(c.selected, Selected()) << c.ms;
            EXPECT_EQ(c.changes, owner.changes) << c.ms;
            EXPECT_EQ(c.activations, owner.activations) << c.ms;
        }

        // Deselecting a line that is not selected does nothing.
        owner.changes = 0;
        list->SetItemSelected(2, false);
        EXPECT_EQ(0, owner.changes);
        capture.ExpectNone();
    }

    TEST_F(TextListTest, MultipleSelectionRespectsItsLimitButStillReports)
    {
        Kvar::Test::FakeClock clock;
        AddLines(3);
        list->isMultiSelect = true;
        list->maxSelected = 2;
        for (int line : {0, 1, 2})
        {
            // One second apart and on different lines, so each click counts as a plain one. The
            // third is refused by the limit of 2, yet the owner still hears of it.
            clock.SetRealTime(10000 + 1000 * line);
            list->OnCursorButtonClicked(Line(line), 0);
        }
        EXPECT_EQ((std::vector<int>{0, 1}), Selected());
        EXPECT_EQ(3, owner.changes);
        clock.SetRealTime(20000);
        list->OnCursorButtonClicked(Line(0), 0);
        EXPECT_EQ(std::vector<int>{1}, Selected()) << "a selected line toggles off";
        EXPECT_EQ(4, owner.changes);
        capture.ExpectNone();
    }

    TEST_F(TextListTest, KeysDirectionsAndSelectionByText)
    {
        AddLines(3);
        list->SelectByText(u"C");
        EXPECT_EQ(std::vector<int>{2}, Selected());
        list->SelectByText(u"c");
        EXPECT_EQ(std::vector<int>{0}, Selected()) << "case matters; missing selects line 0";

        KeyEvent up{6, 0, 1};
        KeyEvent down{7, 0, 1};
        // A key that cannot move the selection returns false and does not wrap round to the other
        // end.
        EXPECT_FALSE(list->OnKey(up)) << "at the first line";
        EXPECT_TRUE(list->OnKey(down));
        EXPECT_TRUE(list->OnKey(down));
        EXPECT_EQ(std::vector<int>{2}, Selected());
        EXPECT_FALSE(list->OnKey(down)) << "at the last line";
        EXPECT_TRUE(list->OnKey(up));
        EXPECT_EQ(std::vector<int>{1}, Selected());

        NavigationEvent event;
        event.directionY = 5;
        EXPECT_FALSE(list->OnNavigate(event));
        list->acceptsNavigation = true;
        EXPECT_TRUE(list->OnNavigate(event));
        EXPECT_EQ(std::vector<int>{2}, Selected()) << "clamped to the last";
        event.directionY = -1;
        EXPECT_TRUE(list->OnNavigate(event));
        EXPECT_EQ(std::vector<int>{1}, Selected());

        // Removing a line clears the selection.
        list->RemoveItem(0);
        EXPECT_TRUE(Selected().empty());
        EXPECT_EQ(32, list->totalItemHeight);
        list->Clear();
        EXPECT_EQ(0, list->GetItemCount());
        EXPECT_EQ(0, list->scrollBar.maximum);
        capture.ExpectNone();
    }

    TEST_F(TextListTest, ANarrowerListGrowsAWrappedLine)
    {
        list->AddItem(TextListItem(u"one", -1));
        list->AddItem(TextListItem(u"aaaa bbbb cccc", Color(1, 1, 1, 1), true));
        const int wide = list->GetItem(1).GetHeight();
        // Fourteen characters make 140 pixels. "aaaa bbbb" takes 90 and fits in 100, which leaves
        // "cccc" for a second line; in 50 each word of 40 needs its own.
        EXPECT_EQ(32, wide) << "140 pixels in 100: two lines";
        list->SetArea(Rectangle(0, 0, 50, 50));
        EXPECT_EQ(48, list->GetItem(1).GetHeight()) << "in 50: three lines";
        EXPECT_EQ(16, list->GetItem(0).GetHeight()) << "an unwrapped line keeps one line";
        EXPECT_EQ(16 + 48, list->totalItemHeight);
        EXPECT_EQ(64, list->scrollBar.maximum);

        // Written straight to the field, so the same area is set again before the total is
        // checked. Each item adds 2: 16 + 2 and 48 + 2 make 68.
        list->itemSpacing = 2;
        list->SetArea(Rectangle(0, 0, 50, 50));
        EXPECT_EQ(18 + 50, list->totalItemHeight);
        capture.ExpectNone();
    }

    TEST_F(TextListTest, TheScrollBarTakesItsPlaceBesideTheItems)
    {
        impl.textListScrollBarThickness = 12;
        impl.margins.right = 2;
        impl.margins.top = 3;
        impl.margins.bottom = 4;
        TextList withBar(u"WithBar", 3, true, true);
        EXPECT_EQ(&withBar, withBar.scrollBar.parent);
        withBar.SetArea(Rectangle(0, 0, 100, 100));
        // The bar ends at 100 - 2 = 98 and starts 12 further left, at 86; top and bottom margins
        // cut it to 3..96. The raw items area gives up only the thickness (88), and GetItemsArea
        // then takes off the margins.
        EXPECT_EQ(Rectangle(86, 3, 98, 96), withBar.scrollBar.area);
        EXPECT_EQ(Rectangle(0, 0, 88, 100), withBar.itemsArea);
        EXPECT_EQ(Rectangle(0, 3, 86, 96), withBar.GetItemsArea());
        impl.calls.clear();
        withBar.Paint(Point());
        // The list has no lines, so the backdrop is the only call recorded.
        EXPECT_EQ(std::vector<std::string>{"PaintTextListBackdrop 0,0,100,100"}, impl.calls);
        capture.ExpectNone();
    }
}
