// The NPC screen's pirate page on the content set's definition: the HUD
// makes and routes the screen, the bounty rows follow the game's setup, the
// change-bounty button sends the definition's amount through the user
// actions, and the bounty card describes the row under the cursor.

#include "Engine/Window/ButtonPressSource.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/PlayerInfoCard.h"
#include "Game/Interaction/ButtonPressAmount.h"
#include "Game/Interaction/GameInterfaceHooks.h"
#include "Game/Interaction/InputUpdateState.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Network/EconomyCommands.h"
#include "Game/Network/GameCommands.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/Game.h"
#include "Game/Window/Screens/NPCScreen.h"
#include "Game/Window/Screens/OfferMissionWindowInterface.h"
#include "Game/Window/Screens/PirateCountdownWindow.h"
#include "Game/Window/Screens/PirateStrengthWindow.h"
#include "Support/HUDDriver.h"
#include "Support/InfoCardTexts.h"
#include "Support/KitSoundWorld.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        class PirateModifierInput final : public InputUpdateState
        {
        public:
            bool IsModifierKeyHeld() const override { return isHeld; }
            bool isHeld = false;
        };

        // Rows as "player:visible:button", the local row first.
        std::vector<std::string> BountyRows(PirateBountyWindow& bounty)
        {
            std::vector<std::string> rows;
            const auto describe = [](PirateChangeBountyWindow& row) {
                return std::to_string(row.GetPlayerIndex()) + (row.isVisible ? ":shown" : ":hidden") +
                       (row.GetButton().isVisible ? ":button" : "");
            };
            rows.push_back(describe(bounty.GetActivePlayerRow()));
            for (int i = 0; i < PirateBountyWindow::OTHER_ROW_COUNT; ++i)
            {
                rows.push_back(describe(bounty.GetRow(i)));
            }
            return rows;
        }

        class PirateScreenTest : public ::testing::Test
        {
        protected:
            PirateScreenTest()
            {
                game.Start(4);
                game.World().localPlayerIndex = 0;
                game.World().GetPlayerSystem()->SetPlayerSetup(game.World().playerSetup);
                game.World().GetPlayerSystem()->SetActivePlayerIndex(0);
                // The presses' commands stay pending on this machine, where the interface counts them at once.
                InstallGameCommands();
                g_Game.commandSystem.StartUp();
                g_Game.commandSystem.SetGalaxy(&game.World());
                g_UserActionSystem.SetHUD(&g_HUD);
                g_UserActionSystem.SetInputUpdateState(&input);
                capture.TakeAll();
            }
            ~PirateScreenTest() override
            {
                g_DetailedInfoCardWindow.Hide();
                g_UserActionSystem.SetInputUpdateState(nullptr);
                g_UserActionSystem.SetHUD(nullptr);
                g_Game.commandSystem.Reset();
                g_Game.commandSystem.SetGalaxy(nullptr);
                g_Game.commandSystem.ShutDown();
            }

            NPCScreen& Screen() { return *g_HUD.GetNPCScreen(); }
            PirateContentWindow& Page() { return Screen().GetPirateContentWindow(); }

            // The bounty commands pending, as "changer>player delta".
            static std::vector<std::string> SentBounties()
            {
                std::vector<std::string> sent;
                const CommandVector& pending = HUDDriver::PendingCommands();
                for (int i = 0; i < pending.Size(); ++i)
                {
                    if (const auto* bounty = dynamic_cast<const ChangePlayerBountyCommand*>(pending[i]))
                    {
                        sent.push_back(std::to_string(bounty->playerChangingBounty) + ">" +
                                       std::to_string(bounty->bountyPlayerIndex) + " " +
                                       std::to_string(int(bounty->delta)));
                    }
                }
                return sent;
            }

            KitSoundWorld sounds;
            ReportCapture capture;
            TestPlayerGame game;
            PirateModifierInput input;
            HUDDriver driver{1024, 768};
        };
    }

    TEST_F(PirateScreenTest, TheHUDMakesTheScreenRoutesItsTabsAndAnswersTheBountyStepFromItsDefinition)
    {
        ASSERT_NE(nullptr, g_HUD.GetNPCScreen());
        EXPECT_EQ(static_cast<HUDScreen*>(&Screen()), g_HUD.GetScreen(HUD::Screen::NPC));
        bool isRegistered = false;
        for (int i = 0; i < driver.Defs().GetFileCount(); ++i)
        {
            isRegistered = isRegistered || driver.Defs().GetFile(i).name == u"NPCScreen";
        }
        EXPECT_TRUE(isRegistered);

        g_HUD.ToggleNPCScreen(NPCScreen::PIRATE_TAB);
        EXPECT_TRUE(Screen().IsOpen());
        EXPECT_EQ(NPCScreen::PIRATE_TAB, Screen().GetPage());
        // Another tab switches without closing; the same tab again closes.
        g_HUD.ToggleNPCScreen(NPCScreen::MARKET_TAB);
        EXPECT_TRUE(Screen().IsOpen());
        EXPECT_EQ(NPCScreen::MARKET_TAB, Screen().GetPage());
        g_HUD.ToggleNPCScreen(NPCScreen::MARKET_TAB);
        EXPECT_FALSE(Screen().IsOpen());

        // The content set's step: 100, 1000 with Shift; the market's amounts come from the mounted market page.
        const ButtonPressAmount* bounty = g_HUD.GetButtonPressAmount(UserActionHUD::Amount::ChangeBounty);
        ASSERT_NE(nullptr, bounty);
        EXPECT_EQ(100.0f, bounty->GetAmount(false));
        EXPECT_EQ(1000.0f, bounty->GetAmount(true));
        EXPECT_EQ(&Screen().GetMarketContentWindow().GetPressAmounts().buyButtonPressAmount,
                  g_HUD.GetButtonPressAmount(UserActionHUD::Amount::Buy));
        capture.ExpectNone();
    }

    // The market page nested in the screen's definition: a press trades the
    // definition's amount ("smallAmount", "largeAmount" with Shift), never 0.
    TEST_F(PirateScreenTest, AMarketPagePressSendsTheDefinitionsAmount)
    {
        g_HUD.OpenNPCScreen(NPCScreen::MARKET_TAB);
        MarketContentWindow& market = Screen().GetMarketContentWindow();
        EXPECT_EQ(std::u16string(u"IDS_MARKETSCREEN_TITLE"), std::u16string(market.def.titleString.Get()));
        const auto press = [&](MarketResourceWindow::MarketButton& button, bool shift) {
            input.isHeld = shift;
            button.OnButtonPressed(&button, ButtonPressSource::CURSOR_BUTTON_0);
            input.isHeld = false;
        };
        press(market.metalWindow.buyButton, false);
        press(market.crystalWindow.buyButton, true);
        std::vector<std::string> sent;
        const CommandVector& pending = HUDDriver::PendingCommands();
        for (int i = 0; i < pending.Size(); ++i)
        {
            if (const auto* trade = dynamic_cast<const ChangeMarketCommand*>(pending[i]))
            {
                sent.push_back(std::to_string(trade->playerIndex) + " " + std::to_string(trade->action) + " " +
                               std::to_string(trade->resource) + " " + std::to_string(int(trade->value)));
            }
        }
        EXPECT_EQ((std::vector<std::string>{"0 3 " + std::to_string(Resource::Metal) + " 100",
                                            "0 3 " + std::to_string(Resource::Crystal) + " 1000"}),
                  sent);
        capture.ExpectNone();
    }

    TEST_F(PirateScreenTest, RowsFollowTheSeatedSlotsWithTheActivePlayerFirstAndNeverRunPastTheNine)
    {
        PirateBountyWindow& bounty = Page().GetBountyWindow();
        PlayerSetup setup;
        for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
        {
            setup.GetSlot(slot).status = slot < 4 ? (slot % 2 == 0 ? PlayerSetupSlotStatus::Human : PlayerSetupSlotStatus::AI)
                                                  : PlayerSetupSlotStatus::Closed;
        }
        bounty.AssignRows(2, setup);
        EXPECT_EQ((std::vector<std::string>{"2:shown", "0:shown:button", "1:shown:button", "3:shown:button",
                                            "-1:hidden:button", "-1:hidden:button", "-1:hidden:button",
                                            "-1:hidden:button", "-1:hidden:button", "-1:hidden:button"}),
                  BountyRows(bounty));
        capture.ExpectNone();

        // Ten seated players and nobody active: nine rows, the tenth reported once, no button anywhere else.
        for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
        {
            setup.GetSlot(slot).status = PlayerSetupSlotStatus::AI;
        }
        bounty.AssignRows(-1, setup);
        EXPECT_EQ((std::vector<std::string>{"-1:hidden", "0:shown:button", "1:shown:button", "2:shown:button",
                                            "3:shown:button", "4:shown:button", "5:shown:button", "6:shown:button",
                                            "7:shown:button", "8:shown:button"}),
                  BountyRows(bounty));
        EXPECT_EQ(1u, capture.TakeAll().size());

        // Opening the screen assigns them from the running game.
        g_HUD.OpenNPCScreen(NPCScreen::PIRATE_TAB);
        EXPECT_EQ(0, bounty.GetActivePlayerRow().GetPlayerIndex());
        EXPECT_EQ((std::vector<int>{1, 2, 3, -1}),
                  (std::vector<int>{bounty.GetRow(0).GetPlayerIndex(), bounty.GetRow(1).GetPlayerIndex(),
                                    bounty.GetRow(2).GetPlayerIndex(), bounty.GetRow(3).GetPlayerIndex()}));
        capture.ExpectNone();
    }

    TEST_F(PirateScreenTest, APressSendsTheDefinitionsAmountAndARightClickOrALostPlayerSendsNothing)
    {
        g_HUD.OpenNPCScreen(NPCScreen::PIRATE_TAB);
        PirateChangeBountyWindow::ChangeBountyButton& button = Page().GetBountyWindow().GetRow(0).GetButton();
        ASSERT_TRUE(button.IsWindowEnabled(&button));
        EXPECT_EQ(std::u16string(u"+100"), button.GetText());
        driver.SetShift(true);
        EXPECT_EQ(std::u16string(u"+1000"), button.GetText());
        driver.SetShift(false);

        button.OnButtonPressed(&button, 1);
        button.OnButtonPressed(&button, 2);
        input.isHeld = true;
        button.OnButtonPressed(&button, 0);
        input.isHeld = false;
        EXPECT_EQ((std::vector<std::string>{"0>1 100", "0>1 1000"}), SentBounties());

        // A definition's amount of 0 or less sends nothing.
        ButtonPressAmount& amounts =
            Page().def.bountyWindowDef.changeBountyWindowDef.changeBountyButtonPressAmount;
        const float small = amounts.m_SmallAmount;
        amounts.m_SmallAmount = 0.0f;
        button.OnButtonPressed(&button, 1);
        amounts.m_SmallAmount = small;
        EXPECT_EQ(2u, SentBounties().size());

        // Nobody may raise a bounty on a player who lost; with locked teams nor on a mutual peace-treaty partner.
        game.Player(1).SetLost(0);
        EXPECT_FALSE(button.IsWindowEnabled(&button));
        PirateChangeBountyWindow::ChangeBountyButton& toTwo = Page().GetBountyWindow().GetRow(1).GetButton();
        ASSERT_EQ(2, Page().GetBountyWindow().GetRow(1).GetPlayerIndex());
        game.World().GetGalaxySetup().gameOptions.areTeamsLocked = true;
        EXPECT_TRUE(toTwo.IsWindowEnabled(&toTwo));
        game.Player(0).ChangeAlliance(2, AllianceType::PeaceTreaty, true);
        game.Player(2).ChangeAlliance(0, AllianceType::PeaceTreaty, true);
        EXPECT_FALSE(toTwo.IsWindowEnabled(&toTwo));
        // The pact's debug lines.
        capture.TakeAll();
    }

    // The part offering the pirates a quest: made for the given pirate player,
    // replaced by the next simulation's, shown in place of the pirate panels
    // while its composer is open, and shut by the tab or the screen's close.
    TEST_F(PirateScreenTest, TheMissionOfferPartIsReplacedPerSimulationAndItsComposerShutsWithTheTabOrTheScreen)
    {
        PirateContentWindow& page = Page();
        EXPECT_EQ(nullptr, page.GetOfferMissionPart());
        EXPECT_FALSE(page.IsComposerOpen());

        page.CreateOfferMissionPart(2);
        OfferMissionWindowInterface* first = page.GetOfferMissionPart();
        ASSERT_NE(nullptr, first);
        EXPECT_TRUE(first->IsPirateQuest());
        EXPECT_EQ(2, first->GetReceiverIndex());
        EXPECT_EQ(static_cast<MissionInfoCard*>(&page.GetInfoCard()), first->GetCard());
        EXPECT_EQ(&page, first->GetOfferWindow().parent);
        EXPECT_EQ(&page, first->GetComposer().parent);

        // The next simulation's part replaces it; the old windows are off the page.
        page.CreateOfferMissionPart(3);
        OfferMissionWindowInterface* part = page.GetOfferMissionPart();
        ASSERT_NE(nullptr, part);
        EXPECT_EQ(3, part->GetReceiverIndex());
        EXPECT_EQ(&page, part->GetComposer().parent);

        g_HUD.OpenNPCScreen(NPCScreen::PIRATE_TAB);
        driver.Frame();
        EXPECT_TRUE(page.GetStrengthWindow().isVisible);
        EXPECT_TRUE(part->GetOfferWindow().isVisible);
        EXPECT_FALSE(part->GetComposer().isVisible);

        // The open composer hides the pirate panels; its first validation finds
        // no mission this bare game allows and shuts it, and the panels come back.
        part->isComposerOpen = true;
        EXPECT_FALSE(page.ArePiratePanelsShown());
        driver.Frame();
        for (Window* panel : {static_cast<Window*>(&page.GetStrengthWindow()), static_cast<Window*>(&page.GetTargetWindow()),
                              static_cast<Window*>(&page.GetBountyWindow()), static_cast<Window*>(&page.GetCountdownWindow())})
        {
            EXPECT_FALSE(panel->isVisible) << Narrow(panel->name);
        }
        EXPECT_FALSE(page.IsComposerOpen());
        driver.Frame();
        EXPECT_TRUE(page.GetStrengthWindow().isVisible);
        EXPECT_FALSE(part->GetComposer().isVisible);
        EXPECT_TRUE(part->GetOfferWindow().isVisible);

        // Selecting the pirate tab (from the market tab) shows the pirate panels again.
        Screen().SelectTab(NPCScreen::MARKET_TAB);
        Screen().SelectTab(NPCScreen::PIRATE_TAB);
        EXPECT_FALSE(page.IsComposerOpen());
        part->isComposerOpen = true;
        g_HUD.ToggleNPCScreen(NPCScreen::PIRATE_TAB);
        EXPECT_FALSE(Screen().IsOpen());
        EXPECT_FALSE(page.IsComposerOpen());

        page.DeleteOfferMissionPart();
        EXPECT_EQ(nullptr, page.GetOfferMissionPart());
        page.DeleteOfferMissionPart();
        capture.ExpectNone();
    }

    // The program's start of a simulation builds the part for that
    // simulation's pirate player, and takes it away when there is none.
    TEST_F(PirateScreenTest, TheSimulationsStartOffersThePiratePlayersQuestsOnThePage)
    {
        GameInterfaceHooks hooks;
        game.Player(3).SetPirateRaider(true);
        hooks.RefreshForNewSimulation();
        ASSERT_NE(nullptr, Page().GetOfferMissionPart());
        EXPECT_EQ(3, Page().GetOfferMissionPart()->GetReceiverIndex());
        EXPECT_TRUE(Page().GetOfferMissionPart()->IsPirateQuest());

        game.Player(3).SetPirateRaider(false);
        hooks.RefreshForNewSimulation();
        EXPECT_EQ(nullptr, Page().GetOfferMissionPart());
        capture.ExpectNone();
    }

    TEST_F(PirateScreenTest, TheBountyCardShowsTheOwnRowsDescriptionOrTheGeneralLinesWithPendingRaises)
    {
        InfoCardDef def;
        ReadContentSetInfoCardDef(def);
        // The card's rows, one per line.
        const auto card = [&](int playerIndex) {
            std::u16string rows;
            for (const CardRow& row : BuildCard(def, [&](InfoCard& c) {
                                          PlayerInfoCard::Fill({c, 1.0f, PlayerInfoCard::MODE_BOUNTY, playerIndex, -1});
                                      }).rows)
            {
                rows += row.Joined() + u"\n";
            }
            return rows;
        };
        const auto narrow = [](const std::u16string& text) { return std::string(text.begin(), text.end()); };
        game.Player(1).SetName(u"RaceB Raider");
        // The local row: the name and the one description, no amount and no press line.
        const std::u16string own = card(0);
        EXPECT_NE(std::u16string::npos, own.find(u"put on you")) << narrow(own);
        EXPECT_EQ(std::u16string::npos, own.find(u"Your bounty"));
        EXPECT_EQ(std::u16string::npos, own.find(u"Each press"));

        // A raise ordered but not yet executed counts in the personal amount (it is bought with credits).
        game.Player(0).AddResourceAmount(Resource::Credits, 1000.0f, ResourceChangeContext::Invalid);
        g_HUD.OpenNPCScreen(NPCScreen::PIRATE_TAB);
        PirateChangeBountyWindow::ChangeBountyButton& button = Page().GetBountyWindow().GetRow(0).GetButton();
        button.OnButtonPressed(&button, 1);
        const std::u16string other = card(1);
        EXPECT_NE(std::u16string::npos, other.find(u"RaceB Raider")) << narrow(other);
        EXPECT_NE(std::u16string::npos, other.find(u"Your bounty: |100")) << narrow(other);
        EXPECT_NE(std::u16string::npos, other.find(u"Each press adds")) << narrow(other);

        // Nobody: the general lines, no name and no personal amount; Shift shows the large press.
        driver.SetShift(true);
        const std::u16string general = card(-1);
        EXPECT_EQ(std::u16string::npos, general.find(u"Bounty on"));
        EXPECT_EQ(std::u16string::npos, general.find(u"Your bounty"));
        EXPECT_NE(std::u16string::npos, general.find(u"put on this player")) << narrow(general);
        EXPECT_NE(std::u16string::npos, general.find(u"1000")) << narrow(general);
        driver.SetShift(false);

        // Another mode is reported and fills nothing.
        capture.TakeAll();
        EXPECT_TRUE(BuildCard(def, [&](InfoCard& c) { PlayerInfoCard::Fill({c, 1.0f, 3, 1, -1}); }).rows.empty());
        // Once in each of the card's two passes.
        capture.Expect({u"false", u"false"});
    }

    TEST_F(PirateScreenTest, WithoutPiratesThePageShowsTheDeadLevelAFullBarAndNoTime)
    {
        ASSERT_EQ(nullptr, game.World().GetPirateRaidSystem());
        PirateContentWindow& page = Page();
        EXPECT_EQ(&page.def.strengthWindowDef.levelDefWhenDead,
                  &PirateStrengthWindow::GetShownLevel(page.def.strengthWindowDef, nullptr));
        EXPECT_EQ(1.0f, PirateCountdownWindow::GetFraction());

        g_HUD.OpenNPCScreen(NPCScreen::PIRATE_TAB);
        driver.Frame();
        std::vector<std::u16string> texts;
        for (const PaintedText& text : HUDDriver::Texts())
        {
            texts.push_back(text.text);
        }
        const auto has = [&](const std::u16string& wanted) {
            return std::find(texts.begin(), texts.end(), wanted) != texts.end();
        };
        EXPECT_TRUE(has(u"No pirates"));
        EXPECT_TRUE(has(u"00:00"));
        // No target: no wanted text.
        EXPECT_FALSE(has(u"Wanted"));
        // Every seated player has a row: names and their bounty of 0.
        EXPECT_TRUE(has(game.Player(3).GetName().Get()));
        const PirateCountdownWindow& countdown = page.GetCountdownWindow();
        const Rectangle bar(countdown.area.left + 10, countdown.area.top + 60, countdown.area.left + 270,
                            countdown.area.top + 76);
        bool fullBar = false;
        for (int i = 0; i < g_WindowPainter.GetRectangleCount(); ++i)
        {
            const RectangleInfo* rectangle = g_WindowPainter.GetRectangleInfo(i);
            fullBar = fullBar || (rectangle != nullptr && rectangle->area == bar);
        }
        EXPECT_TRUE(fullBar);
        capture.ExpectNone();
    }
}
