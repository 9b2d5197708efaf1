// The player screen's pages: which panels a page shows for whom, and the
// happiness panel's bar, read from the content set's definition.

#include "Engine/Math/Rectangle.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/HUD/HUDServices.h"
#include "Game/Network/EconomyCommands.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/Screens/PlayerHappinessWindow.h"
#include "Game/Window/Screens/PlayerScreen.h"
#include "Support/HUDDriver.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"

#include "ScreensDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    // The indicator's right end stands for twice maxRelationship, so the offset is relationship /
    // (2 * maxRelationship) of the travel, truncated and held between 0 and the travel. With a
    // travel of 100, 5.55 of 10 gives 27.75 and so 27, 10 of 10 is the middle at 50, and 30 of 10
    // would be 150 but stops at 100. A range of zero or less gives 0 instead of a division. The
    // last two rows overflow the float quotient to plus and minus infinity, which must still land
    // on an end of the bar.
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
            // The last argument is the travel in pixels, which is the bar's width less the
            // indicator's, not the width of the bar itself.
            EXPECT_EQ(c.expected, PlayerHappinessWindow::GetIndicatorOffset(c.relationship, c.maxRelationship, 100))
                << c.relationship << " of " << c.maxRelationship;
        }
        // A bar no wider than its indicator has nowhere to move it.
        EXPECT_EQ(0, PlayerHappinessWindow::GetIndicatorOffset(10.0f, 10.0f, 0));
        // A negative travel means the indicator is wider than the bar. The result must stay 0,
        // because -8 as an upper limit would push the indicator out to the left.
        EXPECT_EQ(0, PlayerHappinessWindow::GetIndicatorOffset(10.0f, 10.0f, -8));
    }

    namespace
    {
        // Records the gifts the page sends.
        class GiftRecorder final : public HUDServices
        {
        public:
            // Turns each command into text at once, so a test can compare a whole sequence of
            // gifts and nothing refers to the command after the call. A gift reads giver>receiver,
            // resource index and amount, for example "0>2 r1 1000.000000"; std::to_string prints
            // the amount with six decimals.
            void SendCommand(Command& command) override
            {
                // The pointer form of dynamic_cast yields null for any other command type. Such a
                // command is recorded as "other", so an unexpected one breaks the comparison
                // instead of passing unnoticed.
                const auto* trade = dynamic_cast<const TradeResourceCommand*>(&command);
                sent.push_back(trade == nullptr ? "other"
                                                : std::to_string(trade->traderPlayerIndex) + ">" +
                                                      std::to_string(trade->tradeePlayerIndex) + " r" +
                                                      std::to_string(trade->resource) + " " + std::to_string(trade->delta));
            }
            IgnoreSystem& GetIgnoreSystem() override { return ignoreSystem; }
            OrvixClient* GetLobbyClient() override { return nullptr; }
            // These fixed answers describe a live game: no playback, no debug switch on, one
            // simulation step a frame.
            bool IsPlayingBackRecording() const override { return false; }
            bool IsDebugSwitchOn(DebugSwitch) const override { return false; }
            bool IsQuickNPCWindowShown() const override { return false; }
            void SetQuickNPCWindowShown(bool) override {}
            LocalGameEventSystem* GetGameEventSystem() override { return nullptr; }
            void QuitGame() override {}
            bool IsPlaybackAllVisible() const override { return false; }
            void SetPlaybackAllVisible(bool) override {}
            int GetRecordEndTick() const override { return 0; }
            int GetSimulationStepsPerFrame() const override { return 1; }
            void ChangeGameSpeed(bool) override {}

            // In order of sending. A test clears it between stages so that each comparison covers
            // only its own presses.
            std::vector<std::string> sent;
            IgnoreSystem ignoreSystem;
        };

        class PlayerPageTest : public ::testing::Test
        {
        protected:
            // Builds a three-player game seen from player 0 and the screen on top of it. The
            // research subject goes in before the game starts, and the local player, registration
            // and services are all in place before Rebuild creates the pages. A test therefore
            // begins with finished pages and an empty report list.
            PlayerPageTest()
            {
                ResearchSubjectDef& gifts = game.AddSubject(u"Gifts", ResearchField::Diplomacy, 1);
                // The gift buttons depend on this modifier: they stay disabled until the local
                // player has completed the subject that carries it.
                gifts.researchSubjectDef.boolModifierTables.AddNew().modifierType =
                    ResearchBoolModifierType::AllowResourceDemandAndGifts;
                game.Start(3);
                game.World().localPlayerIndex = 0;
                game.World().GetPlayerSystem()->SetPlayerSetup(game.World().playerSetup);
                game.World().GetPlayerSystem()->SetActivePlayerIndex(0);
                folder.registry.Register(&screen, &screen, u"PlayerScreen");
                screen.SetServices(&services, nullptr);
                screen.Rebuild();
                // Drops whatever the setup reported, so that ExpectNone in a test judges only what
                // the test itself did.
                capture.TakeAll();
            }
            // The pages go while the game, the services and the registry they were built on still
            // exist. The final TakeAll empties the capture before it is destroyed in its turn.
            ~PlayerPageTest() override
            {
                screen.ClearTabs();
                folder.registry.Unregister(&screen);
                capture.TakeAll();
            }

            // Members are built in this order and destroyed in reverse. The capture comes first so
            // it outlives everything that may report, and the screen comes last because it holds
            // pointers to the services and is registered with the folder's registry.
            ReportCapture capture;
            TestPlayerGame game;
            ScreensDataFolder folder{"PlayerScreen.window"};
            GiftRecorder services;
            PlayerScreen screen;
        };
    }

    TEST_F(PlayerPageTest, TheLocalPageShowsNoOtherPlayerPanelsAndAnOpenPanelHidesTheNormalContent)
    {
        // An assertion that stops the test, since the pages are dereferenced right after it.
        ASSERT_EQ(3, screen.GetPageCount());
        PlayerTabContentWindow& own = *screen.GetPage(0);
        PlayerTabContentWindow& other = *screen.GetPage(1);
        ASSERT_EQ(0, own.GetPlayerIndex());

        // Whatever the flags, the local page never shows the other-player panels.
        for (bool composer : {false, true})
        {
            for (bool pact : {false, true})
            {
                // The flags are set directly, without opening a panel, so all four combinations
                // can be reached. Window visibility changes only in UpdateVisibility, which must
                // run before isVisible is read.
                own.isComposerOpen = composer;
                own.isPactPanelOpen = pact;
                other.isComposerOpen = composer;
                other.isPactPanelOpen = pact;
                const bool normal = !composer && !pact;
                EXPECT_EQ(normal, own.UpdateVisibility(0)) << composer << pact;
                EXPECT_EQ(normal, other.UpdateVisibility(0)) << composer << pact;
                EXPECT_FALSE(own.AreOtherPlayerPanelsVisible());
                // The trade panel stays hidden here even when the normal content shows, whereas
                // the happiness panel below follows the normal content on both pages.
                EXPECT_FALSE(own.GetTradeResourcesWindow().isVisible);
                EXPECT_EQ(normal, other.GetTradeResourcesWindow().isVisible);
                EXPECT_EQ(normal, other.AreOtherPlayerPanelsVisible()) << composer << pact;
                EXPECT_EQ(normal, own.GetHappinessWindow().isVisible);
                EXPECT_EQ(normal, other.GetHappinessWindow().isVisible);
                // The panel's refresh waits for the step after it opened.
                EXPECT_EQ(pact, other.wasPactPanelOpen);
            }
        }

        // Activation hands the page back its normal content.
        other.OnTabActivated();
        // The last pass of the loop left both flags set, so a true result shows that the
        // activation cleared them both.
        EXPECT_TRUE(other.UpdateVisibility(0));
        capture.ExpectNone();
    }

    TEST_F(PlayerPageTest, TheContentSetPlacesTheHappinessBarAndItsIndicatorRunsEndToEnd)
    {
        PlayerTabContentWindow& other = *screen.GetPage(1);
        // The panel's place comes from the page's area, so the area has to be set before any
        // rectangle is read.
        other.SetArea(Rectangle(100, 50, 940, 750));
        const PlayerHappinessWindow& happiness = other.GetHappinessWindow();
        EXPECT_EQ(Rectangle(340, 130, 740, 190), happiness.area);
        // The bar runs from x 350 to 730 and the indicator is 8 wide.
        EXPECT_EQ(Rectangle(350, 164, 358, 180), happiness.GetIndicatorArea(-3.0f, 10.0f));
        // The bar is 380 wide and the indicator 8, which leaves a travel of 372. A relationship of
        // 20 in a range of 10 is the full travel, and 350 + 372 = 722.
        EXPECT_EQ(Rectangle(722, 164, 730, 180), happiness.GetIndicatorArea(20.0f, 10.0f));
        EXPECT_EQ(Rectangle(722, 164, 730, 180), happiness.GetIndicatorArea(30.0f, 10.0f));
        EXPECT_EQ(Rectangle(350, 164, 358, 180), happiness.GetIndicatorArea(20.0f, 0.0f));

        // Painting every page, one of a lost player among them, reads the real players and reports nothing.
        game.Player(2).SetLost(0);
        for (int i = 0; i < screen.GetPageCount(); ++i)
        {
            // Each page gets an area of its own first, as only page 1 has one so far.
            screen.GetPage(i)->SetArea(Rectangle(100, 50, 940, 750));
            screen.GetPage(i)->PaintTree(Point(0, 0));
        }
        capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    // Follows a gift from the button's enabled state through its caption to the command. The
    // buttons' handlers are called directly with the button as argument, so no mouse position or
    // layout is involved.
    TEST_F(PlayerPageTest, GiftsGoOutAsCommandsOfTheShownAmountWithShiftGivingTheLargeOne)
    {
        PlayerTabContentWindow& other = *screen.GetPage(2);
        PlayerTradeResourcesWindow& gifts = other.GetTradeResourcesWindow();
        // Without the research no button may give.
        EXPECT_FALSE(gifts.creditsButton.IsWindowEnabled(&gifts.creditsButton));
        // Only player 0, the giver, completes the research; the receivers need none.
        game.Subject(0, u"Gifts").StartUpgrade(true);
        game.Subject(0, u"Gifts").CompleteLevel();
        // The level's message names a subject this table lacks (told once per run).
        capture.TakeAll();
        ASSERT_TRUE(gifts.metalButton.IsWindowEnabled(&gifts.metalButton));

        // The content set's amounts: 100, and 1000 with Shift; the captions follow.
        EXPECT_EQ(std::u16string(u"Give 100 credits"), gifts.creditsButton.GetText());
        Kvar::Test::HUDDriver driver(1024, 768);
        driver.SetShift(true);
        // The caption is made when it is asked for, so it follows the Shift state of that moment
        // without a repaint.
        EXPECT_EQ(std::u16string(u"Give 1000 metal"), gifts.metalButton.GetText());
        gifts.metalButton.OnButtonPressed(&gifts.metalButton, 0);
        driver.SetShift(false);
        gifts.creditsButton.OnButtonPressed(&gifts.creditsButton, 0);
        EXPECT_EQ((std::vector<std::string>{"0>2 r1 1000.000000", "0>2 r0 100.000000"}), services.sent);

        // A fraction shows truncated and is sent whole; an amount of 0 or less sends nothing.
        services.sent.clear();
        // The page hands out its amounts as const. Changing them in place lets the caption and the
        // press be checked against the same new value.
        ButtonPressAmount& amounts = const_cast<ButtonPressAmount&>(gifts.crystalButton.GetAmounts());
        amounts.m_SmallAmount = 99.9f;
        EXPECT_EQ(std::u16string(u"Give 99 crystal"), gifts.crystalButton.GetText());
        gifts.crystalButton.OnButtonPressed(&gifts.crystalButton, 0);
        amounts.m_SmallAmount = 0.0f;
        gifts.crystalButton.OnButtonPressed(&gifts.crystalButton, 0);
        amounts.m_SmallAmount = -5.0f;
        gifts.crystalButton.OnButtonPressed(&gifts.crystalButton, 0);
        // One entry for three presses: 0 and -5 sent nothing. The nearest float to 99.9 prints as
        // 99.900002 with six decimals.
        EXPECT_EQ((std::vector<std::string>{"0>2 r2 99.900002"}), services.sent);

        // A lost player can be given nothing; with locked teams only a mutual peace-treaty partner can.
        game.Player(2).SetLost(0);
        EXPECT_FALSE(gifts.creditsButton.IsWindowEnabled(&gifts.creditsButton));
        PlayerTradeResourcesWindow& toOne = screen.GetPage(1)->GetTradeResourcesWindow();
        EXPECT_TRUE(toOne.creditsButton.IsWindowEnabled(&toOne.creditsButton));
        // Player 1 is not lost and could receive gifts a line ago, so the lock alone disables the
        // button here.
        game.World().GetGalaxySetup().gameOptions.areTeamsLocked = true;
        EXPECT_FALSE(toOne.creditsButton.IsWindowEnabled(&toOne.creditsButton));
        game.Player(0).ChangeAlliance(1, AllianceType::PeaceTreaty, true);
        EXPECT_FALSE(toOne.creditsButton.IsWindowEnabled(&toOne.creditsButton)) << "offered, not mutual";
        game.Player(1).ChangeAlliance(0, AllianceType::PeaceTreaty, true);
        EXPECT_TRUE(toOne.creditsButton.IsWindowEnabled(&toOne.creditsButton));
        // The test has no coin sound; the sound system says so once a run. The pact is logged.
        std::vector<std::u16string> texts = capture.TakeTexts();
        // Removes every such text and does nothing when there is none, so the check holds whether
        // or not an earlier test already used up the once-a-run message.
        std::erase(texts, u"Sound not found: EFFECT_COINDROP");
        // The rest must match exactly and in order: the first one-sided change is logged as an
        // offer, the answering one as an acceptance.
        EXPECT_EQ(texts, (std::vector<std::u16string>{u"DIPLOMACY: Player 0 Offer PeaceTreaty w/r to Player 1 at 0.000000\n",
                                                      u"DIPLOMACY: Player 1 Accept PeaceTreaty w/r to Player 0 at 0.000000\n"}));
    }
}
