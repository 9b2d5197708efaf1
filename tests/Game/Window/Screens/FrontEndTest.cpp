// The front end's switching behind the change-screen gate, under a manual
// clock, with recording screens in two slots to watch the hooks.

#include "FrontEndTestWorld.h"

#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/Window/DetailedInfoCardDisplay.h"
#include "Game/Window/MessageWindow.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/PlaceholderScreen.h"
#include "Support/PaintedItems.h"

#include <memory>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Stands in for a real screen and writes the order of its hooks as "<name> <event>" lines
        // to a log it shares with the fixture, so a test can compare whole sequences across two
        // screens.
        class RecordingScreen final : public FrontEndScreen
        {
        public:
            RecordingScreen(const char16_t* name, std::vector<std::string>& log) : FrontEndScreen(name), m_Log(log) {}

            void OnChangeScreenRequested() override { Add("requested"); }
            void OnScreenOpened() override { Add("opened"); }
            void OnScreenClosed() override { Add("closed"); }
            // The hook reads isVisible after the window has changed it, so one hook yields two
            // different entries.
            void OnOpenChanged() override { Add(isVisible ? "window open" : "window shut"); }

        private:
            // The inherited name is UTF-16 and is narrowed unit by unit with a cast, which keeps
            // the text intact as long as test names are plain ASCII such as "A".
            void Add(const char* what)
            {
                std::string entry;
                for (const char16_t* c = name; *c != 0; ++c)
                {
                    entry += char(*c);
                }
                m_Log.push_back(entry + " " + what);
            }

            // A reference, not a copy: the vector must outlive the screen, because closing a
            // screen still writes to it.
            std::vector<std::string>& m_Log;
        };

        // Puts recording screens A and B in slots 4 and 5 and leaves the other slots as
        // CreateScreens filled them, so tests can mix recorded and real screens.
        class FrontEndTest : public Kvar::Test::FrontEndTestWorld
        {
        protected:
            FrontEndTest()
            {
                // The slots have to exist before two of them can be replaced.
                frontEnd.CreateScreens();
                for (int index : {4, 5})
                {
                    frontEnd.ReplaceScreen(index, std::make_unique<RecordingScreen>(index == 4 ? u"A" : u"B", log));
                }
                // Drops whatever the setup may have logged, so a test sees just its own events.
                log.clear();
            }
            // The recording screens log into this fixture's member: they go first.
            ~FrontEndTest() override
            {
                // The base destructor makes the same two calls, but by then log is already
                // destroyed, since members of a derived class go before the base destructor runs.
                // Closing an open recording screen there would write to a dead vector.
                frontEnd.Leave();
                frontEnd.DestroyScreens();
            }

            // Opens screen 4 as the first screen, at time 0.
            void OpenFirstScreen()
            {
                frontEnd.ChangeScreen(4);
                // With no current screen there is nothing to fade out, so a single frame at time 0
                // completes the switch. The log is then cleared so that the opening entries don't
                // show up in a test's expectations.
                Frame(0);
                log.clear();
            }

            std::vector<std::string> log;
        };
    }

    TEST_F(FrontEndTest, TheFirstRequestOpensAtTheNextFrameWithoutAFade)
    {
        EXPECT_FALSE(frontEnd.IsOpen());
        frontEnd.ChangeScreen(4);
        // A pending request alone counts as open, even though the current screen is still -1,
        // which stands for none.
        EXPECT_TRUE(frontEnd.IsOpen());
        EXPECT_EQ(-1, frontEnd.GetCurrentScreen());
        Frame(0);
        EXPECT_EQ(4, frontEnd.GetCurrentScreen());
        // The pending index goes back to -1 once the switch is done.
        EXPECT_EQ(-1, frontEnd.GetScreenToOpen());
        EXPECT_EQ(1.0f, frontEnd.GetScreen(4)->alpha);
        EXPECT_TRUE(frontEnd.IsInputEnabled());
        // The window becomes visible before the screen is told that it opened.
        EXPECT_EQ((std::vector<std::string>{"A window open", "A opened"}), log);
        EXPECT_TRUE(reports.TakeTexts().empty());
    }

    TEST_F(FrontEndTest, AChangeFadesOutASixthOfASecondSwapsInOneFrameAndFadesIn)
    {
        OpenFirstScreen();
        // The fade-out counts from the request.
        clock.SetRealTime(1000);
        frontEnd.ChangeScreen(5);
        // The current screen hears of the request inside ChangeScreen itself, before a frame has
        // run, and input is cut off at the same moment.
        EXPECT_EQ((std::vector<std::string>{"A requested"}), log);
        EXPECT_FALSE(frontEnd.IsInputEnabled());

        Frame(1000);
        Frame(1100);
        // A sixth of a second is about 166.7 ms. After 100 ms, 0.6 of the fade has passed, so
        // alpha is 1 - 0.6 = 0.4.
        EXPECT_NEAR(0.4f, frontEnd.GetScreen(4)->alpha, 1e-4f);
        // The waiting screen is given the same alpha as the one fading out, although it is not the
        // current screen yet.
        EXPECT_NEAR(0.4f, frontEnd.GetScreen(5)->alpha, 1e-4f);
        EXPECT_EQ(4, frontEnd.GetCurrentScreen());
        EXPECT_EQ(5, frontEnd.GetScreenToOpen());
        EXPECT_FALSE(frontEnd.IsInputEnabled());

        // 170 ms is just past the 166.7 ms of the fade-out, so this frame makes the swap. The new
        // screen starts at alpha 0 and input returns at once, without waiting for the fade-in.
        Frame(1170);
        EXPECT_EQ(5, frontEnd.GetCurrentScreen());
        EXPECT_EQ(0.0f, frontEnd.GetScreen(5)->alpha);
        EXPECT_TRUE(frontEnd.IsInputEnabled());
        // The old screen is shut and told so before the new one becomes visible; the two are not
        // open together.
        EXPECT_EQ((std::vector<std::string>{"A requested", "A window shut", "A closed", "B window open", "B opened"}),
                  log);

        // The fade-in counts from the frame that swapped, not from the end of the fade-out: 1270 -
        // 1170 = 100 ms gives 0.6.
        Frame(1270);
        EXPECT_NEAR(0.6f, frontEnd.GetScreen(5)->alpha, 1e-4f);
        Frame(1340);
        // 170 ms would give 1.02, so the exact 1.0 shows that alpha is clamped.
        EXPECT_EQ(1.0f, frontEnd.GetScreen(5)->alpha);
        EXPECT_TRUE(reports.TakeTexts().empty());
    }

    TEST_F(FrontEndTest, RequestsWhileAChangeIsPending)
    {
        OpenFirstScreen();
        // The pending index again does not restart the fade.
        clock.SetRealTime(1000);
        frontEnd.ChangeScreen(5);
        Frame(1000);
        Frame(1100);
        // The clock stands at 1100 here. Had this call restarted the fade, only 70 ms would have
        // passed at 1170 and screen 4 would still be current.
        frontEnd.ChangeScreen(5);
        Frame(1170);
        EXPECT_EQ(5, frontEnd.GetCurrentScreen());

        // Another index replaces the pending one: the last request opens.
        clock.SetRealTime(2000);
        frontEnd.ChangeScreen(6);
        // Screen 5 is current here, so 4 is a real change again. At 2200 the fade is 200 ms old,
        // and 6 has been skipped without becoming visible.
        frontEnd.ChangeScreen(4);
        Frame(2000);
        Frame(2200);
        EXPECT_EQ(4, frontEnd.GetCurrentScreen());
        EXPECT_FALSE(frontEnd.GetScreen(6)->isVisible);

        // The current screen itself closes and opens again behind the fade.
        log.clear();
        clock.SetRealTime(3000);
        frontEnd.ChangeScreen(4);
        Frame(3000);
        // A request for the screen already showing is kept as pending rather than dropped as a
        // change to itself.
        EXPECT_EQ(4, frontEnd.GetScreenToOpen());
        Frame(3200);
        EXPECT_EQ(4, frontEnd.GetCurrentScreen());
        EXPECT_EQ((std::vector<std::string>{"A requested", "A window shut", "A closed", "A window open", "A opened"}),
                  log);
    }

    TEST_F(FrontEndTest, LeavingDropsAPendingChangeAndClosesTheScreen)
    {
        OpenFirstScreen();
        frontEnd.ChangeScreen(5);
        // Leave closes the current screen on the spot, with no fade and no frame in between.
        frontEnd.Leave();
        EXPECT_FALSE(frontEnd.IsOpen());
        EXPECT_EQ((std::vector<std::string>{"A requested", "A window shut", "A closed"}), log);
        // 2000 ms is far beyond the fade, so a change that had survived Leave would have opened
        // screen 5 by now.
        Frame(2000);
        EXPECT_FALSE(frontEnd.GetScreen(5)->isVisible);
        // The camera got no "EnterFrontEnd", because this test opened its screen with ChangeScreen
        // and did not go through Enter.
        EXPECT_EQ((std::vector<std::string>{"LeaveFrontEnd"}), camera.calls);
    }

    TEST_F(FrontEndTest, EnteringRequestsTheDeveloperLogoClosesTheHUDAndTellsTheCamera)
    {
        frontEnd.Enter(false);
        // Enter merely makes a request: the logo screen is still pending, and a frame is needed to
        // open it.
        EXPECT_EQ(FrontEndScreenIndex::DeveloperLogo, frontEnd.GetScreenToOpen());
        EXPECT_FALSE(hud.window.isVisible);
        EXPECT_EQ((std::vector<std::string>{"EnterFrontEnd"}), camera.calls);
        // Without a background galaxy the camera is pointed nowhere.
        EXPECT_TRUE(camera.zooms.empty());
        frontEnd.Leave();
        frontEnd.Enter(true);
        // Called with true, Enter leaves neither a current nor a pending screen, so the front end
        // does not count as open.
        EXPECT_FALSE(frontEnd.IsOpen());
    }

    TEST_F(FrontEndTest, RequestsBeforeTheScreensExistAndIndicesOutsideTheScreensAreRefused)
    {
        frontEnd.DestroyScreens();
        // Index 3 is a valid slot, so what refuses this request is that no screens exist. That
        // case is quiet: no report is raised, neither here nor by GetScreen(0).
        frontEnd.ChangeScreen(3);
        EXPECT_FALSE(frontEnd.IsOpen());
        EXPECT_EQ(nullptr, frontEnd.GetScreen(0));
        EXPECT_TRUE(reports.TakeTexts().empty());
        // One index below the slots and one above them. Both return null and, unlike the missing
        // screens, raise a report. TakeTexts must empty the capture on each pass, or the second
        // index would find two texts.
        for (int index : {-1, 12})
        {
            EXPECT_EQ(nullptr, frontEnd.GetScreen(index));
            EXPECT_EQ(std::vector<std::u16string>{u"false"}, reports.TakeTexts());
        }
    }

    TEST_F(FrontEndTest, TheDebugTextNamesTheScreensAndTheGate)
    {
        OpenFirstScreen();
        // Slot 3 still holds its own screen, as the fixture replaces just 4 and 5. No frame
        // follows, so the change is still pending when the text is built.
        frontEnd.ChangeScreen(3);
        DebugTextRender::StringList lines;
        frontEnd.GetDebugText(lines);
        ASSERT_EQ(3, lines.Size());
        EXPECT_EQ(std::u16string(u"Screen: A"), lines[0].text.Get());
        EXPECT_EQ(std::u16string(u"ScreenToOpen: MainMenuScreen"), lines[1].text.Get());
        // The clock has not moved since the request, so the time shows its starting value, printed
        // with two decimals.
        EXPECT_EQ(std::u16string(u"ChangeTime: 1.00"), lines[2].text.Get());
    }

    TEST_F(FrontEndTest, LobbyMessagesReachTheLobbyScreens)
    {
        frontEnd.AddChatLine(u"RaceA", u"hello", 0);
        frontEnd.OnChatChannelJoined(u"General");
        // Without the lobby services the lobby screen's slot is an empty screen that keeps nothing;
        // the lobby game screen's placeholder keeps the lines.
        const auto* empty = dynamic_cast<const PlaceholderScreen*>(frontEnd.GetScreen(FrontEndScreenIndex::OrvixLobby));
        // The cast gives null if the slot holds another type of screen, and the assertion ends the
        // test before the pointer is used.
        ASSERT_NE(nullptr, empty);
        EXPECT_EQ(0, empty->chatLineCount);
        const auto* lobby = dynamic_cast<const PlaceholderScreen*>(frontEnd.GetScreen(FrontEndScreenIndex::OrvixGameLobby));
        ASSERT_NE(nullptr, lobby);
        // Two lines: the chat line and the one made from joining the channel.
        EXPECT_EQ(2, lobby->chatLineCount);
        frontEnd.AddChatLine(u"RaceB", u"again", 6);
        // The last line joins sender and text with a colon and a space.
        EXPECT_EQ(std::u16string(u"RaceB: again"), lobby->lastChatLine.Get());
    }

    TEST_F(FrontEndTest, AJoinTooSoonShowsTheSecondsInTheMessageWindow)
    {
        Window& root = g_MainWindow.GetProxyChild();
        // The message window is a global that is hung into the main window's tree for this test.
        // It is closed and taken out again at the end, so later tests don't find it there.
        root.AddChild(&g_MessageWindow);
        frontEnd.ShowJoinTooSoonMessage(4);
        EXPECT_EQ(std::u16string(u"Cannot join"), g_MessageWindow.title.Get());
        // The 4 fills the %d of the fixture's string "Wait %d seconds."
        EXPECT_EQ(std::u16string(u"Wait 4 seconds."), g_MessageWindow.message.Get());
        EXPECT_EQ(FrontEnd::JOIN_TOO_SOON_FONT, g_MessageWindow.fontId);
        g_MessageWindow.Close();
        root.RemoveChild(&g_MessageWindow);
    }

    TEST(FrontEndScreen, TheContentAreaByAnchorMode)
    {
        struct Case
        {
            int mode;
            Rectangle parent;
            Rectangle expected;
        };
        // Mode 0 centres 1024x768 but keeps the corner at 0 or above: 1280 wide gives (1280 -
        // 1024) / 2 = 128, while 800 would give -112 and is held at 0. A spare pixel, as in 1025,
        // is lost in the halving. Mode 1 lets the left side go negative, (800 - 1024) / 2 = -112,
        // with the top at 0. Mode 2 takes the parent's area as it is, and the unknown mode 3
        // yields an empty rectangle.
        const Case cases[] = {
            {0, Rectangle(0, 0, 800, 600), Rectangle(0, 0, 1024, 768)},
            {0, Rectangle(0, 0, 1280, 1024), Rectangle(128, 128, 1152, 896)},
            {0, Rectangle(0, 0, 1025, 769), Rectangle(0, 0, 1024, 768)},
            {1, Rectangle(0, 0, 800, 600), Rectangle(-112, 0, 912, 768)},
            {2, Rectangle(5, 6, 700, 500), Rectangle(5, 6, 700, 500)},
            {3, Rectangle(0, 0, 800, 600), Rectangle(0, 0, 0, 0)},
        };
        for (const Case& c : cases)
        {
            const Rectangle area = FrontEndScreen::ComputeContentArea(c.mode, c.parent);
            EXPECT_EQ(c.expected.left, area.left) << c.mode;
            EXPECT_EQ(c.expected.top, area.top) << c.mode;
            EXPECT_EQ(c.expected.right, area.right) << c.mode;
            EXPECT_EQ(c.expected.bottom, area.bottom) << c.mode;
        }
    }

    namespace
    {
        // Turns on the outline switch and leaves the other options at their base behaviour.
        struct ShownWindowAreas final : WindowDebugOptions
        {
            bool IsWindowOutlineShown() const override { return true; }
        };

        // Gives InGameScreen a concrete type. Read does nothing because the test loads no layout
        // and sets the area itself.
        class OutlinedInGameScreen final : public InGameScreen
        {
        public:
            OutlinedInGameScreen() : InGameScreen(u"OutlinedInGameScreen", 1) {}
            void Read(Archive&) override {}
        };
    }

    // Both kinds of screen outline their own area in opaque white over their
    // children, and only while the switch is on; the front-end screen's
    // version label still comes after the outline.
    TEST(ScreenOutlines, AScreenOutlinesItsAreaOnlyWhileWindowAreasAreShown)
    {
        Kvar::Test::ReportCapture capture;
        FrontEndScreen frontEndScreen(u"OutlinedScreen");
        frontEndScreen.SetArea(Rectangle(128, 128, 1152, 896));
        OutlinedInGameScreen inGameScreen;
        inGameScreen.SetArea(Rectangle(-112, 0, 912, 768));
        struct Case
        {
            Window* screen;
            bool hasLabel;
            const char* name;
        };
        for (const Case& c : {Case{&frontEndScreen, true, "front end"}, Case{&inGameScreen, false, "in game"}})
        {
            // First pass with the switch off: no border, but the front-end screen still queues its
            // label.
            c.screen->PaintContents(Point());
            EXPECT_TRUE(Kvar::Test::PaintedBorders().empty()) << c.name;
            EXPECT_EQ(c.hasLabel ? 1u : 0u, Kvar::Test::QueuedFontTexts().size());
            // Empties the painter, so that the second pass counts its own borders and texts and
            // not those of the first.
            g_WindowPainter.Flush();

            ShownWindowAreas shown;
            const WindowDebugOptions* previous = WindowDebugOptions::Install(&shown);
            c.screen->PaintContents(Point());
            // The options object is a local of this loop pass, so the earlier one goes back right
            // after painting. Doing it before the assertions also means that a failed ASSERT
            // cannot leave a dangling pointer installed.
            WindowDebugOptions::Install(previous);
            const std::vector<Kvar::Test::PaintedBorder> borders = Kvar::Test::PaintedBorders();
            ASSERT_EQ(1u, borders.size()) << c.name;
            EXPECT_EQ(c.screen->area, borders[0].area);
            EXPECT_EQ(1, borders[0].width);
            EXPECT_EQ(Color::GetNamedColor(InGameScreen::OUTLINE_COLOUR).r, borders[0].colour.r);
            EXPECT_EQ(1.0f, borders[0].colour.a);
            EXPECT_EQ(c.hasLabel ? 1u : 0u, Kvar::Test::QueuedFontTexts().size());
            g_WindowPainter.Flush();
        }
        capture.ExpectNone();
    }

    // A registered window's entry opens the player card it describes (mode,
    // player, the opener's word) at the top centre; the cursor still goes on
    // to the screen's other windows, and a cursor on the window's edge or
    // over a hidden window opens nothing.
    TEST(FrontEndScreen, ARegisteredWindowUnderTheCursorShowsThePlayerCardOfItsEntry)
    {
        Kvar::Test::ReportCapture capture;
        FrontEndScreen screen(u"CardScreen");
        Window portrait(u"Portrait");
        portrait.SetArea(Rectangle(10, 10, 50, 30));
        WindowInfoCard entry;
        // The three values are passed on by position: value1 to value3 of the entry become value0
        // to value2 of the card's context.
        entry.value1 = 0;
        entry.value2 = 2;
        entry.value3 = -1;
        entry.window = &portrait;
        screen.cards.Add(entry);
        DetailedInfoCardWindow& card = g_DetailedInfoCardWindow;
        // Install hands back the display that was there before, which is restored at the end
        // because the setting is global.
        DetailedInfoCardDisplay* previous = DetailedInfoCardDisplay::Install(card.GetDisplay());

        EXPECT_FALSE(screen.OnCursorOver(Point(20, 20)));
        EXPECT_TRUE(card.isVisible);
        const DetailedInfoCardContext& context = card.GetContext();
        EXPECT_EQ(DetailedInfoCardContext::PlayerCard, context.m_Kind);
        EXPECT_EQ(0, context.m_PlayerCardInfo.value0);
        EXPECT_EQ(2, context.m_PlayerCardInfo.value1);
        EXPECT_EQ(-1, context.m_PlayerCardInfo.value2);
        EXPECT_TRUE(DetailedInfoCardWindow::PrefersTopCentre(context));
        // The card is hidden between the checks, so a card seen later could only come from the
        // later cursor call.
        card.Hide();

        // x = 10 is exactly the portrait's left edge, which does not count as inside.
        screen.OnCursorOver(Point(10, 20));
        EXPECT_FALSE(card.isVisible);
        portrait.isVisible = false;
        // The same point opened the card above, so the hidden window is the one thing that
        // differs.
        screen.OnCursorOver(Point(20, 20));
        EXPECT_FALSE(card.isVisible);

        DetailedInfoCardDisplay::Install(previous);
        card.Hide();
        capture.ExpectNone();
    }
}
