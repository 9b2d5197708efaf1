// The relationships screen on the content set's definition: which pages and
// frames a player setup gives, the tube colours of the treaties, the cards
// of the frames and the news mark.

#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/RelationshipsScreen.h"
#include "Support/PaintedItems.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"

#include "ScreensDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Players 0, 2 and 5 take part (the other slots closed); the active player is 2.
        class RelationshipsTest : public ::testing::Test
        {
        protected:
            // Six players are started so that slots 0 to 5 exist, then three slots are closed. The
            // player system gets the changed setup and the active player before Rebuild(), which
            // makes the pages from them; the screen is registered before that too, since its
            // frames come from the definition.
            RelationshipsTest()
            {
                game.Start(6);
                PlayerSetup& setup = game.World().playerSetup;
                for (int closed : {1, 3, 4})
                {
                    setup.GetSlot(closed).status = PlayerSetupSlotStatus::Closed;
                }
                game.World().localPlayerIndex = 2;
                game.World().GetPlayerSystem()->SetPlayerSetup(setup);
                game.World().GetPlayerSystem()->SetActivePlayerIndex(2);
                folder.registry.Register(&screen, &screen, u"RelationshipsScreen");
                screen.Rebuild();
                capture.TakeAll();
            }
            ~RelationshipsTest() override
            {
                // A hover in a test may leave the shared card window showing, so it is hidden
                // before the pages go. The pages are removed before the screen is unregistered.
                g_DetailedInfoCardWindow.Hide();
                screen.RemoveAllPages();
                folder.registry.Unregister(&screen);
                capture.TakeAll();
            }

            // Gives the player index of each page by position, so one comparison checks both which
            // players have pages and their order.
            std::vector<int> PageOrder() const
            {
                std::vector<int> order;
                for (int i = 0; i < screen.GetPageCount(); ++i)
                {
                    order.push_back(screen.GetPage(i)->GetPlayerIndex());
                }
                return order;
            }

            // Declared first and so destroyed last: it outlives the game, the folder and the
            // screen.
            ReportCapture capture;
            TestPlayerGame game;
            ScreensDataFolder folder{"RelationshipsScreen.window"};
            RelationshipsScreen screen;
        };
    }

    TEST_F(RelationshipsTest, TheActivePlayersPageComesFirstAndEachPageFramesTheOtherPlayersInSlotOrder)
    {
        // The active player 2 leads and the others follow by slot. Positions in the tests below
        // rest on this: page 0 is player 2, page 1 is player 0 and page 2 is player 5.
        EXPECT_EQ((std::vector<int>{2, 0, 5}), PageOrder());
        RelationshipTabContentWindow& ofZero = *screen.GetPage(1);
        ASSERT_EQ(2, ofZero.GetOtherFrameCount());
        // Page 1 belongs to player 0, who is left out, so its frames are for 2 and 5. The active
        // player gets no special place here.
        EXPECT_EQ(2, ofZero.GetOtherFrame(0).GetPlayerIndex());
        EXPECT_EQ(5, ofZero.GetOtherFrame(1).GetPlayerIndex());
        // The frames answer the cursor in their own places, from the page's corner.
        ofZero.SetArea(Rectangle(100, 50, 940, 750));
        const RelationshipTabContentWindowDef& def = screen.GetPageDef();
        // A copy, so that the offset does not move the frame in the definition, which the page was
        // built from.
        Rectangle first = def.otherPlayerFrames[0].hoverArea;
        first.Offset(Point(100, 50));
        EXPECT_EQ(first, ofZero.GetOtherFrame(0).area);

        // Hovering a frame shows that player's relationship toward the page's player.
        EXPECT_TRUE(ofZero.GetOtherFrame(1).OnCursorOver(Point(0, 0)));
        EXPECT_EQ(PlayerScreenInfoCard::Relationship, ofZero.GetInfoCard().mode);
        // The card has two sides: the hovered player 5 is its subject, and the page's player 0 is
        // the viewpoint it is seen from.
        EXPECT_EQ(game.World().GetPlayerSystem()->GetNormalPlayer(5), ofZero.GetInfoCard().player);
        EXPECT_EQ(0, ofZero.GetInfoCard().viewpointPlayerIndex);

        // Without an active player there is no page at all.
        game.World().GetPlayerSystem()->SetActivePlayerIndex(-1);
        // Empties the capture so that the check at the end covers the rebuild without an active
        // player.
        capture.TakeAll();
        screen.Rebuild();
        EXPECT_EQ(0, screen.GetPageCount());
        EXPECT_FALSE(screen.HasNews());
        capture.ExpectNone();
    }

    TEST_F(RelationshipsTest, TheMiddleShowsDiplomaticPointsOnlyInAGameThatCanBeWonByThem)
    {
        RelationshipTabContentWindow& own = *screen.GetPage(0);
        CurrentPlayerRelationshipFrame& middle = own.GetCurrentFrame();
        // The frame takes the cursor even when it has no card to show, so the return value does
        // not tell whether a card was set.
        EXPECT_TRUE(middle.OnCursorOver(Point(0, 0)));
        EXPECT_EQ(PlayerScreenInfoCard::None, own.GetInfoCard().mode) << "no diplomatic victory, no card";
        own.SetArea(Rectangle(100, 50, 940, 750));
        own.PaintTree(Point(0, 0));
        const std::u16string label = g_StringSystem.GetString(u"IDS_DIPLOMACYPOINTS_LABEL");
        EXPECT_EQ(nullptr, FindPaintedText(PaintedTexts(), label));
        g_WindowPainter.Flush();

        // Nothing is rebuilt after this change: the same frame gives the card on the next hover
        // and the label on the next painting, so the option is read at those moments.
        game.World().GetGalaxySetup().gameOptions.diplomaticVictoryEnabled = true;
        EXPECT_TRUE(middle.OnCursorOver(Point(0, 0)));
        EXPECT_EQ(PlayerScreenInfoCard::DiplomaticPoints, own.GetInfoCard().mode);
        EXPECT_EQ(2, own.GetInfoCard().viewpointPlayerIndex);
        own.PaintTree(Point(0, 0));
        EXPECT_NE(nullptr, FindPaintedText(PaintedTexts(), label));
        capture.ExpectNone();
    }

    TEST_F(RelationshipsTest, ATubeShowsOnlyATreatyBothPlayersHoldInThePaintersRange)
    {
        const Color positive = g_HUDColor.positive;
        const Color negative = g_HUDColor.negative;
        // Takes the colour by value, so the shared HUD colour keeps its alpha. Tubes are expected
        // with alpha 1 whatever the HUD colour has.
        auto opaque = [](Color colour) {
            colour.a = 1.0f;
            return colour;
        };
        EXPECT_EQ(opaque(negative), CurrentPlayerRelationshipFrame::GetTubeColor(2, 0));
        game.Player(2).ChangeAlliance(0, AllianceType::CeaseFire, true);
        EXPECT_EQ(opaque(negative), CurrentPlayerRelationshipFrame::GetTubeColor(2, 0)) << "offered, not held by both";
        game.Player(0).ChangeAlliance(2, AllianceType::CeaseFire, true);
        // A cease-fire held by both has a fixed colour of its own, about (0.44, 0.52, 0), and not
        // one of the two HUD colours.
        EXPECT_EQ(Color(111.0f / 255.0f, 133.0f / 255.0f, 0.0f, 1.0f), CurrentPlayerRelationshipFrame::GetTubeColor(2, 0));
        // The cease-fire is not withdrawn first, so the peace treaty decides the colour once both
        // hold it.
        game.Player(2).ChangeAlliance(0, AllianceType::PeaceTreaty, true);
        game.Player(0).ChangeAlliance(2, AllianceType::PeaceTreaty, true);
        EXPECT_EQ(opaque(positive), CurrentPlayerRelationshipFrame::GetTubeColor(2, 0));
        EXPECT_EQ(opaque(positive), CurrentPlayerRelationshipFrame::GetTubeColor(0, 2));
        // The diplomacy log lines of the offers.
        capture.TakeAll();
    }

    TEST_F(RelationshipsTest, NewsMarksAPageUntilItsTabIsSelectedAndARebuildForgetsIt)
    {
        screen.SetPlayerNews(5);
        // Player 7 has no page. The news is taken without a report and leaves no mark, or
        // HasNews() would still be true after page 5 is shown.
        screen.SetPlayerNews(7);
        EXPECT_TRUE(screen.HasNews());
        EXPECT_TRUE(screen.GetPage(2)->hasNews);
        screen.ShowPlayerPage(5);
        // Without an argument GetPage() gives the shown page's player index, here 5, while
        // GetPage(2) takes a position.
        EXPECT_EQ(5, screen.GetPage());
        EXPECT_FALSE(screen.HasNews());

        screen.SetPlayerNews(0);
        screen.Rebuild();
        EXPECT_FALSE(screen.HasNews());
        capture.ExpectNone();
    }

    // A definition with fewer frames than other players: the players it has
    // room for get frames, the rest none, and the rebuild says so once.
    TEST_F(RelationshipsTest, ADefinitionShortOfFramesBuildsWhatItHoldsAndReportsOnce)
    {
        // A reference into the screen's own definition, so the removals below are what the next
        // Rebuild() works from.
        auto& frames = screen.GetPageDef().otherPlayerFrames;
        while (frames.Size() > 1)
        {
            frames.RemoveAt(frames.begin() + 1);
        }
        screen.Rebuild();
        ASSERT_EQ(3, screen.GetPageCount());
        for (int i = 0; i < screen.GetPageCount(); ++i)
        {
            EXPECT_EQ(1, screen.GetPage(i)->GetOtherFrameCount());
            // Three players take part, so each page has 2 others; with 1 frame in the definition,
            // 1 is missing on each of the 3 pages.
            EXPECT_EQ(1, screen.GetPage(i)->GetMissingFrameCount());
        }
        EXPECT_EQ((std::vector<std::u16string>{u"the definition holds a frame for every other player"}), capture.TakeTexts());
    }
}
