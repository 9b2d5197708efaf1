/*
 * Drives a vertical scroll bar through presses, steps, drags, the wheel and navigation, and checks
 * its position and the number of callbacks. A press enters through OnCursorButtonDown, but what
 * goes on while the button is held happens in Paint, which takes the cursor and, for a held arrow,
 * goes by the clock. A test therefore moves the cursor or sets the time, then calls Paint once for
 * each frame. OnCursorButtonUp has to end a press, or a later Paint carries on with the drag or
 * the repeat.
 */
#include "Engine/Window/ScrollBar.h"

#include "Engine/Window/Brush.h"
#include "Engine/Window/NavigationEvent.h"
#include "Engine/Window/ScrollBarCallback.h"
#include "Support/FakeClock.h"
#include "Support/RecordingWindowImpl.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace Kvar
{
    namespace
    {
        // Counts notifications, not movements: a step stopped by the end of the range is counted
        // too.
        struct Calls : ScrollBarCallback
        {
            void OnScrollPositionChanged(ScrollBar*) override { ++count; }
            int count = 0;
        };

        // A vertical bar 20 wide whose backdrop makes 20-pixel arrows: the
        // track runs from y 20 to y trackEnd.
        class ScrollBarTest : public ::testing::Test
        {
        protected:
            // The arrow length comes from the backdrop's margins, so these and the installed
            // backdrop are set before the bar is given its area.
            ScrollBarTest()
            {
                backdrop.contentMargins.top = 20;
                backdrop.contentMargins.bottom = 20;
                impl.scrollBarBackdrop = &backdrop;
                bar.callback = &calls;
                SetTrackLength(200);
            }

            // The 40 added are the two arrows, so the length given is that of the track alone.
            void SetTrackLength(int length) { bar.SetArea(Rectangle(0, 0, 20, length + 40)); }
            // Writes the fields directly, without a callback, so a test's count starts at 0. The
            // position goes to the minimum, and a drag that is under way goes on.
            void SetRange(int minimum, int maximum, int pageSize)
            {
                bar.minimum = minimum;
                bar.maximum = maximum;
                bar.pageSize = pageSize;
                bar.position = minimum;
            }
            int TrackEnd() const { return bar.area.bottom - 20; }

            // Members are destroyed in reverse order, so the bar goes before the callback, the
            // backdrop and the implementation it uses, and the capture goes last.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::RecordingWindowImpl impl;
            Brush backdrop;
            Calls calls;
            ScrollBar bar{u"Bar", 1};
        };
    }

    // With a page of 100 an arrow moves 50 and the track 100. The last position is 1000 - 100 =
    // 900, since the page has to fit behind it.
    TEST_F(ScrollBarTest, ArrowsStepAFifthOfTenthAndTheTrackAPageWithinTheRange)
    {
        SetRange(0, 1000, 100);
        const ScrollBar::Geometry g = bar.GetGeometry();
        EXPECT_EQ(Rectangle(0, 20, 20, 40), g.thumb) << "ceil(200 x 100 / 1000) long, at the track's start";
        EXPECT_EQ(Rectangle(0, 0, 20, 20), g.beginArrow);
        EXPECT_EQ(Rectangle(0, 220, 20, 240), g.endArrow);

        struct Case
        {
            int y;
            int part;
            int position;
        };
        // Each press from the position the last one left.
        const Case cases[] = {
            {230, ScrollBarPart::EndArrow, 50},         {100, ScrollBarPart::TrackAfterThumb, 150},
            {5, ScrollBarPart::BeginArrow, 100},        {200, ScrollBarPart::TrackAfterThumb, 200},
            {21, ScrollBarPart::TrackBeforeThumb, 100},
        };
        for (const Case& k : cases)
        {
            // What a point hits depends on where the thumb is. At position 200 it starts at 20 +
            // 180 x 200 / 900 = 60, so y 21 lies before it.
            EXPECT_EQ(k.part, bar.HitTest(Point(10, k.y))) << k.y;
            EXPECT_TRUE(bar.OnCursorButtonDown(Point(10, k.y), 0));
            bar.OnCursorButtonUp(Point(10, k.y), 0);
            EXPECT_EQ(k.position, bar.position) << k.y;
        }
        // From 100, eight page steps of 100 reach 900 and the other twelve move nothing. With the
        // five presses that makes 25 callbacks.
        for (int i = 0; i < 20; ++i)
        {
            bar.StepForward(true);
        }
        EXPECT_EQ(900, bar.position);
        EXPECT_EQ(Rectangle(0, 200, 20, 220), bar.GetGeometry().thumb);
        EXPECT_EQ(25, calls.count) << "also the steps that moved nothing";

        bar.Paint(Point(-100, -100));
        EXPECT_EQ(std::vector<std::string>{"PaintScrollBar 0,200,20,220 0,0,20,20 0,220,20,240"}, impl.calls);
        capture.ExpectNone();
    }

    TEST_F(ScrollBarTest, SmallAndFullRanges)
    {
        // No page: a page step falls back to the small step, at least 1.
        SetRange(0, 10, 0);
        bar.StepForward(true);
        EXPECT_EQ(1, bar.position);

        // A page over the whole range: the thumb fills the track and the
        // bar stays at its minimum, also when dragged.
        SetRange(5, 100, 500);
        // The page of 500 is larger than the range of 95, so the thumb is cut to the track's
        // length and has no room to move.
        EXPECT_EQ(bar.GetGeometry().track, bar.GetGeometry().thumb);
        bar.StepForward(false);
        bar.StepForward(true);
        bar.Scroll(-3.0f);
        EXPECT_EQ(5, bar.position);
        // With a real wheel step the scroll would go 30 forward, so now it is the range that holds
        // the bar at 5.
        bar.wheelStep = 10;
        bar.Scroll(-3.0f);
        EXPECT_EQ(5, bar.position);
        ASSERT_TRUE(bar.OnCursorButtonDown(Point(10, 100), 0));
        EXPECT_TRUE(bar.isDragging);
        bar.Paint(Point(10, 180));
        EXPECT_EQ(5, bar.position);

        // Range and page equal: the same.
        SetRange(0, 100, 100);
        // The drag is still on. Both the thumb's room to move and the range left for the position
        // are 0 here, so turning pixels into units must not divide by that room.
        bar.Paint(Point(10, 30));
        EXPECT_EQ(0, bar.position);
        bar.OnCursorButtonUp(Point(), 0);
        capture.ExpectNone();
    }

    // The press steps at once, the repeat starts after 0.39 s and then runs every 0.02 s. Steps
    // missed between two frames are caught up in the next Paint, but no more than eleven of them.
    TEST_F(ScrollBarTest, AHeldArrowRepeatsAfterADelayAtMostElevenStepsAFrame)
    {
        Kvar::Test::FakeClock clock;
        SetRange(0, 1000000, 10);
        const Point endArrow(10, 230);
        clock.SetRealTime(1000);
        bar.OnCursorButtonDown(endArrow, 0);
        EXPECT_EQ(1, calls.count) << "one step at once";

        struct Frame
        {
            uint32_t ms;
            Point cursor;
            int steps;
        };
        const Point offThePart(10, 100);
        const Frame frames[] = {
            {1200, endArrow, 0},
            {1390, endArrow, 0},
            // 1.39, 1.41, ... 1.49.
            {1500, endArrow, 6},
            {1600, endArrow, 5},
            {1700, offThePart, 0},
            // Back after a long pause: the eleven allowed, then from now.
            {5000, endArrow, 11},
            {5110, endArrow, 6},
        };
        for (const Frame& f : frames)
        {
            clock.SetRealTime(f.ms);
            const int before = calls.count;
            // The steps come from the time passed, not from the number of frames. Off the part
            // nothing runs, but the press stays alive and resumes when the cursor is back.
            bar.Paint(f.cursor);
            EXPECT_EQ(f.steps, calls.count - before) << f.ms;
        }

        // 50 a second.
        int steps = 0;
        // Ten frames 100 ms apart, each making up five steps.
        for (uint32_t ms = 5210; ms <= 6110; ms += 100)
        {
            clock.SetRealTime(ms);
            const int before = calls.count;
            bar.Paint(endArrow);
            steps += calls.count - before;
        }
        EXPECT_EQ(50, steps);

        // A release anywhere ends it.
        bar.OnCursorButtonUp(Point(500, 500), 0);
        clock.SetRealTime(7000);
        const int before = calls.count;
        bar.Paint(endArrow);
        EXPECT_EQ(before, calls.count);
        capture.ExpectNone();
    }

    // One pixel is worth less than a unit. If each frame were rounded down by itself, a slow drag
    // would never move the bar, so the fractions have to be kept: three pixels make 0.91 and give
    // 0, the fourth makes 1.21 and gives 1.
    TEST_F(ScrollBarTest, SlowDragsAccumulateUntilTheyMakeAUnit)
    {
        // Range 90 over a movable length of 330 - 33 = 297: 0.303 units a pixel.
        SetTrackLength(330);
        SetRange(0, 100, 10);
        Point cursor(10, 30);
        ASSERT_EQ(ScrollBarPart::Thumb, bar.HitTest(cursor));
        bar.OnCursorButtonDown(cursor, 0);
        // Pressing the thumb only starts the drag; unlike the arrows and the track it makes no
        // step.
        EXPECT_EQ(0, calls.count);
        const int positions[] = {0, 0, 0, 1, 1, 1, 2};
        for (int expected : positions)
        {
            ++cursor.y;
            bar.Paint(cursor);
            EXPECT_EQ(expected, bar.position) << cursor.y;
        }
        for (int i = 0; i < 13; ++i)
        {
            ++cursor.y;
            bar.Paint(cursor);
        }
        EXPECT_EQ(6, bar.position) << "20 pixels: 6.06 units";
        // Far past the end: clamped.
        cursor.y += 1000;
        bar.Paint(cursor);
        EXPECT_EQ(90, bar.position);
        bar.OnCursorButtonUp(cursor, 0);
        EXPECT_FALSE(bar.isDragging);
        capture.ExpectNone();
    }

    // A negative wheel delta goes forward: -2.9 is cut to -2, and two steps of 30 give 60.
    TEST_F(ScrollBarTest, TheWheelAndDirectionalInput)
    {
        SetRange(0, 1000, 100);
        bar.Scroll(-2.0f);
        EXPECT_EQ(0, bar.position) << "wheel step 0 moves nothing";
        EXPECT_EQ(1, calls.count) << "but still calls back";
        bar.wheelStep = 30;
        EXPECT_TRUE(bar.OnScrollWheel(Point(), -2.9f));
        EXPECT_EQ(60, bar.position) << "the delta is truncated";

        NavigationEvent event;
        EXPECT_FALSE(bar.OnNavigate(event)) << "without acceptsNavigation";
        bar.acceptsNavigation = true;
        struct Case
        {
            int x;
            int y;
            int position;
        };
        // Each case goes on from the last position. Up and down move a page of 100, with up going
        // forward, left and right move 50, and no direction moves nothing but is still taken.
        for (const Case& k : {Case{0, -1, 160}, Case{0, 1, 60}, Case{1, 0, 110}, Case{-1, 0, 60}, Case{0, 0, 60}})
        {
            event.directionX = k.x;
            event.directionY = k.y;
            EXPECT_TRUE(bar.OnNavigate(event));
            EXPECT_EQ(k.position, bar.position) << k.x << "," << k.y;
        }
        event.kind = 1;
        // Accepting navigation is not enough: an event of another kind is left for others.
        EXPECT_FALSE(bar.OnNavigate(event));
        capture.ExpectNone();
    }
}
