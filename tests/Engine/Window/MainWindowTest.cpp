// The main window with its proxy child, and the toolkit's shared utilities:
// the fader, the extent of a block of debug text and counted string lists.

#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Window/Fader.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/ReadStringList.h"
#include "Engine/Window/StringListExtent.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowImpl.h"
#include "Engine/Archive/Archive.h"
#include "Support/FakeClock.h"
#include "Support/RecordingWindowImpl.h"
#include "Support/ReportCapture.h"
#include "Support/TestTextMeasurer.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Log = std::vector<std::string>;

        // A top-level window that fills its parent and notes the queries.
        struct TopLevel : Window
        {
            // The log is held by reference, so it must outlive the window; the tests declare it
            // first.
            TopLevel(const char16_t* windowName, Log& log) : Window(windowName), m_Log(log) {}
            // Takes the parent's area, not one of its own, so a wrong size here means that the
            // parent had not been resized when it told its children.
            void OnParentAreaChanged() override { SetArea(parent->area); }
            void OnPreCursorQuery() override { m_Log.push_back(Kvar::Test::Narrow(name) + ".OnPreCursorQuery"); }
            // Notes the query before answering, so the window that claims the cursor is in the log
            // too, as its last entry once the search stops there.
            bool OnCursorOver(const Point&) override
            {
                m_Log.push_back(Kvar::Test::Narrow(name) + ".OnCursorOver");
                return claimsCursor;
            }
            bool claimsCursor = false;
            Log& m_Log;
        };

        // Notes only the pre-query. The main window's own OnCursorOver leaves no entry, so the log
        // can't show whether or when it was asked.
        struct NotedMainWindow : MainWindow
        {
            explicit NotedMainWindow(Log& log) : m_Log(log) {}
            void OnPreCursorQuery() override { m_Log.push_back("Main.OnPreCursorQuery"); }
            Log& m_Log;
        };
    }

    // The proxy is made a child on the first GetProxyChild() call, not in the constructor: the
    // child count is 0 before that call and 1 after two of them, so the second call hands back the
    // same proxy.
    TEST(MainWindow, TheProxyCoversTheMainWindowAndLaysOutTheTopLevelWindows)
    {
        Log log;
        MainWindow mainWindow;
        EXPECT_EQ(0, mainWindow.children.Size()); // nothing taken before it is used
        TopLevel hud(u"HUD", log);
        TopLevel frontEnd(u"FrontEnd", log);
        mainWindow.GetProxyChild().AddChild(&hud);
        mainWindow.GetProxyChild().AddChild(&frontEnd);
        EXPECT_EQ(1, mainWindow.children.Size());
        EXPECT_EQ(&mainWindow.GetProxyChild(), mainWindow.children[0]);

        // One SetArea on the main window has to travel two levels: the proxy takes the new area,
        // and its own change then calls OnParentAreaChanged on both top-level windows, which copy
        // it.
        mainWindow.SetArea(Rectangle(0, 0, 1024, 768));
        EXPECT_EQ(Rectangle(0, 0, 1024, 768), mainWindow.GetProxyChild().area);
        EXPECT_EQ(Rectangle(0, 0, 1024, 768), hud.area);
        EXPECT_EQ(Rectangle(0, 0, 1024, 768), frontEnd.area);
        // Both windows are locals declared after mainWindow and so are destroyed before it. Taking
        // them out first keeps the proxy from holding pointers to destroyed windows.
        mainWindow.GetProxyChild().RemoveChild(&hud);
        mainWindow.GetProxyChild().RemoveChild(&frontEnd);
    }

    // The children are the proxy, First and Second, in that order, and both passes go from the
    // back. The proxy is not one of the noting types, so it leaves no entry.
    TEST(MainWindow, TheCursorQueryRunsThePreQueryLastToFirstThenAsks)
    {
        Kvar::Test::ReportCapture capture;
        Log log;
        NotedMainWindow mainWindow(log);
        mainWindow.SetArea(Rectangle(0, 0, 100, 100));
        TopLevel first(u"First", log);
        TopLevel second(u"Second", log);
        // Directly under the main window, beside the proxy.
        mainWindow.GetProxyChild();
        mainWindow.AddChild(&first);
        mainWindow.AddChild(&second);

        // The pre-query reaches the main window after its children, and only when that pass is
        // complete is a window asked whether the cursor is over it. A window can therefore reset
        // its state in the pre-query before another one claims the cursor.
        EXPECT_FALSE(mainWindow.QueryCursor(Point(50, 50)));
        EXPECT_EQ((Log{"Second.OnPreCursorQuery", "First.OnPreCursorQuery", "Main.OnPreCursorQuery",
                       "Second.OnCursorOver", "First.OnCursorOver"}),
                  log);
        log.clear();
        first.claimsCursor = true;
        // Second is asked first and declines, then First claims, so First's entry is the last one.
        EXPECT_TRUE(mainWindow.QueryCursor(Point(50, 50)));
        EXPECT_EQ("First.OnCursorOver", log.back());

        // Hidden, the main window runs no pre-query and claims nothing.
        log.clear();
        mainWindow.isVisible = false;
        EXPECT_FALSE(mainWindow.QueryCursor(Point(50, 50)));
        EXPECT_TRUE(log.empty());
        mainWindow.RemoveChild(&first);
        mainWindow.RemoveChild(&second);
        capture.ExpectNone();
    }

    // The implementation is installed for the lifetime of the object: the constructor puts it in
    // and the destructor takes it out, which the inner scope makes visible. The first check also
    // needs each earlier test to have left none installed.
    TEST(WindowImpl, TheInstalledImplementationIsTheOneGiven)
    {
        EXPECT_EQ(nullptr, GetWindowImpl());
        {
            Kvar::Test::RecordingWindowImpl impl;
            EXPECT_EQ(&impl, GetWindowImpl());
            GetWindowImpl()->RegisterDefs();
            EXPECT_EQ((Log{"RegisterDefs"}), impl.calls);
        }
        EXPECT_EQ(nullptr, GetWindowImpl());
    }

    // The speed is in units a second and the clock is set in milliseconds. At speed 1 the value
    // goes 0, 1, 0.5, 0 at 0, 1000, 1500 and 2500 ms, and the direction flips in the same update
    // that reaches an end.
    TEST(Fader, ABouncingFaderRunsAsATriangleWave)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::FakeClock clock;
        Fader fader;
        // The first update starts the timer; at 0 fading out, it turns.
        EXPECT_FALSE(fader.Update(1.0f, true));
        EXPECT_TRUE(fader.isFadingIn);
        clock.SetRealTime(1000);
        EXPECT_TRUE(fader.Update(1.0f, true));
        EXPECT_EQ(1.0f, fader.value);
        EXPECT_FALSE(fader.isFadingIn);
        clock.SetRealTime(1500);
        EXPECT_TRUE(fader.Update(1.0f, true));
        EXPECT_FLOAT_EQ(0.5f, fader.value);
        EXPECT_FALSE(fader.isFadingIn);
        // A whole second has passed with only 0.5 left to fall. The value stops at 0 and the
        // surplus is dropped, not carried into the next rise.
        clock.SetRealTime(2500);
        EXPECT_TRUE(fader.Update(1.0f, true));
        EXPECT_EQ(0.0f, fader.value);
        EXPECT_TRUE(fader.isFadingIn);
        capture.ExpectNone();
    }

    // At speed 2 the value would reach 1 after half a second. Update returns whether something
    // changed, so the step that is cut off at 1 still counts as a change and the one after it
    // doesn't.
    TEST(Fader, WithoutBouncingItStopsAtOneAndReportsNoChange)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::FakeClock clock;
        Fader fader;
        fader.FadeIn(); // the timer is not running: it stays so
        EXPECT_FALSE(fader.timer.IsValid());
        // This update starts the timer, so the 400 ms set next count from here: 0.4 x 2 = 0.8.
        EXPECT_TRUE(fader.Update(2.0f, false));
        clock.SetRealTime(400);
        EXPECT_TRUE(fader.Update(2.0f, false));
        EXPECT_FLOAT_EQ(0.8f, fader.value);
        clock.SetRealTime(2000);
        EXPECT_TRUE(fader.Update(2.0f, false));
        EXPECT_EQ(1.0f, fader.value);
        clock.SetRealTime(3000);
        EXPECT_FALSE(fader.Update(2.0f, false));
        EXPECT_TRUE(fader.isFadingIn);
        // A pending change is reported once.
        fader.isChangePending = true;
        // The value is already at 1 and can't move, so this true comes from the flag alone; the
        // false after it shows that the update cleared the flag.
        EXPECT_TRUE(fader.Update(2.0f, false));
        EXPECT_FALSE(fader.Update(2.0f, false));
        capture.ExpectNone();
    }

    // Without the restart, the update at 300 ms would count from 0 and give 0.5 + 0.3 = 0.8.
    TEST(Fader, FadeInRestartsARunningTimerAndKeepsTheValue)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::FakeClock clock;
        Fader fader;
        fader.value = 0.5f;
        fader.Update(1.0f, false); // starts the timer at 0, fading out: 0.5 stays
        clock.SetRealTime(200);
        fader.FadeIn();
        EXPECT_FLOAT_EQ(0.5f, fader.value);
        EXPECT_FLOAT_EQ(0.2f, fader.timer.GetStartTime());
        clock.SetRealTime(300);
        fader.Update(1.0f, false);
        // Counted from the restart: 0.1 s, not 0.3 s.
        EXPECT_FLOAT_EQ(0.6f, fader.value);
        capture.ExpectNone();
    }

    TEST(StringListExtent, TheWidestLineAndALineHeightPerLine)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestTextMeasurer measurer(10, 16);
        DebugTextRender::StringList lines;
        EXPECT_EQ(Point(0, 0), GetStringListExtent(lines));
        DebugTextRender::PrintWithColors(lines, u"abc");
        DebugTextRender::PrintWithColors(lines, u"abcdef");
        DebugTextRender::PrintWithColors(lines, u"ab");
        EXPECT_EQ(Point(60, 48), GetStringListExtent(lines));
        // With the drop shadow each line is one pixel taller.
        g_DebugTextFormat.m_NoDropShadow = 0;
        // 3 x (16 + 1) = 51; the width doesn't grow with the shadow.
        EXPECT_EQ(Point(60, 51), GetStringListExtent(lines));
        // The format is a global shared with other tests, so it is put back. The checks above are
        // EXPECTs, which don't leave the test, so this line is reached even when one of them
        // fails.
        g_DebugTextFormat.m_NoDropShadow = 1;
        capture.ExpectNone();
    }

    namespace
    {
        struct Names : Archivable
        {
            // The count is read under the first key, then one string under the second key for each
            // entry counted.
            void Read(Archive& archive) override { ReadStringList(archive, u"nameCount", u"name", names); }
            void Write(Archive&) override {}
            DynamicVector<FixedString<256>, 1> names;
        };
    }

    // The room made is exactly the count, 2, with no spare. That is why a count must be checked
    // against the input before it is used to make room.
    TEST(ReadStringList, ReadsTheCountedStringsAndBoundsTheCountByTheInput)
    {
        Kvar::Test::ReportCapture capture;
        Names record;
        EXPECT_TRUE(Kvar::Test::ReadTextBody(record, "nameCount 2\r\nname \"RaceA\"\r\nname \"Second name\"\r\n"));
        ASSERT_EQ(2, record.names.Size());
        EXPECT_EQ(2, record.names.GetMaxSize());
        EXPECT_EQ(std::u16string(u"Second name"), record.names[1].Get());
        capture.ExpectNone();

        Names hostile;
        // The count is far beyond what the short text can hold, and also beyond a signed 32-bit
        // int. The read fails with one report and the list has made no room, so the refusal comes
        // before the allocation.
        EXPECT_FALSE(Kvar::Test::ReadTextBody(hostile, "nameCount 4000000000\r\nname \"RaceA\"\r\n"));
        EXPECT_EQ(0, hostile.names.Size());
        EXPECT_EQ(0, hostile.names.GetMaxSize());
        EXPECT_EQ(1u, capture.TakeAll().size());
    }
}
