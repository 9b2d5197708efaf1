// The player screen's pages: which panels a page shows for whom, and the
// happiness panel's bar, read from the content set's definition.

#include "Engine/Math/Rectangle.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/Screens/PlayerHappinessWindow.h"
#include "Game/Window/Screens/PlayerScreen.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"

#include "ScreensDataFolder.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    TEST(PlayerHappinessWindowTest, TheIndicatorStaysOnTheBarWhateverTheRelationshipOrRange)
    {
        const struct
        {
            float relationship;
            float maxRelationship;
            int expected;
        } CASES[] = {
            {0.0f, 10.0f, 0},      {-4.0f, 10.0f, 0},    {5.55f, 10.0f, 27}, {10.0f, 10.0f, 50},
            {20.0f, 10.0f, 100},   {30.0f, 10.0f, 100},  {5.0f, 0.0f, 0},    {5.0f, -1.0f, 0},
            {1e30f, 1e-30f, 100},  {-1e30f, 1e-30f, 0},
        };
        for (const auto& c : CASES)
        {
            EXPECT_EQ(c.expected, PlayerHappinessWindow::GetIndicatorOffset(c.relationship, c.maxRelationship, 100))
                << c.relationship << " of " << c.maxRelationship;
        }
        // A bar no wider than its indicator has nowhere to move it.
        EXPECT_EQ(0, PlayerHappinessWindow::GetIndicatorOffset(10.0f, 10.0f, 0));
        EXPECT_EQ(0, PlayerHappinessWindow::GetIndicatorOffset(10.0f, 10.0f, -8));
    }

    namespace
    {
        class PlayerPageTest : public ::testing::Test
        {
        protected:
            PlayerPageTest()
            {
                game.Start(3);
                game.World().localPlayerIndex = 0;
                game.World().GetPlayerSystem()->SetPlayerSetup(game.World().playerSetup);
                game.World().GetPlayerSystem()->SetActivePlayerIndex(0);
                folder.registry.Register(&screen, &screen, u"PlayerScreen");
                screen.Rebuild();
                capture.TakeAll();
            }
            ~PlayerPageTest() override
            {
                screen.ClearTabs();
                folder.registry.Unregister(&screen);
                capture.TakeAll();
            }

            ReportCapture capture;
            TestPlayerGame game;
            ScreensDataFolder folder{"PlayerScreen.window"};
            PlayerScreen screen;
        };
    }

    TEST_F(PlayerPageTest, TheLocalPageShowsNoOtherPlayerPanelsAndAnOpenPanelHidesTheNormalContent)
    {
        ASSERT_EQ(3, screen.GetPageCount());
        PlayerTabContentWindow& own = *screen.GetPage(0);
        PlayerTabContentWindow& other = *screen.GetPage(1);
        ASSERT_EQ(0, own.GetPlayerIndex());

        // Whatever the flags, the local page never shows the other-player panels.
        for (bool composer : {false, true})
        {
            for (bool pact : {false, true})
            {
                own.isComposerOpen = composer;
                own.isPactPanelOpen = pact;
                other.isComposerOpen = composer;
                other.isPactPanelOpen = pact;
                const bool normal = !composer && !pact;
                EXPECT_EQ(normal, own.UpdateVisibility(0)) << composer << pact;
                EXPECT_EQ(normal, other.UpdateVisibility(0)) << composer << pact;
                EXPECT_FALSE(own.AreOtherPlayerPanelsVisible());
                EXPECT_EQ(normal, other.AreOtherPlayerPanelsVisible()) << composer << pact;
                EXPECT_EQ(normal, own.GetHappinessWindow().isVisible);
                EXPECT_EQ(normal, other.GetHappinessWindow().isVisible);
                // The panel's refresh waits for the step after it opened.
                EXPECT_EQ(pact, other.wasPactPanelOpen);
            }
        }

        // Activation hands the page back its normal content.
        other.OnTabActivated();
        EXPECT_TRUE(other.UpdateVisibility(0));
        capture.ExpectNone();
    }

    TEST_F(PlayerPageTest, TheContentSetPlacesTheHappinessBarAndItsIndicatorRunsEndToEnd)
    {
        PlayerTabContentWindow& other = *screen.GetPage(1);
        other.SetArea(Rectangle(100, 50, 940, 750));
        const PlayerHappinessWindow& happiness = other.GetHappinessWindow();
        EXPECT_EQ(Rectangle(340, 130, 740, 190), happiness.area);
        // The bar runs from x 350 to 730 and the indicator is 8 wide.
        EXPECT_EQ(Rectangle(350, 164, 358, 180), happiness.GetIndicatorArea(-3.0f, 10.0f));
        EXPECT_EQ(Rectangle(722, 164, 730, 180), happiness.GetIndicatorArea(20.0f, 10.0f));
        EXPECT_EQ(Rectangle(722, 164, 730, 180), happiness.GetIndicatorArea(30.0f, 10.0f));
        EXPECT_EQ(Rectangle(350, 164, 358, 180), happiness.GetIndicatorArea(20.0f, 0.0f));

        // Painting every page, one of a lost player among them, reads the real players and reports nothing.
        game.Player(2).SetLost(0);
        for (int i = 0; i < screen.GetPageCount(); ++i)
        {
            screen.GetPage(i)->SetArea(Rectangle(100, 50, 940, 750));
            screen.GetPage(i)->PaintTree(Point(0, 0));
        }
        capture.ExpectNone();
    }
}
