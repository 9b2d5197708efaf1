// The detail card window: where a card goes, the text area inside its
// backdrop, the statistic card's players, and the cards the hovered
// elements and the screens' entries show through it.

#include "Engine/Window/Brush.h"
#include "Engine/Window/BrushState.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventDef.h"
#include "Game/Core/GameStats.h"
#include "Game/Core/LocalGameEventSystem.h"
#include "Game/HUD/DetailedInfoCardContextCallback.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerStats.h"
#include "Game/Window/DetailedInfoCardDisplay.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/WindowInfoCards.h"
#include "Support/GameEventDataFixture.h"
#include "Support/HUDDriver.h"
#include "Support/PaintedItems.h"
#include "Support/ReportCapture.h"
#include "Support/TestEntity.h"
#include "Support/TestMainView.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace Kvar
{
    namespace
    {
        // The least a context callback needs: it fills in nothing, and a test decides through the
        // public flag what HasContextChanged answers.
        class CardTestCallback final : public DetailedInfoCardContextCallback
        {
        public:
            void FillDetailedInfoCard(InfoCard&) override {}
            bool HasContextChanged() override { return hasChanged; }

            bool hasChanged = false;
        };

        // The offsets are chosen so each placement gives its own point on a 1024 by 768 screen:
        // top centre is 512 - 100 = 412 by 40, and beside a bar ending at (900, 768) is 904 by
        // 766.
        InfoCardDef CardTestDef()
        {
            InfoCardDef def;
            def.minWidth = 200;
            def.offsetFromTopCenterWhenFullScreenDialogOpen = Point(-100, 40);
            def.offsetFromBottomBarBottomRight = Point(4, -2);
            return def;
        }
    }

    TEST(DetailedInfoCardWindowTest, TheAnchorFollowsTheHUDThePreferenceAndTheBottomBar)
    {
        using Window = DetailedInfoCardWindow;
        const InfoCardDef def = CardTestDef();
        const Rectangle screen(0, 0, 1024, 768);
        // The kind says which rule placed the card: 0 is the bottom right corner of the screen, 1
        // the top centre and 2 the spot beside the bottom bar. GetTextRectangle needs it to know
        // which way the card extends from the point.
        struct Row
        {
            const char* what;
            Window::Placement placement;
            Point point;
            int kind;
        };
        // On a screen 150 wide, top centre would start at 75 - 100 = -25, so the card falls back
        // to the corner. A bar ending at 700 leaves 324 pixels, enough for the minimum width of
        // 200, and the corner is used; one ending at 900 leaves 124, and the card moves beside it.
        // A full-screen screen gets the corner even with the same narrow gap.
        const Row rows[] = {
            {"HUD hidden", {screen, false, true, true, Point(1000, 768), false}, Point(1024, 768), 0},
            {"top centre fits", {screen, true, true, false, Point(), false}, Point(412, 40), 1},
            {"top centre too narrow", {Rectangle(0, 0, 150, 768), true, true, false, Point(), false}, Point(150, 768), 0},
            {"room right of the bar", {screen, true, false, true, Point(700, 768), false}, Point(1024, 768), 0},
            {"beside the bar", {screen, true, false, true, Point(900, 768), false}, Point(904, 766), 2},
            {"a full-screen screen", {screen, true, false, true, Point(900, 768), true}, Point(1024, 768), 0},
            {"no bar", {screen, true, false, false, Point(), false}, Point(1024, 768), 0},
        };
        for (const Row& row : rows)
        {
            const Window::Anchor anchor = Window::GetCardAnchor(row.placement, def);
            EXPECT_EQ(row.point, anchor.point) << row.what;
            EXPECT_EQ(row.kind, anchor.kind) << row.what;
        }
    }

    TEST(DetailedInfoCardWindowTest, TheTextLiesAboveTheAnchorInsideTheBackdropsMargins)
    {
        using Window = DetailedInfoCardWindow;
        // Four different margins, so that using the wrong side changes the result. The text width
        // of the backdrop itself is 300 - 10 - 6 = 284.
        Brush backdrop;
        backdrop.contentMargins.left = 10;
        backdrop.contentMargins.right = 6;
        backdrop.contentMargins.top = 8;
        backdrop.contentMargins.bottom = 4;
        backdrop.states[BrushState::Normal].pixelBox = Rectangle(0, 0, 300, 100);
        // The height of 90 counts for each kind, but the width of 250 only for kind 1, where the
        // margins leave 250 - 10 - 6 = 234.
        const Point size(250, 90);
        // Kinds 0 and 2 keep the backdrop's own width and end at the anchor;
        // kind 1 takes the card's width and starts there.
        EXPECT_EQ(Rectangle(1018 - 284, 764 - 90, 1018, 764),
                  Window::GetTextRectangle({Point(1024, 768), 0}, size, &backdrop));
        // The right edge is 900 - 6 = 894 and the bottom 766 - 4 = 762. The text reaches left and
        // up from there, to 610 and 672.
        EXPECT_EQ(Rectangle(900 - 6 - 284, 766 - 4 - 90, 900 - 6, 766 - 4),
                  Window::GetTextRectangle({Point(900, 766), 2}, size, &backdrop));
        // The bottom is 40 - 4 = 36 and the top 36 - 90 = -54. The rectangle is not held inside
        // the screen here, so a negative top is a valid result.
        EXPECT_EQ(Rectangle(406, 36 - 90, 406 + 234, 36), Window::GetTextRectangle({Point(412, 40), 1}, size, &backdrop));
        // Without a brush there are no margins and, at a corner, no width.
        EXPECT_EQ(Rectangle(1024, 678, 1024, 768), Window::GetTextRectangle({Point(1024, 768), 0}, size, nullptr));
        // With no margins the card's full 250 pixels are used: 412 + 250 = 662, and the top is 40
        // - 90 = -50.
        EXPECT_EQ(Rectangle(412, -50, 662, 40), Window::GetTextRectangle({Point(412, 40), 1}, size, nullptr));
    }

    TEST(DetailedInfoCardWindowTest, AStatisticCardListsHumansAndComputersHighestFirst)
    {
        PlayerSetup setup;
        const int statuses[] = {PlayerSetupSlotStatus::Human, PlayerSetupSlotStatus::AI, PlayerSetupSlotStatus::Closed,
                                PlayerSetupSlotStatus::AI,    PlayerSetupSlotStatus::Human};
        // The slots after the fifth are Available, a status that must not be listed either.
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            setup.GetSlot(i).status = i < 5 ? statuses[i] : PlayerSetupSlotStatus::Available;
        }
        DetailedInfoCardWindow::PlayerValues values;
        // The largest values belong to seats that must be skipped: 99 to the closed slot 2 and 50
        // to the available slot 5. Had the status been ignored, both would lead the list.
        const float sampled[] = {10.0f, 30.0f, 99.0f, 10.0f, 20.0f, 50.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        for (int i = 0; i < 10; ++i)
        {
            values[i] = sampled[i];
        }
        const DetailedInfoCardWindow::PlayerOrder order = DetailedInfoCardWindow::OrderStatisticPlayers(setup, values);
        // The values behind this order are 30, 20, 10 and 10. Slots 0 and 3 are tied, and the
        // lower slot comes first.
        EXPECT_EQ((std::vector<int>{1, 4, 0, 3}), std::vector<int>(order.begin(), order.end()));
    }

    // A sample of a finished game's statistics: the statistic's name, the
    // sample's time and the seats' values, highest first; a closed seat and
    // a sample the statistics do not hold list nothing.
    TEST(DetailedInfoCardWindowTest, AStatisticCardShowsTheSampleOfEachSeatHighestFirst)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestPlayerGame game;
        game.Start(3);
        PlayerSetup& setup = game.World().playerSetup;
        const int statuses[] = {PlayerSetupSlotStatus::AI, PlayerSetupSlotStatus::Human, PlayerSetupSlotStatus::Closed};
        const char16_t* names[] = {u"Alpha", u"Beta", u"Gamma"};
        for (int i = 0; i < 3; ++i)
        {
            setup.GetSlot(i).status = statuses[i];
            setup.GetSlot(i).name = names[i];
        }
        // The slots are filled in before the player system is given the setup.
        game.World().playerSystem.SetPlayerSetup(setup);
        GameStats stats;
        stats.Reset();
        // The two samples rank the seats differently: Beta leads the first by 300 to 0, Alpha the
        // second by 617 to 300. Reading the wrong sample would therefore change the order as well
        // as the numbers. Gamma's 5000 would top both if closed seats were listed.
        for (int sample = 0; sample < 2; ++sample)
        {
            game.Player(0).GetPlayerMiscStats().Set(PlayerStats::MISC_QUESTS_FAILED, 617.0f * float(sample));
            game.Player(1).GetPlayerMiscStats().Set(PlayerStats::MISC_QUESTS_FAILED, 300.0f);
            game.Player(2).GetPlayerMiscStats().Set(PlayerStats::MISC_QUESTS_FAILED, 5000.0f);
            // The clock runs at 100 ticks a second, and it is set before Sample so that each
            // sample gets its own time. The card's 0:01:00 for sample 1 is the 60 seconds of one
            // interval.
            const int tick = sample * GameStats::SAMPLE_INTERVAL_TICKS;
            Kvar::Test::SetGameTimeQuietly(tick, tick / 100.0);
            stats.Sample(game.World());
        }
        Kvar::Test::HUDDriver driver(1024, 768);
        // The card finds the statistics and the setup through the driver's services, not through
        // its context, which carries only the sample index and the statistic.
        driver.Services().gameStats = &stats;
        driver.Services().playerSetup = &setup;
        // Drops what the setup above reported, so that the final check speaks only for the cards.
        capture.TakeAll();

        // Shows one card and returns its texts in painting order. The painter is shared, so it is
        // flushed before, to keep earlier items out, and again after, once the texts have been
        // read.
        const auto paint = [](int sampleIndex, int stat) {
            DetailedInfoCardContext::StatisticSample sample;
            sample.sampleIndex = sampleIndex;
            sample.statType = stat;
            g_WindowPainter.Flush();
            g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(sample));
            g_DetailedInfoCardWindow.Paint(Point());
            std::vector<std::u16string> texts;
            for (const Kvar::Test::PaintedText& text : Kvar::Test::PaintedTexts())
            {
                texts.push_back(text.text);
            }
            g_DetailedInfoCardWindow.Hide();
            g_WindowPainter.Flush();
            return texts;
        };
        EXPECT_EQ((std::vector<std::u16string>{u"Quests Failed", u"Time: ", u"0:01:00", u"Alpha", u": ", u"617", u"Beta", u": ", u"300"}),
                  paint(1, GameStatType::QuestsFailed));
        // Two samples were taken, so index 2 is one past the end: the title still appears, but no
        // time and no seats.
        EXPECT_EQ((std::vector<std::u16string>{u"Quests Failed"}), paint(2, GameStatType::QuestsFailed));
        // An unknown statistic has no name to show, so even the title is missing.
        EXPECT_TRUE(paint(1, -1).empty());
        driver.Services().gameStats = nullptr;
        EXPECT_TRUE(paint(1, GameStatType::QuestsFailed).empty()) << "no game";
        capture.ExpectNone();
    }

    TEST(DetailedInfoCardWindowTest, HoverCardsAndScreenEntriesShowHere)
    {
        Kvar::Test::ReportCapture capture;
        DetailedInfoCardWindow& card = g_DetailedInfoCardWindow;
        Kvar::Test::TestEntity ship(0);
        // The card is one global window, so this holds only as long as tests that ran earlier in
        // the process have hidden it again.
        EXPECT_FALSE(card.isVisible);

        card.ShowHoverCard(ship, DetailedInfoCardContext::EntityCard);
        EXPECT_TRUE(card.isVisible);
        EXPECT_TRUE(card.IsShowing(ship));
        // A second hover card replaces the first without a Close in between. A group hovered
        // through one ship holds just that ship.
        card.ShowHoverCard(ship, DetailedInfoCardContext::EntityGroup);
        EXPECT_EQ(DetailedInfoCardContext::EntityGroup, card.GetContext().m_Kind);
        EXPECT_EQ(1, card.GetContext().m_Entities.Size());
        // Close also empties the context, so no ship from the last card stays behind in it.
        card.Close();
        EXPECT_FALSE(card.isVisible);
        EXPECT_EQ(DetailedInfoCardContext::None, card.GetContext().m_Kind);

        // A screen's entry under the cursor, through the installed face.
        Window screenButton(u"Button");
        // The area has to contain the cursor position (20, 20) used below, or the entry would not
        // be found.
        screenButton.SetArea(Rectangle(10, 10, 50, 30));
        WindowInfoCards cards;
        WindowInfoCard entry;
        // Three different values, so that a swapped pair would show. The entry counts from value1
        // and the record from value0, which makes the 3 in value2 arrive as value1.
        entry.value1 = 0;
        entry.value2 = 3;
        entry.value3 = 7;
        entry.window = &screenButton;
        cards.cards.Add(entry);
        // Install returns the display that was in place. It is put back right after the one call
        // that needs the card, before the checks, so other tests do not find this one installed.
        DetailedInfoCardDisplay* previous = DetailedInfoCardDisplay::Install(card.GetDisplay());
        EXPECT_TRUE(cards.ShowInfoCardUnderCursor(Point(20, 20)));
        DetailedInfoCardDisplay::Install(previous);
        EXPECT_TRUE(card.isVisible);
        // The entry's values are the player card's record, in order.
        EXPECT_EQ(DetailedInfoCardContext::PlayerCard, card.GetContext().m_Kind);
        EXPECT_EQ(0, card.GetContext().m_PlayerCardInfo.value0);
        EXPECT_EQ(3, card.GetContext().m_PlayerCardInfo.value1);
        EXPECT_EQ(7, card.GetContext().m_PlayerCardInfo.value2);
        EXPECT_TRUE(DetailedInfoCardWindow::PrefersTopCentre(card.GetContext()));
        card.Hide();

        CardTestCallback changed;
        changed.hasChanged = true;
        EXPECT_TRUE(DetailedInfoCardWindow::PrefersTopCentre(DetailedInfoCardContext(&changed)));
        // isTopCentre is left untouched for the first check, which pins its default as true.
        // Clearing it is enough to turn the preference off, while a plain entity card does not
        // have the preference at all.
        DetailedInfoCardContext::PlayerCardInfo player;
        EXPECT_TRUE(DetailedInfoCardWindow::PrefersTopCentre(DetailedInfoCardContext(player)));
        player.isTopCentre = false;
        EXPECT_FALSE(DetailedInfoCardWindow::PrefersTopCentre(DetailedInfoCardContext(player)));
        EXPECT_FALSE(DetailedInfoCardWindow::PrefersTopCentre(DetailedInfoCardContext(&ship)));
        capture.ExpectNone();
    }

    TEST(DetailedInfoCardWindowTest, TheCategoryTitleTakesItsNameAsItsOneTextAndAWrongConversionShowsThePlaceholder)
    {
        Kvar::Test::ReportCapture capture;
        {
            Kvar::Test::TestStringTable strings({{"IDS_INFOCARD_GAMEEVENTCATEGORYTITLEFORMAT", "%s events"},
                                                 {"IDS_GAMEEVENTCATEGORY_THREAT", "Threat %d"}});
            // The name is an argument, never a format.
            EXPECT_EQ(std::u16string(u"Threat %d events"),
                      DetailedInfoCardWindow::FormatGameEventCategoryTitle(GameEventCategory::Threat).Get());
        }
        // Checked before the second block, which does raise reports, so that they cannot be
        // mistaken for this one's.
        capture.ExpectNone();
        {
            // %d does not suit a text argument. The name must then stay out of the title while the
            // rest of the format, " events", survives; what stands in its place is not pinned.
            Kvar::Test::TestStringTable strings({{"IDS_INFOCARD_GAMEEVENTCATEGORYTITLEFORMAT", "%d events"},
                                                 {"IDS_GAMEEVENTCATEGORY_PING", "Ping"}});
            const std::u16string title =
                DetailedInfoCardWindow::FormatGameEventCategoryTitle(GameEventCategory::Ping).Get();
            EXPECT_EQ(std::u16string::npos, title.find(u"Ping")) << Kvar::Test::Narrow(title);
            EXPECT_NE(std::u16string::npos, title.find(u" events")) << Kvar::Test::Narrow(title);
        }
        EXPECT_FALSE(capture.TakeAll().empty());
    }

    TEST(DetailedInfoCardWindowTest, TheAbilityCardTableIsBounded)
    {
        Kvar::Test::ReportCapture capture;
        // The table has rows 0 to 53 and columns 0 to 1. These two calls touch its opposite
        // corners, which must be readable without a report.
        EXPECT_EQ(0.0f, DetailedInfoCardWindow::GetAbilityCardValue(0, 0));
        EXPECT_EQ(0.0f, DetailedInfoCardWindow::GetAbilityCardValue(53, 1));
        capture.ExpectNone();
        // One step outside on three sides: row 54, column 2 and row -1. They return 0 just as the
        // valid corners do, so the count of three reports is what tells them apart.
        EXPECT_EQ(0.0f, DetailedInfoCardWindow::GetAbilityCardValue(54, 0));
        EXPECT_EQ(0.0f, DetailedInfoCardWindow::GetAbilityCardValue(0, 2));
        EXPECT_EQ(0.0f, DetailedInfoCardWindow::GetAbilityCardValue(-1, 0));
        EXPECT_EQ(3u, capture.TakeAll().size());
    }

    TEST(DetailedInfoCardWindowTest, AnEventCategorysCardListsItsEventsNewestFirstWithTheCurrentOnesDetails)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world(2);
        Kvar::Test::HUDDriver driver(1024, 768);
        LocalGameEventSystem& events = driver.Services().gameEvents;
        Kvar::Test::ReadGameEventDataFixture(events);
        capture.TakeAll();
        world.localPlayerIndex = 0;
        events.SetGalaxy(&world);
        // The colours are global to all windows, so a copy is kept. Highlight and subValue get
        // colours that cannot be confused, which lets the checks at the end tell the current event
        // from the older one.
        const HUDColor saved = g_HUDColor;
        g_HUDColor.highlight = Color(1.0f, 1.0f, 0.0f, 1.0f);
        g_HUDColor.subValue = Color(0.0f, 0.5f, 0.5f, 1.0f);
        Kvar::Test::SetGameTimeQuietly(1000, 10.0);
        Kvar::Test::TestEntity& ship = world.Create(Kvar::Test::TestKind::Frigate);
        Kvar::Test::TestEntity& other = world.Create(Kvar::Test::TestKind::Frigate);
        events.AddGameEvent(GameEvent(GameEventType::Ping, u"First look", &ship));
        Kvar::Test::SetGameTimeQuietly(1100, 11.0);
        // Added one second after the first event and the only one with details, so a details line
        // can belong to no other event.
        GameEvent newest(GameEventType::Ping, u"Second look", &other);
        newest.detailsString = u"Over there";
        events.AddGameEvent(newest);

        // Two pings on different ships must stay two events. Had they been merged, the list below
        // would prove nothing about order.
        ASSERT_EQ(events.GetCategory(GameEventCategory::Ping).gameEvents.events.Size(), 2);
        g_WindowPainter.Flush();
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext::ForGameEventCategory(GameEventCategory::Ping));
        g_DetailedInfoCardWindow.Paint(Point());
        const std::vector<Kvar::Test::PaintedText> texts = Kvar::Test::PaintedTexts();
        g_DetailedInfoCardWindow.Hide();
        g_WindowPainter.Flush();

        // With the modifier held over the sub-selected ship the card is the ship's own.
        std::vector<Kvar::Test::PaintedText> shipTexts;
        {
            // The context shown is the same category as before; only the view differs. The
            // modifier is held and the ship under the cursor is also the sub-selected one, and the
            // card then describes the ship.
            Kvar::Test::TestMainView view;
            view.isModifierHeld = true;
            view.mouseOver = &ship;
            view.subSelected = &ship;
            g_DetailedInfoCardWindow.Show(DetailedInfoCardContext::ForGameEventCategory(GameEventCategory::Ping));
            g_DetailedInfoCardWindow.Paint(Point());
            shipTexts = Kvar::Test::PaintedTexts();
            g_DetailedInfoCardWindow.Hide();
            g_WindowPainter.Flush();
        }
        // The global colours are restored and the ships released ahead of the ASSERTs below, since
        // a failing ASSERT leaves the test at once.
        g_HUDColor = saved;
        events.OnEntityReleased(ship);
        events.OnEntityReleased(other);
        // With no texts the loop below would pass without checking anything.
        ASSERT_FALSE(shipTexts.empty());
        for (const Kvar::Test::PaintedText& text : shipTexts)
        {
            EXPECT_NE(text.text, u"Ping events");
            EXPECT_NE(text.text, u"Second look");
        }

        // Title, newest event, its details, older event. The size is asserted first because the
        // checks index up to 3.
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[0].text, u"Ping events");
        EXPECT_EQ(texts[1].text, u"Second look");
        EXPECT_EQ(texts[1].colour, Color(1.0f, 1.0f, 0.0f, 1.0f));
        EXPECT_EQ(texts[2].text, u"Over there");
        // Details are indented by 16 pixels from the event they belong to.
        EXPECT_EQ(texts[2].area.left, texts[1].area.left + 16);
        EXPECT_EQ(texts[3].text, u"First look");
        EXPECT_EQ(texts[3].colour, Color(0.0f, 0.5f, 0.5f, 1.0f));
        capture.ExpectNone();
    }
}
