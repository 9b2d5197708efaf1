// The HUD's small windows run by the HUD driver on the content set's
// definitions over a test world: the tutorial's view opening the tutorial
// window, the closing outline, the blocking clicks, the OK button's event;
// the end-of-game check opening the game-over dialog, its texts by victory
// kind and status, and leaving the game; the scuttle panel's place, when it
// shows and its time; the playback panel's seats, times and all-visible box;
// the quick market's captions, place and buttons, and its pirate part.

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/HUD/BottomWindow.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/EmpireWindow.h"
#include "Game/HUD/EmpireWindowOptionsWindow.h"
#include "Game/HUD/GameOverWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/MarketScreenInfoCard.h"
#include "Game/HUD/PlaybackWindow.h"
#include "Game/HUD/QuickMarketWindow.h"
#include "Game/HUD/ScuttleWindow.h"
#include "Game/HUD/TopWindow.h"
#include "Game/HUD/TutorialWindow.h"
#include "Game/Player/PlayerDataDef.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Tutorial/GalaxyTutorialView.h"
#include "Support/HUDDriver.h"
#include "Support/KitSoundWorld.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TextBody.h"
#include "Support/TestEntity.h"
#include "Support/TestPlayer.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Records the events raised to the tutorial (the seam the OK button reaches).
        class RaisedTutorialEvents final : public GalaxyTutorialNotices
        {
        public:
            void RaiseTutorialEvent(int event) override { raised.push_back(event); }
            std::vector<int> raised;
        };

        std::vector<Prim2DRectangleBorder> QueuedBorders()
        {
            std::vector<Prim2DRectangleBorder> borders;
            for (int i = 0; i < g_WindowPainter.GetRectangleBorderCount(); ++i)
            {
                borders.push_back(*g_WindowPainter.GetRectangleBorder(i));
            }
            return borders;
        }

        class HUDTutorialTest : public ::testing::Test
        {
        protected:
            HUDTutorialTest()
            {
                world.localPlayerIndex = 0;
                world.Player(0).SetName(u"Avon");
                world.SetTutorialNotices(&notices);
            }

            ~HUDTutorialTest() override
            {
                world.SetTutorialNotices(nullptr);
                for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
                {
                    EXPECT_FALSE(report.isError) << Kvar::Test::Narrow(report.text);
                }
            }

            TutorialWindow& Window() { return *g_HUD.GetTutorialWindow(); }
            GalaxyTutorialView& View() { return g_HUD.GetTutorialView(); }

            void Show(const char16_t* text, bool isBlocking, int highlight)
            {
                GalaxyTutorialWindowContent content;
                content.textStringID = text;
                content.isCursorInputBlocked = isBlocking;
                content.isOKButtonShown = true;
                content.highlightArea = highlight;
                View().ShowTutorialWindow(content);
            }

            // The content set carries no sounds: the panels' buttons and
            // dialogs play the kit's interface sounds.
            Kvar::Test::KitSoundWorld sounds;
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TestWorld world{2};
            RaisedTutorialEvents notices;
            Kvar::Test::HUDDriver driver{1024, 768};
        };
    }

    TEST_F(HUDTutorialTest, TheOutlineClosesFrom104To4PixelsIn085Seconds)
    {
        driver.SetRealTime(1000);
        // Kind 2: the top bar's resources.
        Show(u"IDS_TUTORIALWINDOW_OK", false, 2);
        ASSERT_EQ(1, View().GetHighlightCount());
        const Rectangle resources = g_HUD.GetTopWindow()->GetResourceSummaryArea();
        EXPECT_EQ(resources, Window().GetHighlights()[0]);
        struct Row
        {
            uint32_t milliseconds;
            int distance;
        };
        // 0.1 s in: 100 x (1 - 0.1 / 0.85) = 88.2, of which the whole part counts.
        const Row rows[] = {{1000, 104}, {1100, 92}, {1850, 4}, {5000, 4}};
        for (const Row& row : rows)
        {
            driver.SetRealTime(row.milliseconds);
            driver.Frame();
            const std::vector<Prim2DRectangleBorder> borders = QueuedBorders();
            ASSERT_EQ(1u, borders.size()) << row.milliseconds;
            const int d = row.distance;
            EXPECT_EQ(Rectangle(resources.left - d, resources.top - d, resources.right + d, resources.bottom + d),
                      borders[0].area)
                << row.milliseconds;
            EXPECT_EQ(TutorialWindow::OUTLINE_WIDTH, borders[0].width);
        }

        // The tutorial's own marks replace them; kind -1 and closing remove them.
        GalaxyTutorialHighlights marks;
        marks.Add(Rectangle(1, 2, 3, 4));
        marks.Add(Rectangle(5, 6, 7, 8));
        View().SetHighlights(marks);
        EXPECT_EQ(2, View().GetHighlightCount());
        Show(u"IDS_TUTORIALWINDOW_OK", false, -1);
        EXPECT_EQ(0, View().GetHighlightCount());
        View().SetHighlights(marks);
        View().CloseTutorialWindow();
        EXPECT_FALSE(Window().IsOpen());
        EXPECT_EQ(0, View().GetHighlightCount());
    }

    TEST_F(HUDTutorialTest, EachHighlightKindMarksItsPartOfTheBarsAndTheEmpireWindow)
    {
        TopWindow& top = *g_HUD.GetTopWindow();
        BottomWindow& bottom = *g_HUD.GetBottomWindow();
        EmpireWindow& empire = *g_HUD.GetEmpireWindow();
        // The empire window places its menu buttons when it paints.
        driver.Frame();
        struct Row
        {
            int kind;
            Rectangle area;
        };
        const Row rows[] = {
            {0, empire.GetTutorialArea()},
            {1, bottom.GetGridWindow().area},
            {2, top.GetResourceSummaryArea()},
            {3, top.GetActionButton(1).area},
            {4, top.GetShipSlots().area},
            {5, top.GetCapitalShipSlots().area},
            {6, bottom.GetEntityInfoWindow().area},
            {7, empire.GetOptionsWindow().GetToggleSelectionMenuButtonArea()},
            {8, empire.GetOptionsWindow().GetToggleIsPinnedButtonArea()},
            {9, bottom.GetGameEventCategoryButtonsArea()},
            {10, bottom.GetScuttleButton().area},
        };
        std::vector<Rectangle> seen;
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.kind);
            Show(u"IDS_TUTORIALWINDOW_OK", false, row.kind);
            ASSERT_EQ(1, View().GetHighlightCount());
            EXPECT_EQ(row.area, Window().GetHighlights()[0]);
            // Every kind marks a part of its own.
            EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), row.area));
            seen.push_back(row.area);
        }
        EXPECT_EQ(UserInputID::ActionOpenResearchScreen, top.GetActionButton(1).GetAction());
        EXPECT_EQ(UserInputID::ActionToggleScuttle, bottom.GetScuttleButton().GetAction());
    }

    TEST_F(HUDTutorialTest, EveryTopBarButtonTakesItsClickAtTheSmallestScreenBesideTheEmpireWindow)
    {
        // 1024 x 768, the empire window open at the left: a click on the
        // middle of each of the bar's buttons runs that button's action.
        TopWindow& top = *g_HUD.GetTopWindow();
        ASSERT_TRUE(g_HUD.GetEmpireWindow()->isVisible);
        driver.Frame();
        for (int i = 0; i < TopWindow::ACTION_BUTTON_COUNT; ++i)
        {
            const UserInputActionButton& button = top.GetActionButton(i);
            SCOPED_TRACE(i);
            // Whatever ran last was another button's.
            ASSERT_NE(button.GetAction(), g_UserActionSystem.GetLastExecutedUserAction());
            const Rectangle& area = button.area;
            EXPECT_TRUE(driver.Click(Point((area.left + area.right) / 2, (area.top + area.bottom) / 2)));
            EXPECT_EQ(button.GetAction(), g_UserActionSystem.GetLastExecutedUserAction());
            g_HUD.CloseFullScreenWindows(true);
        }
    }

    TEST_F(HUDTutorialTest, AnEmptyTextDrawsNothingNotEvenTheHighlights)
    {
        Show(u"", false, 2);
        EXPECT_TRUE(Window().IsOpen());
        EXPECT_EQ(1, View().GetHighlightCount());
        driver.Frame();
        EXPECT_EQ(0, g_WindowPainter.GetRectangleBorderCount());
        EXPECT_EQ(0, g_WindowPainter.GetRectangleCount());
    }

    TEST_F(HUDTutorialTest, ABlockingWindowSwallowsClicksAndAGameStartClosesIt)
    {
        const Point empty(60, 400);
        Show(u"IDS_TUTORIALWINDOW_OK", true, -1);
        EXPECT_TRUE(driver.Click(empty));
        Show(u"IDS_TUTORIALWINDOW_OK", false, -1);
        EXPECT_FALSE(driver.Click(empty));
        driver.Hud().ResetForNewGame();
        EXPECT_FALSE(Window().IsOpen());
    }

    TEST_F(HUDTutorialTest, OnlyAPrimaryPressOfOKTellsTheTutorial)
    {
        Show(u"IDS_TUTORIALWINDOW_OK", false, -1);
        // The button takes its place from the bottom bar at the paint.
        driver.Frame();
        ScreenButton& ok = Window().GetOKButton();
        const Rectangle& bar = g_HUD.GetBottomWindow()->area;
        EXPECT_EQ(Rectangle(bar.left + 700, bar.top - 44, bar.left + 780, bar.top - 20), ok.area);
        driver.Click(ok.area.GetCenter());
        EXPECT_EQ(std::vector<int>{GalaxyTutorialEventType::OKClicked}, notices.raised);
        ok.Press(ButtonPressSource::CURSOR_BUTTON_1);
        ok.Press(ButtonPressSource::ENTER_KEY);
        EXPECT_EQ(1u, notices.raised.size());
    }

    TEST(GameOverTexts, TheKindAndStatusChooseTheKeysAndAnyOtherPairIsTheDiplomaticDefeat)
    {
        PlayerGameOverWindowData data;
        data.hasWonMilitaryStatusFormatStringId = u"WonMilitaryStatus";
        data.hasLostMilitaryStatusFormatStringId = u"LostMilitaryStatus";
        data.hasWonDiplomaticStatusFormatStringId = u"WonDiplomaticStatus";
        data.hasLostDiplomaticStatusFormatStringId = u"LostDiplomaticStatus";
        data.hasWonMilitaryPhraseStringId = u"WonMilitaryPhrase";
        data.hasLostMilitaryPhraseStringId = u"LostMilitaryPhrase";
        data.hasWonDiplomaticPhraseStringId = u"WonDiplomaticPhrase";
        data.hasLostDiplomaticPhraseStringId = u"LostDiplomaticPhrase";
        struct Row
        {
            int kind;
            int status;
            const char16_t* statusKey;
            const char16_t* phraseKey;
        };
        const Row rows[] = {
            {1, 1, u"WonMilitaryStatus", u"WonMilitaryPhrase"},
            {1, 2, u"LostMilitaryStatus", u"LostMilitaryPhrase"},
            {2, 1, u"WonDiplomaticStatus", u"WonDiplomaticPhrase"},
            {2, 2, u"LostDiplomaticStatus", u"LostDiplomaticPhrase"},
            {3, 1, u"LostDiplomaticStatus", u"LostDiplomaticPhrase"},
            {0, 0, u"LostDiplomaticStatus", u"LostDiplomaticPhrase"},
            {1, 0, u"LostDiplomaticStatus", u"LostDiplomaticPhrase"},
        };
        for (const Row& row : rows)
        {
            const GameOverWindow::Texts texts = GameOverWindow::ChooseTexts(data, row.kind, row.status);
            EXPECT_EQ(std::u16string(row.statusKey), texts.statusFormat->Get()) << row.kind << " " << row.status;
            EXPECT_EQ(std::u16string(row.phraseKey), texts.phrase->Get()) << row.kind << " " << row.status;
        }
    }

    TEST(GameOverTexts, ThePlayersNameIsOnlyEverAnArgument)
    {
        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(u"Avon has lost", std::u16string(GameOverWindow::FormatStatus(u"%s has lost", u"Avon").Get()));
        EXPECT_EQ(u"100% %n %s has lost",
                  std::u16string(GameOverWindow::FormatStatus(u"%s has lost", u"100% %n %s").Get()));
        capture.ExpectNone();
        // A format that does not take the name shows a placeholder and says so.
        const std::u16string wrong = GameOverWindow::FormatStatus(u"%d has lost", u"Avon").Get();
        EXPECT_EQ(std::u16string::npos, wrong.find(u"Avon"));
        EXPECT_FALSE(capture.TakeAll().empty());
    }

    TEST_F(HUDTutorialTest, ALocalDefeatOpensTheGameOverDialogWhoseAcceptLeavesTheGame)
    {
        GameOverWindow& dialog = *g_HUD.GetGameOverWindow();
        EXPECT_FALSE(dialog.IsOpen());
        world.SetHudNotices(&g_HUD);
        // Another player's defeat opens nothing; the local player's does.
        world.GetGalaxySetup().SetPlayerDefeated(world, 1, 1);
        EXPECT_FALSE(dialog.IsOpen());
        world.GetGalaxySetup().SetPlayerDefeated(world, 0, 1);
        EXPECT_TRUE(dialog.IsOpen());
        capture.TakeAll();

        // The escape action closes it before anything else.
        driver.Hud().DoEscapeAction(false);
        EXPECT_FALSE(dialog.IsOpen());
        dialog.Open();
        dialog.Accept();
        EXPECT_EQ(1, driver.Services().quitGameCount);
        EXPECT_FALSE(dialog.IsOpen());
        world.SetHudNotices(nullptr);
    }

    // The game-over art is a set of its own, found in the data folders the
    // first time the dialog opens: read while the dialog is open, let go
    // when it closes, and the on-demand references look again at each.
    TEST_F(HUDTutorialTest, TheGameOverArtIsReadWhileTheDialogIsOpen)
    {
        Kvar::Test::TempFolder data;
        data.MakeFolder("Window");
        data.WriteBytes("Window/GameOver.brushes",
                        Kvar::Test::TEXT_FILE_HEADER +
                            "onlyLoadOnDemand TRUE\r\nbrushCount 1\r\nbrush\r\n\tname \"GameOverPictureFrame\"\r\n"
                            "\tcontent \"Simple\"\r\n\tfileName \"GameOverArt\"\r\n\tpixelBox [ 0 , 0 , 16 , 16 ]\r\n");
        g_Core.GetDataFileSystem()->AddSearchPath(data.Path().c_str());
        BrushSystem& brushes = *g_Core.GetBrushSystem();
        const int generation = brushes.GetOnDemandGeneration();
        GameOverWindow& dialog = *g_HUD.GetGameOverWindow();

        dialog.Open();
        ASSERT_TRUE(dialog.IsOpen());
        BrushSystem::BrushSet* set = brushes.FindBrushSet(GameOverWindow::BRUSH_SET_NAME);
        ASSERT_NE(nullptr, set);
        EXPECT_LT(0, set->brushes.Size());
        EXPECT_EQ(generation + 1, brushes.GetOnDemandGeneration());

        dialog.Close();
        set = brushes.FindBrushSet(GameOverWindow::BRUSH_SET_NAME);
        ASSERT_NE(nullptr, set);
        EXPECT_EQ(0, set->brushes.Size());
        EXPECT_EQ(generation + 2, brushes.GetOnDemandGeneration());

        // A game that ends with the dialog shown (the game runs on past a
        // local defeat) lets the art go with the HUD: its textures would
        // otherwise be held past the game.
        dialog.Open();
        EXPECT_LT(0, set->brushes.Size());
        g_HUD.ShutDown();
        set = brushes.FindBrushSet(GameOverWindow::BRUSH_SET_NAME);
        ASSERT_NE(nullptr, set);
        EXPECT_EQ(0, set->brushes.Size());
        capture.TakeAll();
    }

    // The set follows the data folders searched when the dialog opens: the
    // file of a folder no longer searched is never read again.
    TEST_F(HUDTutorialTest, TheGameOverArtIsReadFromTheDataFolderSearchedWhenTheDialogOpens)
    {
        auto writeArt = [](const Kvar::Test::TempFolder& data, const char* brushName)
        {
            data.MakeFolder("Window");
            data.WriteBytes("Window/GameOver.brushes",
                            Kvar::Test::TEXT_FILE_HEADER + "onlyLoadOnDemand TRUE\r\nbrushCount 1\r\nbrush\r\n\tname \"" +
                                brushName + "\"\r\n\tcontent \"Simple\"\r\n\tfileName \"GameOverArt\"\r\n"
                                            "\tpixelBox [ 0 , 0 , 16 , 16 ]\r\n");
        };
        BrushSystem& brushes = *g_Core.GetBrushSystem();
        GameOverWindow& dialog = *g_HUD.GetGameOverWindow();
        {
            // Searched while the folder lives.
            Kvar::Test::TempFolder earlier;
            writeArt(earlier, "EarlierFrame");
            g_Core.GetDataFileSystem()->AddSearchPath(earlier.Path().c_str());
            dialog.Open();
            dialog.Close();
        }
        Kvar::Test::TempFolder later;
        writeArt(later, "LaterFrame");
        g_Core.GetDataFileSystem()->AddSearchPath(later.Path().c_str());
        dialog.Open();
        BrushSystem::BrushSet* set = brushes.FindBrushSet(GameOverWindow::BRUSH_SET_NAME);
        ASSERT_NE(nullptr, set);
        EXPECT_EQ(later.Path("Window/GameOver.brushes"), std::u16string(set->fileName.Get()));
        ASSERT_EQ(1, set->brushes.Size());
        EXPECT_EQ(std::u16string(u"LaterFrame"), std::u16string(set->brushes[0].name.Get()));
        dialog.Close();
        // The art's picture is in neither folder: each read of the set says so.
        const std::u16string missingArt =
            u"*** TextureSystem could not find file (GameOverArt) within TextureSystem's working directory (Textures).\n";
        capture.Expect({missingArt, missingArt});
    }

    TEST_F(HUDTutorialTest, TheScuttlePanelShowsTheLocalPlayersScuttlingUnitUntilThePlayerLoses)
    {
        ScuttleWindow& panel = *g_HUD.GetScuttleWindow();
        // The set's panel: 220 x 40, its centre on the screen's, its top 250 above the bottom.
        EXPECT_EQ(Rectangle(402, 518, 622, 558), panel.area);

        Kvar::Test::TestEntity& ship = world.Create(Kvar::Test::TestKind::Frigate | Kvar::Test::TestKind::Damage);
        ship.SetPlayerIndex(0, 0);
        ship.baseScuttleTime = 30.0f;
        ship.hasUserInterface = true;
        g_Selection.SelectOnly(&ship);
        EXPECT_EQ(nullptr, ScuttleWindow::GetShownEntity());
        EXPECT_FALSE(driver.Hover(panel.area.GetCenter()));
        ship.ToggleScuttle(0);
        ASSERT_TRUE(ship.IsScuttled());
        EXPECT_EQ(&ship, ScuttleWindow::GetShownEntity());
        EXPECT_TRUE(driver.Hover(panel.area.GetCenter()));

        // Another player's unit, and any unit once the local player has lost, show nothing.
        world.localPlayerIndex = 1;
        EXPECT_EQ(nullptr, ScuttleWindow::GetShownEntity());
        world.localPlayerIndex = 0;
        world.Player(0).SetLost(1);
        EXPECT_EQ(nullptr, ScuttleWindow::GetShownEntity());
        driver.Frame();
        EXPECT_EQ(0, g_WindowPainter.GetRectangleCount());
        // The selection is the program's: it lets go of this world's unit.
        g_Selection.SelectOnly(nullptr);
        g_Selection.OnEntityReleased(g_Selection.GetLastSubSelectedEntity());
    }

    TEST(ScuttleTime, OneDecimalAndNeverBelowZero)
    {
        const std::pair<float, const char16_t*> rows[] = {{12.34f, u"12.3"}, {2.96f, u"3.0"}, {0.0f, u"0.0"},
                                                         {-0.7f, u"0.0"}};
        for (const auto& [seconds, text] : rows)
        {
            EXPECT_EQ(std::u16string(text), ScuttleWindow::FormatTime(seconds).Get()) << seconds;
        }
    }

    TEST(PlaybackSeats, StepsThroughHumanAndComputerSeatsAndWraps)
    {
        PlayerSetup setup;
        setup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
        setup.GetSlot(3).status = PlayerSetupSlotStatus::AI;
        setup.GetSlot(7).status = PlayerSetupSlotStatus::Human;
        PlayerSetup alone;
        alone.GetSlot(4).status = PlayerSetupSlotStatus::AI;
        struct Row
        {
            const PlayerSetup* setup;
            int active;
            bool isForward;
            int next;
        };
        const Row rows[] = {
            {&setup, 3, true, 7}, {&setup, 7, true, 0}, {&setup, 0, false, 7}, {&setup, 7, false, 3},
            // The only seat is found again after ten steps.
            {&alone, 4, true, 4}, {&alone, 4, false, 4},
            {&alone, 9, true, 4},
        };
        for (const Row& row : rows)
        {
            EXPECT_EQ(row.next, PlaybackWindow::FindNextPlayer(*row.setup, row.active, row.isForward)) << row.active;
        }
        EXPECT_EQ(-1, PlaybackWindow::FindNextPlayer(PlayerSetup(), 0, true));
    }

    TEST(PlaybackTimes, SecondsAreRoundedWhileTheMinutesWereCut)
    {
        EXPECT_EQ(u"0:00:37 (0:00:60)", std::u16string(PlaybackWindow::FormatTimes(3725, 5996).Get()));
        EXPECT_EQ(u"1:01:01", std::u16string(PlaybackWindow::FormatTime(3661.0f).Get()));
        // Whole days are dropped.
        EXPECT_EQ(u"0:00:10", std::u16string(PlaybackWindow::FormatTime(86410.0f).Get()));
    }

    TEST_F(HUDTutorialTest, ThePlaybackPanelShowsOnlyInPlaybackAndItsBoxSetsTheSwitch)
    {
        Kvar::Test::RecordingHUDServices& services = driver.Services();
        PlaybackWindow& panel = *g_HUD.GetPlaybackWindow();
        driver.Frame();
        EXPECT_FALSE(panel.isVisible);

        services.isPlayingBack = true;
        driver.Frame();
        ASSERT_TRUE(panel.isVisible);
        // The set's panel: 400 x 72, 20 from the right edge and 48 below the top.
        EXPECT_EQ(Rectangle(604, 48, 1004, 120), panel.area);
        ScreenCheckBox& box = panel.GetCheckBox();
        EXPECT_FALSE(panel.IsChecked(&box));
        EXPECT_TRUE(driver.Click(box.area.GetCenter()));
        EXPECT_TRUE(services.isPlaybackAllVisible);
        EXPECT_TRUE(panel.IsChecked(&box));
        driver.Click(box.area.GetCenter());
        EXPECT_FALSE(services.isPlaybackAllVisible);

        // Left set, it reads clear outside playback, and the next paint clears it.
        services.isPlaybackAllVisible = true;
        services.isPlayingBack = false;
        EXPECT_FALSE(panel.IsChecked(&box));
        driver.Frame();
        EXPECT_FALSE(services.isPlaybackAllVisible);
        EXPECT_FALSE(panel.isVisible);

        // The debug switch hides it during playback too.
        services.isPlayingBack = true;
        services.switchesOn = {HUDServices::DebugSwitch::ShowPlaybackWindow};
        driver.Frame();
        EXPECT_FALSE(panel.isVisible);
    }

    TEST_F(HUDTutorialTest, ThePlaybackButtonsStepTheSeatAndTheSpeed)
    {
        Kvar::Test::RecordingHUDServices& services = driver.Services();
        world.playerSetup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
        world.playerSetup.GetSlot(1).status = PlayerSetupSlotStatus::AI;
        world.playerSystem.SetActivePlayerIndex(0);
        services.isPlayingBack = true;
        services.stepsPerFrame = 4;
        driver.Frame();
        PlaybackWindow& panel = *g_HUD.GetPlaybackWindow();
        EXPECT_EQ(u"Avon", std::u16string(panel.GetPlayerButton().GetText()));
        EXPECT_EQ(u"Speed x4", std::u16string(panel.GetTimeButton().GetText()));

        driver.Click(panel.GetPlayerButton().area.GetCenter());
        EXPECT_EQ(1, world.playerSystem.GetActivePlayerIndex());
        driver.Click(panel.GetPlayerButton().area.GetCenter(), 1);
        EXPECT_EQ(0, world.playerSystem.GetActivePlayerIndex());

        driver.Click(panel.GetTimeButton().area.GetCenter());
        driver.Click(panel.GetTimeButton().area.GetCenter(), 1);
        EXPECT_EQ((std::vector<bool>{true, false}), services.speedChanges);
    }

    TEST(QuickMarketCaptions, ARoundedPriceTimesTheAmount)
    {
        const std::tuple<float, float, const char16_t*> rows[] = {
            {2.4f, 3.0f, u"7"}, {2.6f, 3.0f, u"8"}, {0.0f, 100.0f, u"0"}, {1.5f, 0.0f, u"0"}};
        for (const auto& [price, amount, caption] : rows)
        {
            EXPECT_EQ(std::u16string(caption),
                      QuickMarketResourceWindow::TradeButton::FormatCaption(price, amount).Get())
                << price << " x " << amount;
        }
    }

    TEST(QuickPirateBar, TheCountdownFillsTheBarCutNotRounded)
    {
        struct Row
        {
            int state;
            float remaining;
            float duration;
            float fraction;
        };
        // State 2 (raid imminent) and a countdown of no length give a full bar.
        const Row rows[] = {{1, 25.0f, 100.0f, 0.75f}, {1, 100.0f, 100.0f, 0.0f}, {2, 50.0f, 100.0f, 1.0f},
                            {1, 0.0f, 0.0f, 1.0f}, {0, 10.0f, 100.0f, 1.0f}};
        for (const Row& row : rows)
        {
            EXPECT_FLOAT_EQ(row.fraction, QuickPirateWindow::GetCountdownFraction(row.state, row.remaining, row.duration));
        }
        const Rectangle bar(10, 20, 110, 26);
        EXPECT_EQ(Rectangle(10, 20, 109, 26), QuickPirateWindow::GetTimeBar(bar, 0.999f));
        EXPECT_EQ(Rectangle(10, 20, 10, 26), QuickPirateWindow::GetTimeBar(bar, 0.0f));
        EXPECT_EQ(bar, QuickPirateWindow::GetTimeBar(bar, 1.0f));
    }

    TEST_F(HUDTutorialTest, TheQuickMarketFollowsTheRightCapAndItsButtonsActUntilDefeat)
    {
        QuickMarketWindow& market = *g_HUD.GetQuickMarketWindow();
        driver.Frame();
        ASSERT_TRUE(market.isVisible);
        // 1024 wide: the right cap hangs on the bar (high resolution), so the panel takes its second place.
        ASSERT_TRUE(g_HUD.GetTopWindow()->GetRightCap().IsHighResolution());
        EXPECT_EQ(Rectangle(854, 60, 1020, 210), market.area);
        // The cap moves to the corner without a change of the screen; the panel follows at its next paint.
        TopWindow& top = *g_HUD.GetTopWindow();
        top.GetRightCap().highResGapTolerance = 1000;
        top.OnParentAreaChanged();
        ASSERT_FALSE(top.GetRightCap().IsHighResolution());
        driver.Frame();
        EXPECT_EQ(Rectangle(854, 40, 1020, 190), market.area);

        // A press runs the key binding's action.
        QuickMarketResourceWindow::TradeButton& buy = market.GetResourceWindow(Resource::Metal).GetBuyButton();
        EXPECT_TRUE(buy.IsEnabled());
        buy.Press(ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_EQ(UserInputID::ActionBuyMetal, g_UserActionSystem.GetLastExecutedUserAction());
        market.GetResourceWindow(Resource::Crystal).GetSellButton().Press(ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_EQ(UserInputID::ActionSellCrystal, g_UserActionSystem.GetLastExecutedUserAction());
        // Resting on a button opens the HUD's one market card on it, below any full-screen window.
        EXPECT_TRUE(buy.OnCursorOver(buy.area.GetTopLeft()));
        const MarketScreenInfoCard& card = g_HUD.GetMarketInfoCard();
        EXPECT_EQ(static_cast<const DetailedInfoCardContextCallback*>(&card), g_DetailedInfoCardWindow.GetContext().m_pCallback);
        EXPECT_EQ(MarketScreenInfoCard::BuyButton, card.kind);
        EXPECT_EQ(int(Resource::Metal), card.resource);
        EXPECT_FALSE(card.isShownOverFullScreenWindow);
        g_DetailedInfoCardWindow.Hide();
        // A trade's coin drop is no interface sound of the kit. Only a
        // process's first missing sound is reported, so its miss shows here
        // unless an earlier test of the process missed a sound first.
        std::vector<std::u16string> errors;
        for (const Kvar::Test::CapturedReport& report : capture.TakeAll())
        {
            if (report.isError && report.text != u"Sound not found: EFFECT_COINDROP")
            {
                errors.push_back(report.text);
            }
        }
        EXPECT_EQ(std::vector<std::u16string>{}, errors);
        world.Player(0).SetLost(1);
        EXPECT_FALSE(buy.IsEnabled());
        EXPECT_FALSE(market.GetResourceWindow(Resource::Crystal).GetSellButton().IsEnabled());

        // While a record plays back, or with the setting off, the panel is closed.
        driver.Services().isPlayingBack = true;
        driver.Frame();
        EXPECT_FALSE(market.isVisible);
        driver.Services().isPlayingBack = false;
        driver.Services().isQuickNPCWindowShown = false;
        driver.Frame();
        EXPECT_FALSE(market.isVisible);
    }

    TEST_F(HUDTutorialTest, WithoutPirateRaidsTheButtonClosesAndTheCursorFallsThrough)
    {
        ASSERT_EQ(nullptr, world.GetPirateRaidSystem());
        driver.Frame();
        QuickPirateWindow& pirates = g_HUD.GetQuickMarketWindow()->GetPirateWindow();
        EXPECT_FALSE(pirates.GetButton().isVisible);
        EXPECT_FALSE(pirates.OnCursorOver(pirates.area.GetCenter()));
        EXPECT_FALSE(driver.Hover(pirates.area.GetCenter()));
        EXPECT_EQ(0, g_WindowPainter.GetRectangleCount());
    }

    TEST_F(HUDTutorialTest, ThePirateBarTakesTheNPCScreensCountdownColour)
    {
        // Counting down with no length: a full bar in the last countdown colour ("barColor2" ffd02020).
        struct Raids final : PirateRaidSystem
        {
            int GetState() const override { return PirateRaidSystem::STATE_WAITING_FOR_WARNING; }
        } raids;
        world.pirateRaids = &raids;
        driver.Frame();
        bool found = false;
        for (int i = 0; i < g_WindowPainter.GetRectangleCount(); ++i)
        {
            const RectangleInfo* bar = g_WindowPainter.GetRectangleInfo(i);
            if (bar != nullptr && bar->colour.r > 0.8f && bar->colour.g < 0.2f)
            {
                found = true;
                EXPECT_NEAR(208.0f / 255.0f, bar->colour.r, 1e-3f);
                EXPECT_NEAR(32.0f / 255.0f, bar->colour.b, 1e-3f);
                EXPECT_NEAR(1.0f, bar->colour.a, 1e-3f);
            }
        }
        EXPECT_TRUE(found);
        world.pirateRaids = nullptr;
    }
}
