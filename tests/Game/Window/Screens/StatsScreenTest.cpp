// The statistics screen on the content set's definitions and string table:
// the axis steps and the time label, the graph of a finished game's players
// (a line per shown player in the game, none for closed slots), the player
// buttons' layout, the graph's tooltip and the close button. The game is a
// recording stand-in over real game statistics of a test world.

#include "Game/Window/Screens/StatsScreen.h"

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/GameStats.h"
#include "Game/Player/PlayerStats.h"
#include "Game/Window/Screens/StatsScreenGame.h"
#include "Game/Window/WindowDefs.h"
#include "Game/Window/WindowImplForGS.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TestPlayerGame.h"
#include "ScreensDataFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using S = GameStatType;

        // Answers the screen from public fields and appends what it is asked to vectors, so a test
        // compares whole call sequences. Clearing isGameCreated turns both getters null while the
        // samples stay in stats.
        class RecordingStatsGame final : public StatsScreenGame
        {
        public:
            const GameStats* GetGameStats() const override { return isGameCreated ? &stats : nullptr; }
            const PlayerSetup* GetPlayerSetup() const override { return isGameCreated ? setup : nullptr; }
            double GetGameSeconds() const override { return gameSeconds; }
            Brush* GetPlayerTheme(int playerIndex) override
            {
                // The index is recorded before null goes back, so a test can tell which player's
                // button asked even though no theme exists here.
                themesAsked.push_back(playerIndex);
                return nullptr;
            }
            void ShowStatsCard(int sampleIndex, int stat, Brush*, const char16_t* title) override
            {
                cards.push_back({sampleIndex, stat});
                // A null title is stored as an empty string, because building a std::u16string
                // from null is undefined. Every call adds to both vectors, so titles[i] belongs to
                // cards[i].
                titles.push_back(title != nullptr ? title : u"");
            }
            void OnStatsScreenClosed() override { ++closes; }

            GameStats stats;
            // Not owned: the fixture points it at the world's setup, so a slot status changed in a
            // test is seen at the next paint.
            const PlayerSetup* setup = nullptr;
            bool isGameCreated = true;
            double gameSeconds = 0.0;
            std::vector<std::pair<int, int>> cards;
            std::vector<std::u16string> titles;
            std::vector<int> themesAsked;
            int closes = 0;
        };

        // The category whose list holds the statistic, and its row.
        std::pair<int, int> FindStat(S::Enum stat)
        {
            // Categories are searched in order and the first match wins. The constructor hands the
            // category to GetPage and SelectTab without checking for -1, so a statistic chosen
            // there must be in some group.
            for (int group = 0; group < GameStats::GROUP_COUNT; ++group)
            {
                const GameStats::StatGroup list = GameStats::GetStatGroup(group);
                for (int row = 0; row < list.Size(); ++row)
                {
                    if (list[row] == stat)
                    {
                        return {group, row};
                    }
                }
            }
            return {-1, -1};
        }

        // Slot 0 AI, slot 1 Human, slot 2 closed; the screen over the
        // content set's definitions at 1024 x 768, on the page of the
        // quests failed, which slot 0 raises by 617 a sample.
        class StatsScreenTest : public ::testing::Test
        {
        protected:
            StatsScreenTest()
            {
                world.Start(3);
                // The statuses are edited before SetPlayerSetup hands the setup to the player
                // system, so the system receives the finished slots.
                world.World().playerSetup.GetSlot(1).status = PlayerSetupSlotStatus::Human;
                world.World().playerSetup.GetSlot(2).status = PlayerSetupSlotStatus::Closed;
                world.World().playerSystem.SetPlayerSetup(world.World().playerSetup);
                game.setup = &world.World().playerSetup;
                game.stats.Reset();

                screen.emplace(game);
                registry.Register(&*screen, &*screen, StatsScreen::DEF_NAME);
                registry.Register(&screen->playerButtonDef, nullptr, StatsScreen::PLAYER_BUTTON_DEF_NAME);
                screen->isVisible = true;
                screen->SetArea(Rectangle(0, 0, 1024, 768));
                // The page is looked up from the statistic, not from a fixed number, so reordering
                // the groups or their rows does not break the fixture.
                const auto [category, row] = FindStat(S::QuestsFailed);
                page = &screen->GetPage(category);
                screen->tabWindow.SelectTab(category);
                // A page starts with its first row selected, so that selection is cleared before
                // the wanted row is set. GetSelectedStat then has one row to answer from.
                page->list.ClearSelection();
                page->list.SetItemSelected(row, true);
                // Whatever the setup queued or reported is dropped here, so the line counts and
                // the empty-report checks in the tests cover only their own actions.
                g_WindowPainter.Flush();
                capture.TakeAll();
            }

            ~StatsScreenTest() override
            {
                // Both registered objects live inside the screen, so they leave the registry
                // before reset destroys them. The other way round the registry would be left with
                // dangling pointers.
                registry.Unregister(&screen->playerButtonDef);
                registry.Unregister(&*screen);
                screen.reset();
            }

            void Sample(int count)
            {
                // Slot 0 gets 617, 1234, 1851 and so on, one step per sample. Each call starts
                // again at tick 0 and 617, so a test that samples twice resets the statistics in
                // between.
                for (int sample = 0; sample < count; ++sample)
                {
                    const float value = 617.0f * float(sample + 1);
                    world.Player(0).GetPlayerMiscStats().Set(PlayerStats::MISC_QUESTS_FAILED, value);
                    const int tick = sample * GameStats::SAMPLE_INTERVAL_TICKS;
                    // The player's value and the game time are both in place before Sample runs.
                    // Seconds are the tick divided by 100.
                    SetGameTimeQuietly(tick, tick / 100.0);
                    game.stats.Sample(world.World());
                }
                capture.TakeAll();
            }

            // The page alone: its list's painting flushes the queue.
            void Paint()
            {
                // Flushing first empties the queue of the previous paint, so the counts read
                // afterwards belong to this one paint.
                g_WindowPainter.Flush();
                page->Paint(Point(-1, -1));
            }

            // The queued texts of the value font, in order.
            static std::vector<std::u16string> ValueTexts()
            {
                std::vector<std::u16string> texts;
                for (int i = 0; i < g_WindowPainter.GetPaintItemCount(); ++i)
                {
                    const PaintItem& item = g_WindowPainter.GetPaintItems()[i];
                    // An item's index is looked up as a text only when its kind is FontText; items
                    // of other kinds give null and are passed over.
                    const FontTextInfo* info = item.kind == PaintItemKind::FontText
                                                   ? g_WindowPainter.GetFontTextInfo(item.index)
                                                   : nullptr;
                    // The font tells the graph's labels from other texts the page may queue, such
                    // as the rows of its list.
                    if (info != nullptr && info->fontIndex == FontID::StatisticsNumber)
                    {
                        texts.emplace_back(info->text.Get());
                    }
                }
                return texts;
            }

            Rectangle Graph() const { return page->GetGraphArea(); }

            // Declared first and so destroyed last, which keeps it in place while the members
            // below are built and torn down.
            ReportCapture capture;
            ScreensDataFolder folder{{"StatsScreen.window", "PlayerThemeButton.window"}};
            // Bound to a member of folder, so folder has to be declared before it.
            WindowDefs& registry = folder.registry;
            TestPlayerGame world;
            RecordingStatsGame game;
            // Optional so that the constructor can build it once the game is ready and the
            // destructor can end it right after unregistering, while game and world still exist.
            std::optional<StatsScreen> screen;
            // Points into the screen, so it is valid only between emplace and reset.
            StatsContentWindow* page = nullptr;
        };
    }

    TEST(StatsContentWindow, AxisStepsAndTimes)
    {
        // Values are raised to a round step: 10.5 gives 20 and 1234 gives 2000, while an exact 10
        // stays 10. Just above a million the step jumps to ten million, not two. Zero and negative
        // values give 0, and 3.0e8 comes back unchanged.
        const struct
        {
            float value;
            float step;
        } STEPS[] = {{-5.0f, 0.0f},     {0.0f, 0.0f},         {0.5f, 10.0f},         {10.0f, 10.0f},
                     {10.5f, 20.0f},    {1234.0f, 2000.0f},   {1000001.0f, 10000000.0f}, {100000000.0f, 100000000.0f},
                     {3.0e8f, 3.0e8f}};
        for (const auto& c : STEPS)
        {
            EXPECT_EQ(c.step, StatsContentWindow::GetAxisStep(c.value)) << c.value;
        }
        // Fractions are cut, not rounded, so 59.6 stays at 59 seconds. 3725 is 3600 + 2 * 60 + 5,
        // hence 1:02:05, and the hours are not padded but may take two digits.
        const struct
        {
            float seconds;
            const char16_t* text;
        } TIMES[] = {{0.0f, u"0:00:00"}, {3725.0f, u"1:02:05"}, {59.6f, u"0:00:59"}, {3599.9f, u"0:59:59"},
                     {36000.0f, u"10:00:00"}};
        for (const auto& c : TIMES)
        {
            EXPECT_EQ(std::u16string(c.text), std::u16string(StatsContentWindow::FormatTime(c.seconds).Get()))
                << c.seconds;
        }
    }

    TEST_F(StatsScreenTest, EveryPageListsItsGroupWithTheFirstRowSelectedInTheContentSetsWords)
    {
        for (int category = 0; category < StatsScreen::PAGE_COUNT; ++category)
        {
            StatsContentWindow& shown = screen->GetPage(category);
            const GameStats::StatGroup group = GameStats::GetStatGroup(category);
            ASSERT_EQ(group.Size(), shown.list.GetItemCount()) << category;
            // The fixture has moved the selection on its own page, so that page is left out here
            // and checked after the loop.
            if (&shown != page)
            {
                EXPECT_EQ(int(group[0]), shown.GetSelectedStat()) << category;
            }
        }
        EXPECT_EQ(S::QuestsFailed, page->GetSelectedStat());
        EXPECT_EQ(std::u16string(u"Quests Failed"),
                  std::u16string(page->list.GetItem(page->list.GetFirstSelected()).text.Get()));
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    // Slot 0 and slot 1 draw, the closed slot neither draws nor shows a
    // button; the labels give the extremes' axis steps and the span's end.
    TEST_F(StatsScreenTest, TheGraphDrawsALinePerShownPlayerInTheGameWithItsLabels)
    {
        // The samples are 617 and 1234, and the step above 1234 is the 2000 expected as the upper
        // label. Slot 1 gets no value from Sample, yet its line counts too.
        Sample(2);
        Paint();
        EXPECT_EQ(2, g_WindowPainter.GetLineCount());
        EXPECT_EQ((std::vector<std::u16string>{u"0", u"2000", u"0:02:00"}), ValueTexts());
        // Button positions are relative to the page: the first sits at the shared offset from its
        // corner, the second one stride further.
        const Point first = page->area.GetTopLeft() + screen->sharedDef.showPlayerButtonTopLeft;
        EXPECT_TRUE(page->playerButtons[0].isVisible);
        EXPECT_TRUE(page->playerButtons[1].isVisible);
        EXPECT_FALSE(page->playerButtons[2].isVisible);
        EXPECT_EQ(first, page->playerButtons[0].area.GetTopLeft());
        EXPECT_EQ(first + screen->sharedDef.showPlayerButtonStride, page->playerButtons[1].area.GetTopLeft());

        // The buttons are the setup panels' emblem buttons on the shared
        // look, asking the game for their player's emblem.
        EXPECT_EQ(&screen->playerButtonDef, page->playerButtons[1].def);
        // Painting the page may already have asked for themes, so the record is emptied to leave
        // just the request of the button painted next.
        game.themesAsked.clear();
        page->playerButtons[1].Paint(Point(-1, -1));
        EXPECT_EQ(std::vector<int>{1}, game.themesAsked);

        // Pressing toggles the player's line. The three labels are still expected, so hiding a
        // player must not take the axes away.
        page->playerButtons[0].OnPressed();
        EXPECT_FALSE(page->playerButtons[0].IsOn());
        Paint();
        EXPECT_EQ(1, g_WindowPainter.GetLineCount()) << "slot 0 hidden";
        EXPECT_EQ(3u, ValueTexts().size()) << "the labels stay";

        // Slot 0 is switched back on first, so the single line left after slot 1 becomes available
        // can only be slot 0's.
        page->playerButtons[0].OnPressed();
        EXPECT_TRUE(page->playerButtons[0].IsOn());
        world.World().playerSetup.GetSlot(1).status = PlayerSetupSlotStatus::Available;
        Paint();
        EXPECT_EQ(1, g_WindowPainter.GetLineCount()) << "an available slot draws nothing";
        EXPECT_FALSE(page->playerButtons[1].isVisible);
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    TEST_F(StatsScreenTest, WithoutASampleOrAGameNothingIsDrawnAndNoCardShown)
    {
        // The same point is used before sampling and after the game is gone, so the refusals come
        // from missing data and not from the cursor's place.
        const Point inside = Graph().GetCenter();
        Paint();
        EXPECT_EQ(0, g_WindowPainter.GetLineCount());
        EXPECT_TRUE(ValueTexts().empty());
        EXPECT_FALSE(page->OnCursorOver(inside));

        Sample(2);
        game.isGameCreated = false;
        Paint();
        EXPECT_EQ(0, g_WindowPainter.GetLineCount());
        EXPECT_FALSE(page->playerButtons[0].isVisible) << "no game, no slots";
        EXPECT_FALSE(page->OnCursorOver(inside));
        EXPECT_TRUE(game.cards.empty());
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    // The cursor's place across the graph picks the sample; one sample is
    // every place's; outside the graph no card shows.
    TEST_F(StatsScreenTest, TheTooltipShowsTheSampleUnderTheCursor)
    {
        // With three samples the left edge stands for sample 0, the centre for 1 and the right
        // edge for 2. The point 5 past the right edge must add no card, so exactly three are
        // expected.
        Sample(3);
        const Rectangle graph = Graph();
        const int middle = graph.GetCenter().y;
        EXPECT_TRUE(page->OnCursorOver(Point(graph.left + 1, middle)));
        EXPECT_TRUE(page->OnCursorOver(Point(graph.GetCenter().x, middle)));
        EXPECT_TRUE(page->OnCursorOver(Point(graph.right - 1, middle)));
        EXPECT_FALSE(page->OnCursorOver(Point(graph.right + 5, middle)));
        const std::vector<std::pair<int, int>> expected{
            {0, S::QuestsFailed}, {1, S::QuestsFailed}, {2, S::QuestsFailed}};
        EXPECT_EQ(expected, game.cards);
        EXPECT_EQ(page->GetTabButtonText(), game.titles[0]);

        // Sample starts over at tick 0, so the old three samples are removed first and exactly one
        // remains.
        game.stats.Reset();
        Sample(1);
        game.cards.clear();
        for (int x : {graph.left + 1, graph.GetCenter().x, graph.right - 1})
        {
            EXPECT_TRUE(page->OnCursorOver(Point(x, middle)));
        }
        // The parentheses matter: they call the constructor that makes three copies of the pair.
        EXPECT_EQ((std::vector<std::pair<int, int>>(3, {0, S::QuestsFailed})), game.cards) << "one sample";
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    TEST_F(StatsScreenTest, TheCloseButtonHidesTheScreenAndHandsBackToTheGame)
    {
        // The press goes straight to the tab window's handler, so this checks the way from there
        // to the screen. The count of 1 also rules out a second notice to the game.
        screen->tabWindow.OnButtonPressed(&screen->tabWindow.closeButton, 1);
        EXPECT_FALSE(screen->isVisible);
        EXPECT_EQ(1, game.closes);
    }

    TEST_F(StatsScreenTest, TheScreenOutlinesItsAreaOnlyWhileWindowAreasAreShown)
    {
        struct Shown final : WindowDebugOptions
        {
            bool IsWindowOutlineShown() const override { return true; }
        } shown;
        // Painted once without the option as the control. It must queue no border, so the one
        // counted later comes from the second paint.
        screen->PaintContents(Point());
        EXPECT_EQ(0, g_WindowPainter.GetRectangleBorderCount());
        const WindowDebugOptions* previous = WindowDebugOptions::Install(&shown);
        screen->PaintContents(Point());
        // The previous options go back before the ASSERT, which leaves the test on failure;
        // otherwise the global would keep pointing at the destroyed local.
        WindowDebugOptions::Install(previous);
        ASSERT_EQ(1, g_WindowPainter.GetRectangleBorderCount());
        EXPECT_EQ(Rectangle(0, 0, 1024, 768), g_WindowPainter.GetRectangleBorder(0)->area);
        EXPECT_EQ(1.0f, g_WindowPainter.GetRectangleBorder(0)->colour.a);
        // The painter is global, so the queued border is removed before the next test.
        g_WindowPainter.Flush();
        capture.ExpectNone();
    }
}
