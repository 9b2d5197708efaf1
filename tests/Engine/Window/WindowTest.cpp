// The window tree: layout, dispatch, painting and the tree dump. Windows
// here record the hooks they hear as "name.Hook" lines in one shared log.

#include "Engine/Debug/GccWarnings.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/InputState.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/NavigationEvent.h"
#include "Engine/Window/Window.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kvar::WindowTests
{
    namespace
    {
        using Log = std::vector<std::string>;

        std::string Narrow(const char16_t* text)
        {
            return Kvar::Test::Narrow(text);
        }

        // Each override appends a line to the log and answers from the public flags, so a test
        // steers dispatch by setting a flag between sends. The log is held by reference and shared
        // by a test's windows, which is what makes the order of hooks across windows visible; it
        // has to outlive them, so the tests declare it first.
        class Recorder : public Window
        {
        public:
            Recorder(const char16_t* windowName, Log& log, Rectangle windowArea = Rectangle(0, 0, 100, 100))
                : Window(windowName), m_Log(log)
            {
                // Written straight to the field rather than through SetArea, so building a window
                // leaves no OnAreaChanged line in the log.
                area = windowArea;
            }

            void OnAreaChanged() override { Note("OnAreaChanged"); }
            // With followsParent set, the window copies its parent's area through SetArea, which
            // raises its own OnAreaChanged and carries the change on to its children. Assigning
            // the field here would stop the layout at this level.
            void OnParentAreaChanged() override
            {
                Note("OnParentAreaChanged");
                if (followsParent && parent != nullptr)
                {
                    SetArea(parent->area);
                }
            }
            bool OnCursorButtonDown(const Point& p, int button) override
            {
                Note("OnCursorButtonDown", p, button);
                // With handles false the base is not called and the event counts as unhandled, so
                // it can travel on. With handles true the base decides, and a plain window answers
                // true to a click inside it.
                return handles && Window::OnCursorButtonDown(p, button);
            }
            bool OnCursorButtonClicked(const Point& p, int button) override
            {
                Note("OnCursorButtonClicked", p, button);
                return handles && Window::OnCursorButtonClicked(p, button);
            }
            void OnCursorButtonUp(const Point& p, int button) override { Note("OnCursorButtonUp", p, button); }
            void OnPreCursorQuery() override { Note("OnPreCursorQuery"); }
            bool OnCursorOver(const Point& p) override
            {
                Note("OnCursorOver", p);
                return claimsCursor;
            }
            bool OnScrollWheel(const Point& p, float delta) override
            {
                // The delta is cut to a whole number, so a fraction would not show in the log.
                Note("OnScrollWheel " + std::to_string(int(delta)), p);
                return handles;
            }
            bool OnNavigate(const NavigationEvent&) override
            {
                Note("OnNavigate");
                return navigates;
            }
            bool OnGamePadButton(const NavigationEvent&) override
            {
                Note("OnGamePadButton");
                return takesGamePad;
            }
            // Shares the handles flag with the click hooks, so a test that turns handles off also
            // makes the window non-modal.
            bool IsModal() override { return handles; }
            void Paint(const Point&) override { Note("Paint"); }
            void PaintContents(const Point&) override { Note("PaintContents"); }
            void RegisterFocus() override
            {
                Note("RegisterFocus");
                // Noting comes first and registering second; the override has to do the
                // registering itself, as it replaces the base's hook.
                RegisterInFocusGroup(this);
            }
            // Asked of the parent about one of its children. The comparison is by address, so with
            // disabledChild left null every real child is enabled.
            bool IsWindowEnabled(const Window* window) const override { return window != disabledChild; }

            bool handles = true;
            bool claimsCursor = false;
            bool navigates = false;
            bool takesGamePad = false;
            bool followsParent = false;
            const Window* disabledChild = nullptr;

        private:
            void Note(const std::string& hook) { m_Log.push_back(Narrow(name) + "." + hook); }
            // The default of -1 means the hook has no button and leaves the number out:
            // "Child.OnCursorOver 15,15" against "Above.OnCursorButtonDown 40,40 1". Button 0 is a
            // real button and is written.
            void Note(const std::string& hook, const Point& p, int button = -1)
            {
                std::string line = Narrow(name) + "." + hook + " " + std::to_string(p.x) + "," + std::to_string(p.y);
                if (button >= 0)
                {
                    // g++ 12's false -Wrestrict inside std::string (Engine/Debug/GccWarnings.h).
                    KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
                    line += " " + std::to_string(button);
                    KVAR_GCC_IGNORE_END
                }
                m_Log.push_back(line);
            }

            Log& m_Log;
        };

        // Dispatch takes the point by address; p is this function's own copy and lives until the
        // call returns. The scroll delta is fixed at zero and no navigation event is passed.
        bool Send(Window& w, WindowEventType type, Point p, int button = 0)
        {
            return w.DispatchEvent(type, u"Event", &p, button, 0.0f, nullptr, nullptr);
        }

        // Only the lines of one hook.
        Log Heard(const Log& log, const std::string& hook)
        {
            Log lines;
            for (const std::string& line : log)
            {
                // A substring match, so a hook whose name begins with the one asked for is picked
                // up as well. "Right.OnCursorButtonUp 70,70 1" matches "OnCursorButtonUp" and
                // gives "Right".
                if (line.find("." + hook) != std::string::npos)
                {
                    lines.push_back(line.substr(0, line.find('.')));
                }
            }
            return lines;
        }
    }

    TEST(Window, AreasLayOutDownTheTreeAndAddingLaysOutAndRegisters)
    {
        Log log;
        Recorder root(u"Root", log);
        Recorder child(u"Child", log);
        Recorder grandchild(u"Grandchild", log);
        child.followsParent = true;
        grandchild.followsParent = true;
        child.AddChild(&grandchild);
        // Joining Grandchild to Child has already logged hooks; they are dropped so that the next
        // list holds just what adding Child to Root causes.
        log.clear();
        root.AddChild(&child);
        // Layout runs through the whole added subtree before any focus registration starts, and
        // both go parent first. Root is absent because its own area does not change.
        EXPECT_EQ((Log{"Child.OnParentAreaChanged", "Child.OnAreaChanged", "Grandchild.OnParentAreaChanged",
                       "Grandchild.OnAreaChanged", "Child.RegisterFocus", "Grandchild.RegisterFocus"}),
                  log);
        log.clear();
        root.SetArea(Rectangle(5, 6, 70, 80));
        // The rectangle gets here in two steps: Child copies Root's area, and that change makes
        // Grandchild copy Child's.
        EXPECT_EQ(Rectangle(5, 6, 70, 80), grandchild.area);
        EXPECT_EQ("Root.OnAreaChanged", log.front());

        root.RemoveChild(&grandchild); // not a child: nothing
        EXPECT_EQ(1, root.children.Size());
        root.RemoveChild(&child);
        EXPECT_EQ(nullptr, child.parent);
        EXPECT_EQ(0, root.children.Size());
    }

    TEST(Window, ChildrenTakeNoBlockBeforeTheFirstAndGrowFromTen)
    {
        Window parent(u"Parent");
        EXPECT_EQ(0, parent.children.GetMaxSize());
        // The parent is handed raw pointers, so this vector is what owns the children.
        std::vector<std::unique_ptr<Window>> windows;
        for (int i = 0; i < 11; ++i)
        {
            windows.push_back(std::make_unique<Window>(u"Child"));
        }
        for (int i = 0; i < 10; ++i)
        {
            parent.AddChild(windows[size_t(i)].get());
        }
        // Ten children fill the first block exactly; the eleventh, added next, makes it grow to 21
        // places rather than to 11 or 20.
        EXPECT_EQ(10, parent.children.GetMaxSize());
        parent.AddChild(windows[10].get());
        EXPECT_EQ(21, parent.children.GetMaxSize());
    }

    TEST(Window, CursorEventsReachTheTopmostWindowUnderTheCursor)
    {
        Kvar::Test::ReportCapture capture;
        Log log;
        Recorder root(u"Root", log, Rectangle(0, 0, 100, 100));
        Recorder below(u"Below", log, Rectangle(10, 10, 50, 50));
        Recorder above(u"Above", log, Rectangle(30, 30, 60, 60));
        root.AddChild(&below);
        root.AddChild(&above);
        log.clear();

        // The right and bottom edges count as inside.
        EXPECT_TRUE(Send(root, WindowEventType::CursorDown, Point(60, 60)));
        // (60, 60) is the bottom right corner of Above and lies outside Below, which ends at 50,
        // so a single line is expected. Above handles the click, and Root is not asked.
        EXPECT_EQ((Log{"Above.OnCursorButtonDown 60,60 0"}), log);
        log.clear();
        // Where they overlap, the later child is asked first and stops it.
        EXPECT_TRUE(Send(root, WindowEventType::CursorDown, Point(40, 40), 1));
        EXPECT_EQ((Log{"Above.OnCursorButtonDown 40,40 1"}), log);
        log.clear();
        // Unhandled by it, the event goes to the one below, then bubbles up.
        above.handles = false;
        below.handles = false;
        EXPECT_TRUE(Send(root, WindowEventType::CursorDown, Point(40, 40)));
        // The order is later child, earlier child, parent. Root still has handles set, which is
        // why the send as a whole returned true.
        EXPECT_EQ((Log{"Above.OnCursorButtonDown 40,40 0", "Below.OnCursorButtonDown 40,40 0",
                       "Root.OnCursorButtonDown 40,40 0"}),
                  log);
        log.clear();
        // Outside the root nothing is asked.
        EXPECT_FALSE(Send(root, WindowEventType::CursorDown, Point(101, 5)));
        // 101 is one past Root's right edge at 100, which itself would still count as inside.
        EXPECT_TRUE(log.empty());
        capture.ExpectNone();
    }

    TEST(Window, APlainWindowSwallowsClicksTheMainWindowAndItsProxyDoNot)
    {
        Kvar::Test::ReportCapture capture;
        Window plain(u"Plain");
        plain.area = Rectangle(0, 0, 10, 10);
        EXPECT_TRUE(Send(plain, WindowEventType::CursorDown, Point(5, 5)));
        EXPECT_TRUE(Send(plain, WindowEventType::CursorUp, Point(5, 5)));
        // Swallowing clicks does not extend to the cursor query: a plain window lets that go
        // unclaimed.
        EXPECT_FALSE(Send(plain, WindowEventType::CursorQuery, Point(5, 5)));

        MainWindow mainWindow;
        mainWindow.SetArea(Rectangle(0, 0, 640, 480));
        mainWindow.GetProxyChild();
        EXPECT_FALSE(Send(mainWindow, WindowEventType::CursorDown, Point(5, 5)));
        EXPECT_FALSE(Send(mainWindow, WindowEventType::CursorUp, Point(5, 5)));
        // A top-level window under the proxy still takes the click.
        plain.area = Rectangle(0, 0, 10, 10);
        mainWindow.GetProxyChild().AddChild(&plain);
        EXPECT_TRUE(Send(mainWindow, WindowEventType::CursorDown, Point(5, 5)));
        // The proxy holds a pointer to a window on this test's stack, so it is taken out again
        // before the main window goes.
        mainWindow.GetProxyChild().RemoveChild(&plain);
        capture.ExpectNone();
    }

    TEST(Window, ADisabledWindowGetsNoClicksButClaimsTheCursor)
    {
        Kvar::Test::ReportCapture capture;
        Log log;
        Recorder root(u"Root", log);
        Recorder child(u"Child", log, Rectangle(10, 10, 20, 20));
        root.AddChild(&child);
        root.disabledChild = &child;
        // Root hears the click but declines it. Otherwise its own answer would make the send
        // return true and hide whether Child had taken the click.
        root.handles = false;
        child.claimsCursor = true;
        log.clear();

        EXPECT_FALSE(child.IsEnabled());
        EXPECT_FALSE(Send(root, WindowEventType::CursorDown, Point(15, 15)));
        EXPECT_EQ((Log{"Root.OnCursorButtonDown 15,15 0"}), log);
        EXPECT_TRUE(Send(root, WindowEventType::CursorQuery, Point(15, 15)));
        // Just the last line is compared, so hooks heard earlier in the query do not matter here.
        EXPECT_EQ("Child.OnCursorOver 15,15", log.back());

        // A callback of the window's own decides instead of the parent.
        struct Always final : IsWindowEnabledCallback
        {
            bool IsWindowEnabled(const Window*) const override { return true; }
        } always;
        // Root still names Child as its disabled child, so a true answer from here on can come
        // only from the callback.
        child.enabledCallback = &always;
        EXPECT_TRUE(child.IsEnabled());
        EXPECT_TRUE(Send(root, WindowEventType::CursorDown, Point(15, 15)));
        // Disabled anywhere above is disabled recursively.
        root.enabledCallback = nullptr;
        Recorder top(u"Top", log);
        top.AddChild(&root);
        top.disabledChild = &root;
        // Child's own callback still says yes, and this check looks no further. The recursive one
        // also asks about Root, which Top has disabled.
        EXPECT_TRUE(child.IsEnabled());
        EXPECT_FALSE(child.IsEnabledRecursive());
        capture.ExpectNone();
    }

    TEST(Window, AfterCursorUpEveryVisibleWindowHearsTheButtonUp)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::FakeClock clock;
        clock.SetRealTime(5000);
        Log log;
        Recorder root(u"Root", log, Rectangle(0, 0, 100, 100));
        Recorder left(u"Left", log, Rectangle(0, 0, 40, 40));
        Recorder right(u"Right", log, Rectangle(60, 60, 100, 100));
        Recorder hidden(u"Hidden", log, Rectangle(60, 60, 100, 100));
        Recorder belowHidden(u"BelowHidden", log, Rectangle(60, 60, 100, 100));
        root.AddChild(&left);
        root.AddChild(&right);
        root.AddChild(&hidden);
        hidden.AddChild(&belowHidden);
        hidden.isVisible = false;
        // Right declines the click so that it bubbles to Root, giving a path of two windows whose
        // subtrees can be compared.
        right.handles = false;
        log.clear();

        EXPECT_TRUE(Send(root, WindowEventType::CursorUp, Point(70, 70), 1));
        // The path (Right, then Root) each tell their visible subtree.
        EXPECT_EQ((Log{"Right", "Root", "Left", "Right"}), Heard(log, "OnCursorButtonUp"));
        // The click itself goes to the path alone, so Left is missing here though it heard the
        // button up. Right is listed twice above: once for its own subtree and once as part of
        // Root's. Hidden covers the same spot but is skipped, along with BelowHidden, whose own
        // flag is still set.
        EXPECT_EQ((Log{"Right", "Root"}), Heard(log, "OnCursorButtonClicked"));
        // Real time is set in milliseconds and stamped in seconds, so 5000 becomes 5.0. Root
        // handled the click and carries the stamp; Right merely heard it and reads -1.
        EXPECT_FLOAT_EQ(5.0f, root.lastEventTimes[int(WindowEventType::CursorUp)]);
        EXPECT_EQ(-1.0f, right.lastEventTimes[int(WindowEventType::CursorUp)]);
        capture.ExpectNone();
    }

    TEST(Window, AnInvisibleSubtreeNeitherPaintsNorReceives)
    {
        Kvar::Test::ReportCapture capture;
        Log log;
        Recorder root(u"Root", log);
        Recorder hidden(u"Hidden", log);
        Recorder inner(u"Inner", log);
        Recorder shown(u"Shown", log);
        root.AddChild(&hidden);
        hidden.AddChild(&inner);
        root.AddChild(&shown);
        hidden.isVisible = false;
        // With both visible windows declining, an event is not stopped early, so a hidden window
        // that was wrongly included would have its chance to show up in the log.
        root.handles = false;
        shown.handles = false;
        log.clear();

        root.PaintTree(Point(1, 1));
        // A window's Paint comes before its children and its PaintContents after them, so Root's
        // two lines enclose Shown's.
        EXPECT_EQ((Log{"Root.Paint", "Shown.Paint", "Shown.PaintContents", "Root.PaintContents"}), log);
        log.clear();
        for (const WindowEventType type : {WindowEventType::CursorDown, WindowEventType::CursorQuery,
                                           WindowEventType::ScrollWheelMoved})
        {
            Send(root, type, Point(1, 1));
        }
        for (const std::string& line : log)
        {
            EXPECT_EQ(std::string::npos, line.find("Hidden")) << line;
            EXPECT_EQ(std::string::npos, line.find("Inner")) << line;
        }
        // Inner's own flag was never cleared; it is invisible through Hidden, its parent.
        EXPECT_FALSE(inner.IsVisibleRecursive());
        capture.ExpectNone();
    }

    TEST(Window, NavigationAsksTheGamePadFirstOnlyForButtonEventsWithoutTheFlag)
    {
        Kvar::Test::ReportCapture capture;
        Log log;
        Recorder w(u"W", log);
        struct Case
        {
            const char* name;
            // In the rows below, a 1 in the first place makes a button event, and a 1 in the third
            // is the flag that skips the game pad hook. The direction row sets neither and goes
            // straight to OnNavigate.
            NavigationEvent event;
            bool takesGamePad;
            Log expected;
        };
        const Case cases[] = {
            {"a direction", {0, 0, 0, 1, 0}, true, {"W.OnNavigate"}},
            {"a button, taken", {1, 0, 0, 0, 0}, true, {"W.OnGamePadButton"}},
            {"a button, not taken", {1, 0, 0, 0, 0}, false, {"W.OnGamePadButton", "W.OnNavigate"}},
            {"a button with the flag", {1, 0, 1, 0, 0}, true, {"W.OnNavigate"}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            log.clear();
            w.takesGamePad = c.takesGamePad;
            // Navigation has no cursor position, so the point is null and the event pointer is
            // filled instead. W leaves navigates false, so a logged OnNavigate means it was asked,
            // not that it accepted.
            w.DispatchEvent(WindowEventType::Navigation, u"Navigate", nullptr, 0, 0.0f, &c.event, nullptr);
            EXPECT_EQ(c.expected, log);
        }
        // The pre-query's answer is never a handled event.
        EXPECT_FALSE(w.DispatchEvent(WindowEventType::PreCursorQuery, u"PreCursorQuery", nullptr, 0, 0.0f, nullptr,
                                     nullptr));
        // The answer comes from IsModal, which returns W's handles flag, still at its default of
        // true.
        EXPECT_TRUE(w.DispatchEvent(WindowEventType::Modal, u"Modal", nullptr, 0, 0.0f, nullptr, nullptr));
        capture.ExpectNone();
    }

    TEST(Window, PaintHelpersQueueInTheWindowsColour)
    {
        Kvar::Test::ReportCapture capture;
        Window w(u"W");
        w.area = Rectangle(1, 2, 3, 4);
        Window child(u"Child");
        w.AddChild(&child);
        w.SetAlpha(0.5f);
        // SetAlpha on the parent reaches a child added before the call.
        EXPECT_EQ(0.5f, child.alpha);
        EXPECT_EQ(Color(1, 1, 1, 0.5f), w.GetColor());

        Brush brush;
        w.PaintBrush(&brush);
        // A null brush queues nothing, which is why five paint calls leave four items.
        w.PaintBrush(nullptr);
        w.PaintBrushInArea(&brush, Rectangle(5, 6, 7, 8));
        w.PaintValueText(u"12", Rectangle(), 3, 1);
        w.PaintLabelText(u"Name", Rectangle(), 4, 2);
        ASSERT_EQ(4, g_WindowPainter.GetPaintItemCount());
        const PaintItem* items = g_WindowPainter.GetPaintItems();
        // An item's index is passed to the getter for its kind: the first two items go to
        // GetBrushInfo and the last two to GetFontTextInfo.
        const BrushInfo* first = g_WindowPainter.GetBrushInfo(items[0].index);
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(Rectangle(1, 2, 3, 4), first->area);
        EXPECT_EQ(BrushDrawMode::Centered, first->drawMode);
        EXPECT_EQ(Color(1, 1, 1, 0.5f), first->colour);
        EXPECT_EQ(Rectangle(5, 6, 7, 8), g_WindowPainter.GetBrushInfo(items[1].index)->area);
        const FontTextInfo* value = g_WindowPainter.GetFontTextInfo(items[2].index);
        const FontTextInfo* label = g_WindowPainter.GetFontTextInfo(items[3].index);
        ASSERT_TRUE(value != nullptr && label != nullptr);
        EXPECT_EQ(3, value->fontIndex);
        EXPECT_EQ(1, value->format.m_HorizontalAlignment);
        // This does not come from the call, which gave just font 3 and horizontal alignment 1.
        // Value text also turns the drop shadow off, while label text keeps it.
        EXPECT_EQ(2, value->format.m_VerticalAlignment);
        EXPECT_EQ(1, value->format.m_NoDropShadow);
        EXPECT_EQ(0, label->format.m_NoDropShadow);
        EXPECT_EQ(std::u16string(u"Name"), label->text.Get());
        // The painter is a global shared between tests, and the focus outline test expects to find
        // it empty.
        g_WindowPainter.Flush();
        capture.ExpectNone();
    }

    namespace
    {
        // A window owning a focus group, as dialogs and screens do.
        struct FocusOwner : Window
        {
            FocusOwner() : Window(u"Owner")
            {
                // Done in the constructor's body, when the group member has been built. Owner and
                // group point at each other, and both links are set before any child is added.
                group.owner = this;
                focusWindow = &group;
            }
            FocusWindow group;
        };

        struct Focusable : Window
        {
            explicit Focusable(const char16_t* windowName) : Window(windowName) {}
            // Adding the window to a parent calls this, so two AddChild calls are enough to give
            // the owner's group its two windows.
            void RegisterFocus() override { RegisterInFocusGroup(this); }
        };
    }

    TEST(Window, TheFocusedWindowIsOutlinedWhenTheDebugOptionIsOn)
    {
        Kvar::Test::ReportCapture capture;
        FocusOwner owner;
        Focusable a(u"A");
        Focusable b(u"B");
        b.area = Rectangle(10, 20, 30, 40);
        owner.AddChild(&a);
        owner.AddChild(&b);
        ASSERT_EQ(2, owner.group.windows.Size());
        owner.group.SetFocused(&b);
        EXPECT_TRUE(b.IsFocused());

        owner.PaintTree(Point());
        EXPECT_EQ(0, g_WindowPainter.GetPaintItemCount());
        struct Outlines final : WindowDebugOptions
        {
            bool IsFocusOutlineShown() const override { return true; }
        } outlines;
        const WindowDebugOptions* previous = WindowDebugOptions::Install(&outlines);
        owner.PaintTree(Point());
        // Put back before the assertion that follows, because a failed ASSERT leaves the test at
        // once and would leave a pointer to the local outlines installed.
        WindowDebugOptions::Install(previous);
        // A is in the same group but not focused, so one border is queued, around B.
        ASSERT_EQ(1, g_WindowPainter.GetPaintItemCount());
        const Prim2DRectangleBorder* border = g_WindowPainter.GetRectangleBorder(g_WindowPainter.GetPaintItems()[0].index);
        ASSERT_NE(nullptr, border);
        EXPECT_EQ(Rectangle(10, 20, 30, 40), border->area);
        EXPECT_EQ(4, border->width);
        EXPECT_EQ(Color(1, 1, 1, 1), border->colour);
        g_WindowPainter.Flush();

        // Removed, it leaves the group's list and keeps its reference.
        owner.RemoveChild(&b);
        EXPECT_EQ(1, owner.group.windows.Size());
        // Removal is one-sided: the group drops B from its list, while B still points at the
        // group.
        EXPECT_EQ(&owner.group, b.focusWindow);
        capture.ExpectNone();
    }

    namespace
    {
        // Puts itself in place as the input state for its own lifetime and restores the one before
        // it on destruction. Two of these have to end in the reverse order of their making, as
        // locals in a scope do.
        struct CursorAt final : InputState
        {
            explicit CursorAt(Point p) : cursor(p), previous(InputState::Install(this)) {}
            ~CursorAt() { InputState::Install(previous); }
            Point GetCursorPosition() const override { return cursor; }
            bool IsCursorButtonDown(int) const override { return false; }
            bool IsShiftHeld() const override { return false; }
            Point cursor;
            const InputState* previous;
        };

        struct DumpLine
        {
            std::string text;
            Color color;
        };

        std::vector<DumpLine> Dump(const Window& w)
        {
            DebugTextRender::StringList lines;
            w.DumpTree(lines, 0);
            std::vector<DumpLine> dump;
            for (const DebugTextRender::StringInfo& line : lines)
            {
                // Checked here for each line, so the tests need not repeat it. A mismatch fails
                // the calling test but does not cut the dump short.
                EXPECT_EQ(Color::GetNamedColor(7), line.backgroundColor);
                dump.push_back({Narrow(line.text.Get()), line.color});
            }
            return dump;
        }
    }

    TEST(Window, TheTreeDumpShowsFlagsColoursHiddenChildrenAndClickFlashes)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::FakeClock clock;
        clock.SetRealTime(10000);
        // The cursor lies inside Under, which spans 400 to 600, and outside Owner and Focused.
        CursorAt cursor(Point(500, 500));
        FocusOwner owner;
        owner.area = Rectangle(0, 0, 100, 100);
        Focusable focused(u"Focused");
        focused.area = Rectangle(10, 10, 20, 20);
        Focusable under(u"Under");
        under.area = Rectangle(400, 400, 600, 600);
        Window hidden1(u"Hidden1");
        Window hidden2(u"Hidden2");
        owner.AddChild(&focused);
        owner.AddChild(&under);
        owner.AddChild(&hidden1);
        owner.AddChild(&hidden2);
        hidden1.isVisible = false;
        hidden2.isVisible = false;
        owner.group.SetFocused(&focused);
        under.SetAlpha(0.25f);

        struct Rejecting final : IsWindowEnabledCallback
        {
            bool IsWindowEnabled(const Window*) const override { return false; }
        } rejecting;
        under.enabledCallback = &rejecting;

        const Color white = Color::GetNamedColor(135);
        std::vector<DumpLine> dump = Dump(owner);
        // Five windows give four lines: the two hidden children share one line with their count,
        // placed at the children's indent of two spaces.
        ASSERT_EQ(4u, dump.size());
        EXPECT_EQ("[E][.]:Owner (A=1.00)", dump[0].text);
        EXPECT_EQ(white, dump[0].color);
        EXPECT_EQ("  [E][F]:Focused (A=1.00)", dump[1].text);
        EXPECT_EQ(Color::GetNamedColor(53), dump[1].color);
        // Under is both rejected by its callback and beneath the cursor. The first flag turns to a
        // dot, and colour 138 replaces the white of an ordinary window.
        EXPECT_EQ("  [.][.]:Under (A=0.25)", dump[2].text);
        EXPECT_EQ(Color::GetNamedColor(138), dump[2].color);
        EXPECT_EQ("  Hidden Children x2", dump[3].text);
        EXPECT_EQ(white, dump[3].color);

        // A click flashes colour 112 and fades back to the window's colour
        // within a second.
        Send(owner, WindowEventType::CursorUp, Point(50, 50));
        // The click at (50, 50) falls on Owner and misses its visible children, so Owner takes it.
        // Slot 0 is the one that a cursor up stamps, with 10000 ms as 10.0 seconds.
        EXPECT_FLOAT_EQ(10.0f, owner.lastEventTimes[0]);
        EXPECT_EQ(Color::GetNamedColor(112), Dump(owner)[0].color);
        clock.SetRealTime(10500);
        // Half a second after the click the fade is halfway, hence the factor 0.5. The comparison
        // allows a small tolerance because the mix is computed in floating point.
        const Color halfway = Color::Lerp(Color::GetNamedColor(112), white, 0.5f);
        const Color shown = Dump(owner)[0].color;
        EXPECT_NEAR(halfway.g, shown.g, 1e-4f);
        EXPECT_NEAR(halfway.b, shown.b, 1e-4f);
        clock.SetRealTime(12000);
        // Two seconds after the click the fade is long over, and the colour stays at white instead
        // of running past it.
        EXPECT_EQ(white, Dump(owner)[0].color);
        capture.ExpectNone();
    }
}
