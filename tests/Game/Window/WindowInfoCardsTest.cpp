/*
 * Checks which info cards are shown for a cursor position, and how an icon and its text divide an
 * area. A card ties three values to a window, and the screen tests its cards against the cursor in
 * the order they were added. The test display is not passed to the screen: creating one is enough
 * for it to receive the cards, and it does so while it is in scope.
 */
#include "Game/Window/WindowInfoCards.h"

#include "Engine/Math/Point.h"
#include "Engine/Window/Window.h"
#include "Game/Window/IconAndTextAreas.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestDetailedInfoCardDisplay.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar
{
    namespace
    {
        // Reduces the shown cards to value1, which the test below uses as a card's identity, in
        // the order they were shown.
        std::vector<int> ShownCards(const Kvar::Test::TestDetailedInfoCardDisplay& display)
        {
            std::vector<int> values;
            for (const WindowInfoCard& card : display.shown)
            {
                values.push_back(card.value1);
            }
            return values;
        }
    }

    TEST(WindowInfoCards, TheCursorMustBeStrictlyInsideAVisibleWindowAndTheLastMatchWins)
    {
        Kvar::Test::ReportCapture capture;
        Window left(u"Left");
        left.SetArea(Rectangle(0, 0, 100, 100));
        Window overlapping(u"Overlapping");
        overlapping.SetArea(Rectangle(50, 50, 150, 150));
        Window hidden(u"Hidden");
        // Contains all the cursor positions tried below, so card 2 would turn up in the results if
        // visibility were ignored.
        hidden.SetArea(Rectangle(0, 0, 200, 200));
        hidden.isVisible = false;

        WindowInfoCards screen;
        screen.cards.Add(WindowInfoCard{1, 11, 111, &left});
        screen.cards.Add(WindowInfoCard{2, 22, 222, &hidden});
        screen.cards.Add(WindowInfoCard{3, 33, 333, &overlapping});

        struct Case
        {
            Point cursor;
            bool expectedShown;
            std::vector<int> expectedCards;
        };
        // At (75, 75) the cursor is inside both Left (0 to 100) and Overlapping (50 to 150). Both
        // cards are shown in the order added, which leaves card 3 as the last one.
        const Case cases[] = {
            {Point(10, 10), true, {1}},
            {Point(0, 10), false, {}},    // on the left edge
            {Point(10, 100), false, {}},  // on the bottom edge
            {Point(180, 180), false, {}}, // only inside the hidden window
            {Point(75, 75), true, {1, 3}},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::TestDetailedInfoCardDisplay display;
            EXPECT_EQ(c.expectedShown, screen.ShowInfoCardUnderCursor(c.cursor)) << c.cursor.x << "," << c.cursor.y;
            EXPECT_EQ(c.expectedCards, ShownCards(display)) << c.cursor.x << "," << c.cursor.y;
        }
        Kvar::Test::TestDetailedInfoCardDisplay display;
        screen.ShowInfoCardUnderCursor(Point(75, 75));
        ASSERT_EQ(2u, display.shown.size());
        EXPECT_EQ(&overlapping, display.shown.back().window);
        EXPECT_EQ(33, display.shown.back().value2);
        EXPECT_EQ(333, display.shown.back().value3);
        capture.ExpectNone();
    }

    TEST(WindowInfoCards, NoEntriesOrNoCardWindowShowNothing)
    {
        Kvar::Test::ReportCapture capture;
        Window window(u"Window");
        window.SetArea(Rectangle(0, 0, 100, 100));
        WindowInfoCards screen;
        {
            Kvar::Test::TestDetailedInfoCardDisplay display;
            EXPECT_FALSE(screen.ShowInfoCardUnderCursor(Point(10, 10)));
            EXPECT_TRUE(display.shown.empty());
        }
        screen.cards.Add(WindowInfoCard{1, 0, 0, &window});
        EXPECT_FALSE(screen.ShowInfoCardUnderCursor(Point(10, 10)));
        capture.ExpectNone();
    }

    TEST(IconAndTextAreas, TheTextAreaStartsRightOfTheIconsLeftEdgeAndBothFollowTheOrigin)
    {
        Kvar::Test::ReportCapture capture;
        IconAndTextAreas areas;
        areas.area = Rectangle(2, 3, 102, 23);
        areas.textOffsetFromLeft = 20;
        // The icon's area is the whole area moved by the origin: 2 + 10 = 12 and 3 + 30 = 33. The
        // text moves its left edge alone, 12 + 20 = 32, and keeps the right edge at 112.
        EXPECT_EQ(Rectangle(12, 33, 112, 53), areas.GetIconArea(Point(10, 30)));
        EXPECT_EQ(Rectangle(32, 33, 112, 53), areas.GetTextArea(Point(10, 30)));
        Kvar::Test::ExpectArchiveRoundTrip(areas, u"IconAndTextAreas");
        capture.ExpectNone();
    }
}
