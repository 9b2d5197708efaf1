// The logo and movie screens and the main menu inside the front end, under
// a manual clock: the logo sequence with movies off and on, a skip during a
// fade-out, and the main menu's buttons, update button and first-opening fade.

#include "FrontEndTestWorld.h"

#include "Engine/Platform/HostWindow.h"
#include "Engine/Window/KeyEvent.h"
#include "Game/Window/Screens/MainMenuScreen.h"
#include "Support/TestHostWindow.h"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Base fixture for the logo and movie tests. Its constructor only creates the screens, so
        // each test can first set its movie settings and write its movie files, and then call
        // Enter and drive the clock through Frame.
        class MovieScreenTest : public Kvar::Test::FrontEndTestWorld
        {
        protected:
            MovieScreenTest() { frontEnd.CreateScreens(); }

            // Frames every 100 ms from..to (inclusive of to), as the game would.
            void FramesUntil(uint32_t from, uint32_t to)
            {
                // The loop stops short of the end time and the last frame is run apart, so the end
                // is reached exactly once even when it is not a multiple of 100 from the start.
                // Equal times give a single frame.
                for (uint32_t t = from; t < to; t += 100)
                {
                    Frame(t);
                }
                Frame(to);
            }

            static std::u16string FileName(const std::u16string& path)
            {
                // Either separator ends the folder part: "Movie/GameLogo.bik" gives
                // "GameLogo.bik". A path without a separator is returned whole.
                const size_t slash = path.find_last_of(u"\\/");
                return slash == std::u16string::npos ? path : path.substr(slash + 1);
            }
        };

        // Fixture that starts with the main menu open at time 0. ChangeScreen only asks for the
        // menu; the frame after it carries out the change, so tests begin with the first opening
        // already behind them.
        class MainMenuTest : public MovieScreenTest
        {
        protected:
            MainMenuTest()
            {
                // Installed before the menu opens, so that a close request made by a button lands
                // in this window's counter.
                Platform::SetHostWindow(&window);
                frontEnd.ChangeScreen(FrontEndScreenIndex::MainMenu);
                Frame(0);
                // The cast gives null if the screen at this index is of another type, so the
                // pointer has to be checked before it is relied on.
                menu = dynamic_cast<MainMenuScreen*>(frontEnd.GetScreen(FrontEndScreenIndex::MainMenu));
            }
            // The destructor's body runs before the members are destroyed, so the platform lets go
            // of the window while it still exists.
            ~MainMenuTest() override { Platform::SetHostWindow(nullptr); }

            Kvar::Test::TestHostWindow window;
            MainMenuScreen* menu = nullptr;
        };
    }

    TEST_F(MovieScreenTest, WithMoviesOffEachLogoShowsJustOverTenSecondsThenTheMainMenu)
    {
        frontEnd.Enter(false);
        Frame(0);
        // Real time is a float of seconds: a millisecond either side of the
        // display time stands for "just before" and "just after".
        uint32_t opened = 0;
        // Each pair is the screen showing and the one expected after it. The screens run in the
        // order 1, 0, 2, 3, which is not the order of their indices.
        for (auto [screen, next] : {std::pair{1, 0}, std::pair{0, 2}, std::pair{2, 3}})
        {
            ASSERT_EQ(screen, frontEnd.GetCurrentScreen());
            Frame(opened + 9999);
            // -1 means that no change of screen is pending.
            EXPECT_EQ(-1, frontEnd.GetScreenToOpen()) << screen;
            Frame(opened + 10002);
            EXPECT_EQ(next, frontEnd.GetScreenToOpen()) << screen;
            // The change is asked for at 10002 ms and the fade-out gets 200 ms more, so the next
            // screen counts from 10202. The second screen is therefore checked at 20201 and 20204,
            // and the third opens at 20404.
            opened += 10202;
            Frame(opened);
            EXPECT_EQ(next, frontEnd.GetCurrentScreen());
        }
        // The main menu is open by now, and its first opening started the one HUD fade.
        EXPECT_EQ(1, hud.fadeCount);
        EXPECT_TRUE(movies.files.empty());
    }

    TEST_F(MovieScreenTest, AKeyDuringTheFadeOutAsksForTheSameScreenWhichIsIgnored)
    {
        frontEnd.Enter(false);
        Frame(0);
        FrontEndScreen& logo = *frontEnd.GetScreen(FrontEndScreenIndex::DeveloperLogo);
        // The first key is handled and asks for the next screen, which starts the fade-out at time
        // 0.
        EXPECT_TRUE(logo.OnKey(KeyEvent{}));
        ASSERT_EQ(FrontEndScreenIndex::PublisherLogo, frontEnd.GetScreenToOpen());
        Frame(100);
        const float fadingOut = logo.alpha;
        EXPECT_TRUE(logo.OnKey(KeyEvent{}));
        // The clock stands still between the two frames at 100 ms, so the alpha may differ only if
        // the second key restarted the fade.
        Frame(100);
        EXPECT_EQ(fadingOut, logo.alpha);
        // The fade that began at 0 is over by now. The second key has neither prolonged it nor
        // left a request behind that would skip the publisher's screen too.
        Frame(170);
        EXPECT_EQ(FrontEndScreenIndex::PublisherLogo, frontEnd.GetCurrentScreen());
        EXPECT_EQ(-1, frontEnd.GetScreenToOpen());
    }

    TEST_F(MovieScreenTest, WithMoviesOnEachScreenWaitsForItsMovieAndTheCinematicPlaysItsAlternateOnce)
    {
        g_Settings.SetBool(Settings::Index::ShowIntroMovies, true);
        g_Settings.SetBool(Settings::Index::ShowOpeningCinematic, true);
        // The publisher's movie is missing: its screen waits for a skip.
        for (const char* file : {"PellimorLogo.bik", "GameLogo.bik", "OpeningCinematic.bik"})
        {
            // The content is only a word: the test needs these files to be found, not to be
            // playable.
            data.Folder().WriteBytes(std::string("Movie/") + file, "movie");
        }
        frontEnd.Enter(false);
        Frame(0);
        ASSERT_EQ(1u, movies.files.size());
        EXPECT_EQ(u"PellimorLogo.bik", FileName(movies.files[0]));
        // Twenty seconds is about twice the time a logo is shown with movies off, so this proves
        // that a playing movie replaces the timer.
        FramesUntil(100, 20000);
        EXPECT_EQ(FrontEndScreenIndex::DeveloperLogo, frontEnd.GetCurrentScreen());
        EXPECT_EQ(-1, frontEnd.GetScreenToOpen());

        movies.FinishMovie();
        FramesUntil(20000, 20300);
        EXPECT_EQ(FrontEndScreenIndex::PublisherLogo, frontEnd.GetCurrentScreen());
        // The count is unchanged because the publisher's movie was not found and nothing was
        // opened for it.
        EXPECT_EQ(1u, movies.files.size());
        FramesUntil(20300, 40000);
        EXPECT_EQ(FrontEndScreenIndex::PublisherLogo, frontEnd.GetCurrentScreen());
        // A click skips the screen just as a key does.
        frontEnd.GetScreen(FrontEndScreenIndex::PublisherLogo)->OnCursorButtonClicked(Point(5, 5), 0);
        FramesUntil(40000, 40300);
        EXPECT_EQ(FrontEndScreenIndex::OpeningCinematic, frontEnd.GetCurrentScreen());
        ASSERT_EQ(2u, movies.files.size());
        EXPECT_EQ(u"OpeningCinematic.bik", FileName(movies.files[1]));
        // The cinematic clears its own setting once it has started, which is why it plays a single
        // time.
        EXPECT_FALSE(g_Settings.GetBool(Settings::Index::ShowOpeningCinematic));
        // And saved so: the user's settings file says so.
        const std::vector<std::u16string> saved = reports.TakeTexts();
        ASSERT_EQ(1u, saved.size());
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test.
        EXPECT_EQ(0u, saved[0].rfind(u"Settings Saved: ", 0));
        // The prefix is 16 characters long, so the path starts there; the report's last character
        // comes after the path and is dropped.
        std::ifstream file(std::string(saved[0].begin() + 16, saved[0].end() - 1));
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_NE(std::string::npos, text.find("ShowOpeningCinematic FALSE")) << text;

        movies.FinishMovie();
        FramesUntil(40300, 40600);
        EXPECT_EQ(FrontEndScreenIndex::MainMenu, frontEnd.GetCurrentScreen());
        // Later runs of the cinematic screen play the plain logo movie.
        frontEnd.ChangeScreen(FrontEndScreenIndex::OpeningCinematic);
        FramesUntil(40600, 40900);
        ASSERT_EQ(3u, movies.files.size());
        EXPECT_EQ(u"GameLogo.bik", FileName(movies.files[2]));
        // Closing the screen gives up the player: a late end reaches nobody.
        frontEnd.ChangeScreen(FrontEndScreenIndex::MainMenu);
        FramesUntil(40900, 41200);
        // The callback is already gone when the movie finishes below, so the end cannot ask for
        // another screen.
        EXPECT_EQ(nullptr, movies.GetCallback());
        movies.FinishMovie();
        EXPECT_EQ(-1, frontEnd.GetScreenToOpen());
    }

    TEST_F(MainMenuTest, TheButtonsRequestTheirScreensAndQuitOnlyAsksTheWindowToClose)
    {
        ASSERT_NE(nullptr, menu);
        const std::pair<FixedIconAndTextScreenButton*, int> buttons[] = {
            {&menu->singlePlayerButton, FrontEndScreenIndex::SinglePlayerSetup},
            {&menu->multiPlayerButton, FrontEndScreenIndex::MultiPlayerSetup},
            {&menu->orvixButton, FrontEndScreenIndex::OrvixLogin},
            {&menu->optionsButton, FrontEndScreenIndex::Options},
        };
        // No frame runs between the presses, so each request replaces the one before it and
        // nothing opens in the meantime.
        for (auto [button, screen] : buttons)
        {
            menu->OnButtonPressed(button, 1);
            EXPECT_EQ(screen, frontEnd.GetScreenToOpen()) << int(screen);
        }
        EXPECT_EQ(0, window.closeRequestCount);

        // Leaving and opening the menu afresh drops the pending options request. Otherwise the
        // check for -1 after quitting would see that request.
        frontEnd.Leave();
        frontEnd.ChangeScreen(FrontEndScreenIndex::MainMenu);
        Frame(1000);
        menu->OnButtonPressed(&menu->quitButton, 0);
        EXPECT_EQ(1, window.closeRequestCount);
        EXPECT_EQ(-1, frontEnd.GetScreenToOpen());
        EXPECT_EQ(FrontEndScreenIndex::MainMenu, frontEnd.GetCurrentScreen());
        EXPECT_TRUE(reports.TakeTexts().empty());
    }

    TEST_F(MainMenuTest, TheUpdateButtonIsThereOnlyWhenDefinedAndNeverEnabled)
    {
        // Without the flag in its definition the button is not a child of the menu at all, rather
        // than a hidden one.
        EXPECT_EQ(nullptr, menu->updateButton.parent);
        std::string text = ReadContentSetFile("Window/SteamMainmenuScreen.window");
        const std::string quit = "quitButton\r\n";
        const size_t at = text.find(quit);
        ASSERT_NE(std::string::npos, at);
        // Everything from the quit button's entry to the end of the file is copied, renamed and
        // put in front of the original, so the update button gets a complete entry of its own. The
        // search includes the line ending, so a file with other line endings stops at the
        // assertion above.
        std::string update = text.substr(at);
        update.replace(0, quit.size(), "updateButton\r\n");
        text.insert(at, update);
        const std::string off = "hasUpdateButton FALSE";
        // If the flag is not in the file, replace throws for the position npos and the test fails,
        // instead of going on with an unchanged definition.
        text.replace(text.find(off), off.size(), "hasUpdateButton TRUE");
        data.AddWindowFile("SteamMainmenuScreen.window", text);
        // The menu is open while its definition is reloaded, so the button has to appear without
        // the screen being opened again.
        defs.ReloadFile(defs.FindFile(MainMenuScreen::DEF_NAME));

        EXPECT_EQ(menu, menu->updateButton.parent);
        // The quit button stays the last child even though the update button joined later.
        EXPECT_EQ(&menu->quitButton, menu->children[menu->children.Size() - 1]);
        EXPECT_FALSE(menu->updateButton.IsEnabled());
        EXPECT_TRUE(menu->quitButton.IsEnabled());
        // The handler is called directly, past the disabled state, and still must do nothing.
        menu->OnButtonPressed(&menu->updateButton, 1);
        EXPECT_EQ(0, window.closeRequestCount);
        EXPECT_EQ(-1, frontEnd.GetScreenToOpen());
        EXPECT_TRUE(reports.TakeTexts().empty());
    }

    // The first opening fades the HUD in; an opening after a game fogs the
    // next game fully instead.
    TEST_F(MainMenuTest, TheHUDFadesInAtTheFirstOpeningOnlyAndTheNextGameStartsFogged)
    {
        // The fixture's constructor has already opened the menu once, so the one fade belongs to
        // that opening.
        EXPECT_EQ(1, hud.fadeCount);
        EXPECT_EQ(0, hud.fullFogCount);
        frontEnd.ChangeScreen(FrontEndScreenIndex::SinglePlayerSetup);
        FramesUntil(100, 500);
        frontEnd.Leave();
        // Entering with true is the return from a game; the other tests enter with false.
        frontEnd.Enter(true);
        frontEnd.ChangeScreen(FrontEndScreenIndex::MainMenu);
        FramesUntil(500, 900);
        EXPECT_EQ(FrontEndScreenIndex::MainMenu, frontEnd.GetCurrentScreen());
        // The fade count stays at 1 while the fog count goes from 0 to 1, so the second opening
        // took the other path.
        EXPECT_EQ(1, hud.fadeCount);
        EXPECT_EQ(1, hud.fullFogCount);
    }
}
