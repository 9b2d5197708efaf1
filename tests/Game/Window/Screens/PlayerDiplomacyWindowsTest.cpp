// The alliance, war and pact windows of the player pages, read from the
// content set's definition, over real players: every press goes through the
// real command system (local loop, the host's queue, the tick that runs it)
// and the real alliance rules decide what it changes.

#include "Game/Entity/EntityDefName.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Network/EconomyAndDiplomacyCommands.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/Screens/PlayerScreen.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedCommandFactory.h"
#include "Support/TestPlayerGame.h"

#include "ScreensDataFolder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The page's commands go to a real command system on the test's galaxy.
        class CommandSystemServices final : public HUDServices
        {
        public:
            void SendCommand(Command& command) override { system.SendCommand(command); }
            IgnoreSystem& GetIgnoreSystem() override { return ignoreSystem; }
            OrvixClient* GetLobbyClient() override { return nullptr; }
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

            CommandSystem system;
            IgnoreSystem ignoreSystem;
        };

        // One research subject per pact; the local player researches the
        // first seven, the others none until a test says so.
        constexpr AllianceType::Enum LOCAL_PACTS[] = {
            AllianceType::ResearchPact, AllianceType::AntimatterPact, AllianceType::ArmorPact,
            AllianceType::BeamWeaponPact, AllianceType::CulturePact, AllianceType::MetalCrystalPact,
            AllianceType::ThrusterPact};

        std::u16string PactSubject(AllianceType::Enum type) { return std::u16string(u"Pact") + AllianceType::ToName(type); }

        // "<action> <requester>><requestee> <type> <offering>" of a queued alliance command.
        std::string Describe(const Command& command)
        {
            const auto* alliance = dynamic_cast<const RequestAllianceChangeCommand*>(&command);
            if (alliance == nullptr)
            {
                return "other";
            }
            return std::to_string(alliance->action) + " " + std::to_string(alliance->requesterPlayerIndex) + ">" +
                   std::to_string(alliance->requesteePlayerIndex) + " " + std::to_string(alliance->allianceType) + " " +
                   (alliance->isOffering ? "offer" : "not") + " from " + std::to_string(command.GetSenderPlayerIndex());
        }

        class PlayerDiplomacyTest : public ::testing::Test
        {
        protected:
            PlayerDiplomacyTest()
            {
                // The subject of the efficiency pact comes first, so that list order shows in the rows.
                for (AllianceType::Enum type : {AllianceType::EfficiencyPact, LOCAL_PACTS[0], LOCAL_PACTS[1],
                                                LOCAL_PACTS[2], LOCAL_PACTS[3], LOCAL_PACTS[4], LOCAL_PACTS[5],
                                                LOCAL_PACTS[6]})
                {
                    const std::u16string name = PactSubject(type);
                    ResearchSubjectDef& subject = game.AddSubject(name.c_str(), ResearchField::Diplomacy, 1);
                    ResearchBoolModifierTable& unlock = subject.researchSubjectDef.boolModifierTables.AddNew();
                    unlock.modifierType = ResearchBoolModifierType::UnlockPact;
                    unlock.allianceType = type;
                    const std::u16string bonus = name + u"Bonus";
                    unlock.pactUnlockEntityDefName = EntityDefName(bonus.c_str());
                    game.AddSubject(bonus.c_str(), ResearchField::PactBonus, 1);
                }
                game.Start(3);
                game.World().localPlayerIndex = 0;
                game.World().GetPlayerSystem()->SetPlayerSetup(game.World().playerSetup);
                game.World().GetPlayerSystem()->SetActivePlayerIndex(0);
                for (AllianceType::Enum type : LOCAL_PACTS)
                {
                    Research(0, type);
                }
                services.system.SetGalaxy(&game.World());
                capture.TakeAll();
                // The content set's definition reads whole.
                folder.registry.Register(&screen, &screen, u"PlayerScreen");
                capture.ExpectNone();
                screen.SetServices(&services, nullptr);
                screen.Rebuild();
                capture.TakeAll();
            }
            ~PlayerDiplomacyTest() override
            {
                screen.ClearTabs();
                folder.registry.Unregister(&screen);
                services.system.Reset();
                capture.TakeAll();
            }

            // The alliance changes' debug lines and the active player's are expected; nothing else.
            void ExpectOnlyDiplomacyLines()
            {
                std::vector<std::u16string> texts = capture.TakeTexts();
                std::erase_if(texts, [](const std::u16string& text) {
                    return text.starts_with(u"DIPLOMACY: ") || text.starts_with(u"SetActivePlayerIndex:");
                });
                EXPECT_EQ(std::vector<std::u16string>{}, texts);
            }

            void Research(int playerIndex, AllianceType::Enum type)
            {
                const std::u16string name = PactSubject(type);
                game.Subject(playerIndex, name.c_str()).StartUpgrade(true);
                game.Subject(playerIndex, name.c_str()).CompleteLevel();
            }

            // The queued commands, described, then the tick that runs them.
            std::vector<std::string> Queued() const
            {
                std::vector<std::string> described;
                for (const Command* command : services.system.GetPendingCommands())
                {
                    described.push_back(Describe(*command));
                }
                return described;
            }
            void RunTick()
            {
                services.system.SchedulePendingCommands();
                ++m_Tick;
                SetGameTimeQuietly(m_Tick, 0.5 * m_Tick);
                services.system.ExecuteSimulationCommands();
            }
            static void Press(ScreenButton& button) { button.OnButtonPressed(&button, 0); }
            static bool IsEnabled(ScreenButton& button) { return button.IsWindowEnabled(&button); }
            PlayerTabContentWindow& Page(int playerIndex)
            {
                for (int i = 0; i < screen.GetPageCount(); ++i)
                {
                    if (screen.GetPage(i)->GetPlayerIndex() == playerIndex)
                    {
                        return *screen.GetPage(i);
                    }
                }
                ADD_FAILURE() << "no page of player " << playerIndex;
                return *screen.GetPage(0);
            }
            std::vector<int> RowTypes(PlayerTabContentWindow& page, int first)
            {
                std::vector<int> types;
                for (int i = first; i < first + PlayerScreenManagePacts::PACTS_PER_ROW; ++i)
                {
                    PlayerPactAllianceWindow& window = page.GetPactPanel().GetPactWindow(i);
                    EXPECT_EQ(window.GetAllianceType() != -1, window.isVisible) << i;
                    types.push_back(window.GetAllianceType());
                }
                return types;
            }

            ReportCapture capture;
            // The diplomacy commands in the factory while the test runs.
            ScopedCommandFactory commands{InstallEconomyAndDiplomacyCommands};
            TestPlayerGame game;
            ScreensDataFolder folder{"PlayerScreen.window"};
            CommandSystemServices services;
            PlayerScreen screen;

        private:
            int m_Tick = 0;
        };

        constexpr int CEASE_FIRE = 0;
        constexpr int PEACE_TREATY = 1;
    }

    // Offer, withdraw, answer and break, each one command of the local player
    // that the alliance rules carry out at its tick; the status and caption
    // follow the pending request at once.
    TEST_F(PlayerDiplomacyTest, AllianceButtonsOfferWithdrawAndAnswerThroughCommandsAndFollowTheStatus)
    {
        PlayerTabContentWindow& page = Page(1);
        ASSERT_TRUE(page.UpdateVisibility(0));
        PlayerAllianceWindow& ceaseFire = page.GetAllianceWindow(CEASE_FIRE);
        PlayerAllianceWindow::ChangeAllianceButton& button = ceaseFire.button;
        EXPECT_TRUE(ceaseFire.isVisible);
        EXPECT_EQ(AllianceType::CeaseFire, button.GetAllianceType());
        EXPECT_EQ(std::u16string(u"Offer Cease fire"), button.GetText());
        ASSERT_TRUE(IsEnabled(button));
        // A peace treaty needs a cease fire first.
        EXPECT_FALSE(IsEnabled(page.GetAllianceWindow(PEACE_TREATY).button));

        Press(button);
        EXPECT_EQ((std::vector<std::string>{"0 0>1 3 offer from 0"}), Queued());
        // The pending request shows before it runs.
        EXPECT_EQ(AllianceOfferStatus::AllianceOfferedByActiveOnly, PlayerAllianceWindow::GetOfferStatus(1, AllianceType::CeaseFire));
        EXPECT_EQ(std::u16string(u"Withdraw Cease fire"), button.GetText());
        RunTick();
        EXPECT_TRUE(game.Player(0).HasAllianceFlag(1, AllianceType::CeaseFire));
        EXPECT_EQ(AllianceOfferStatus::AllianceOfferedByActiveOnly, PlayerAllianceWindow::GetOfferStatus(1, AllianceType::CeaseFire));

        // A second press withdraws the offer.
        Press(button);
        EXPECT_EQ((std::vector<std::string>{"0 0>1 3 not from 0"}), Queued());
        RunTick();
        EXPECT_FALSE(game.Player(0).HasAllianceFlag(1, AllianceType::CeaseFire));
        EXPECT_EQ(std::u16string(u"Offer Cease fire"), button.GetText());

        // The other player's offer is answered by the same button.
        game.Player(1).ChangeAlliance(0, AllianceType::CeaseFire, true);
        EXPECT_EQ(std::u16string(u"Accept Cease fire"), button.GetText());
        EXPECT_FALSE(button.IsOffering());
        Press(button);
        EXPECT_EQ((std::vector<std::string>{"0 0>1 3 not from 0"}), Queued());
        RunTick();
        EXPECT_EQ(AllianceOfferStatus::MutualAlliance, PlayerAllianceWindow::GetOfferStatus(1, AllianceType::CeaseFire));
        EXPECT_EQ(std::u16string(u"Leave Cease fire"), button.GetText());
        // A cease fire both hold ends only by war; a peace treaty may now be offered.
        EXPECT_FALSE(IsEnabled(button));
        EXPECT_TRUE(IsEnabled(page.GetAllianceWindow(PEACE_TREATY).button));
        // Another page's statuses stay apart.
        EXPECT_EQ(AllianceOfferStatus::NoAlliance, PlayerAllianceWindow::GetOfferStatus(2, AllianceType::CeaseFire));

        // Locked teams change no alliance.
        game.World().GetGalaxySetup().gameOptions.areTeamsLocked = true;
        EXPECT_FALSE(IsEnabled(page.GetAllianceWindow(PEACE_TREATY).button));
        ExpectOnlyDiplomacyLines();
    }

    // War only while at peace and never with locked teams: action 1 with no
    // type; a broken peace treaty's grace period counts down beside it.
    TEST_F(PlayerDiplomacyTest, WarIsDeclaredOnlyAtPeaceAndShowsTheBrokenTreatysGracePeriod)
    {
        game.World().constants.timeForPeaceTreatyCooldown = 3725.0f;
        PlayerTabContentWindow& page = Page(1);
        PlayerGoToWarWindow& war = page.GetGoToWarWindow();
        char16_t time[16];
        EXPECT_FALSE(IsEnabled(war.button));
        EXPECT_EQ(std::u16string(u"Declare war"), war.button.GetText());

        for (AllianceType::Enum type : {AllianceType::CeaseFire, AllianceType::PeaceTreaty})
        {
            game.Player(0).ChangeAlliance(1, type, true);
            game.Player(1).ChangeAlliance(0, type, true);
        }
        EXPECT_TRUE(IsEnabled(war.button));
        EXPECT_FALSE(war.GetCooldownText(time));
        game.World().GetGalaxySetup().gameOptions.areTeamsLocked = true;
        EXPECT_FALSE(IsEnabled(war.button));
        game.World().GetGalaxySetup().gameOptions.areTeamsLocked = false;

        Press(war.button);
        EXPECT_EQ((std::vector<std::string>{"1 0>1 -1 not from 0"}), Queued());
        RunTick();
        EXPECT_FALSE(game.Player(0).IsAtPeaceWith(1));
        EXPECT_FALSE(IsEnabled(war.button));
        // Broken at 0.5 s; a second later 3724 s are left, shown without the hour.
        SetGameTimeQuietly(2, 1.5);
        ASSERT_TRUE(war.GetCooldownText(time));
        EXPECT_EQ(std::u16string(u"02:04"), time);

        // A press while not at peace still goes out; the command refuses it.
        Press(war.button);
        RunTick();
        EXPECT_FALSE(game.Player(0).IsAtPeaceWith(1));
        ExpectOnlyDiplomacyLines();
    }

    TEST_F(PlayerDiplomacyTest, WithoutALocalPlayerEveryStatusIsNoAllianceAndNothingIsSent)
    {
        PlayerTabContentWindow& page = Page(1);
        game.Player(0).ChangeAlliance(1, AllianceType::CeaseFire, true);
        game.Player(1).ChangeAlliance(0, AllianceType::CeaseFire, true);
        game.World().localPlayerIndex = -1;
        game.World().GetPlayerSystem()->SetActivePlayerIndex(-1);
        for (int i = 0; i < PlayerTabContentWindow::ALLIANCE_WINDOW_COUNT; ++i)
        {
            PlayerAllianceWindow::ChangeAllianceButton& button = page.GetAllianceWindow(i).button;
            EXPECT_EQ(AllianceOfferStatus::NoAlliance, PlayerAllianceWindow::GetOfferStatus(1, button.GetAllianceType()));
            EXPECT_FALSE(IsEnabled(button)) << i;
            Press(button);
        }
        EXPECT_FALSE(IsEnabled(page.GetGoToWarWindow().button));
        Press(page.GetGoToWarWindow().button);
        EXPECT_TRUE(Queued().empty());
        ExpectOnlyDiplomacyLines();
    }

    // The rows are the pacts the players' researched subjects unlock, in list
    // order and six at most, filled when the panel opens and kept while it
    // stays open.
    TEST_F(PlayerDiplomacyTest, ThePactPanelShowsTheFirstSixResearchedPactsOfEachSideWhenItOpens)
    {
        PlayerTabContentWindow& page = Page(1);
        PlayerToggleBoolWindow& toggle = page.GetManagePactsWindow();
        ASSERT_TRUE(page.UpdateVisibility(0));
        EXPECT_TRUE(toggle.isVisible);
        EXPECT_FALSE(page.GetPactPanel().isVisible);
        Research(1, AllianceType::ThrusterPact);

        ASSERT_TRUE(IsEnabled(toggle.button));
        Press(toggle.button);
        EXPECT_TRUE(page.isPactPanelOpen);
        EXPECT_FALSE(page.UpdateVisibility(0)) << "the panel replaces the normal content";
        EXPECT_TRUE(page.GetPactPanel().isVisible);
        EXPECT_FALSE(page.GetAllianceWindow(CEASE_FIRE).isVisible);
        EXPECT_FALSE(toggle.isVisible);
        const std::vector<int> firstSix(std::begin(LOCAL_PACTS), std::begin(LOCAL_PACTS) + 6);
        EXPECT_EQ(firstSix, RowTypes(page, 0));
        EXPECT_EQ((std::vector<int>{AllianceType::ThrusterPact, -1, -1, -1, -1, -1}), RowTypes(page, 6));

        // Research done while the panel is open waits for the next opening.
        Research(1, AllianceType::EfficiencyPact);
        page.UpdateVisibility(0);
        EXPECT_EQ(AllianceType::ThrusterPact, RowTypes(page, 6)[0]);
        Press(page.GetPactPanel().GetCloseWindow().button);
        EXPECT_FALSE(page.isPactPanelOpen);
        EXPECT_TRUE(page.UpdateVisibility(0));
        EXPECT_FALSE(page.GetPactPanel().isVisible);
        Press(toggle.button);
        page.UpdateVisibility(0);
        EXPECT_EQ((std::vector<int>{AllianceType::EfficiencyPact, AllianceType::ThrusterPact, -1, -1, -1, -1}),
                  RowTypes(page, 6));

        // A player who researched no pact has an empty row.
        PlayerTabContentWindow& other = Page(2);
        other.isPactPanelOpen = true;
        other.UpdateVisibility(0);
        EXPECT_EQ((std::vector<int>(6, -1)), RowTypes(other, 6));

        // Once the page's player has lost the toggle cannot open the panel, but its close button still closes it.
        game.Player(1).SetLost(0);
        EXPECT_FALSE(IsEnabled(toggle.button));
        PlayerToggleBoolWindow& close = page.GetPactPanel().GetCloseWindow();
        EXPECT_TRUE(IsEnabled(close.button));
        Press(close.button);
        EXPECT_FALSE(page.isPactPanelOpen);
        ExpectOnlyDiplomacyLines();
    }

    // A pact only the other player unlocked is his to propose: its button
    // shows the bare name and stays disabled until he offers it, then
    // answers the offer.
    TEST_F(PlayerDiplomacyTest, TheOtherPlayersPactCanBeAnsweredButNeverProposed)
    {
        Research(1, AllianceType::EfficiencyPact);
        PlayerTabContentWindow& page = Page(1);
        page.isPactPanelOpen = true;
        page.UpdateVisibility(0);
        PlayerPactAllianceWindow::ChangePactAllianceButton& theirs = page.GetPactPanel().GetPactWindow(6).button;
        PlayerPactAllianceWindow::ChangePactAllianceButton& ours = page.GetPactPanel().GetPactWindow(0).button;
        ASSERT_EQ(AllianceType::EfficiencyPact, theirs.GetAllianceType());
        EXPECT_FALSE(theirs.IsProposingAllowed());
        EXPECT_EQ(std::u16string(u"Efficiency pact"), theirs.GetText());
        EXPECT_FALSE(IsEnabled(theirs));
        // The local player's own pact may be proposed.
        EXPECT_TRUE(ours.IsProposingAllowed());
        EXPECT_EQ(std::u16string(u"Offer Research pact"), ours.GetText());
        EXPECT_TRUE(IsEnabled(ours));

        game.Player(1).ChangeAlliance(0, AllianceType::EfficiencyPact, true);
        EXPECT_EQ(std::u16string(u"Accept Efficiency pact"), theirs.GetText());
        ASSERT_TRUE(IsEnabled(theirs));
        Press(theirs);
        EXPECT_EQ((std::vector<std::string>{"0 0>1 6 not from 0"}), Queued());
        RunTick();
        EXPECT_EQ(AllianceOfferStatus::MutualAlliance, PlayerAllianceWindow::GetOfferStatus(1, AllianceType::EfficiencyPact));
        EXPECT_EQ(std::u16string(u"Leave Efficiency pact"), theirs.GetText());
        ExpectOnlyDiplomacyLines();
    }

    // The cursor over a button opens the page's card in that button's mode,
    // about the page's player.
    TEST_F(PlayerDiplomacyTest, HoveringAButtonShowsItsCardAboutThePagesPlayer)
    {
        Research(1, AllianceType::EfficiencyPact);
        PlayerTabContentWindow& page = Page(1);
        page.isPactPanelOpen = true;
        page.UpdateVisibility(0);
        Entity* player = game.World().GetPlayerSystem()->GetNormalPlayer(1);
        PlayerScreenInfoCard& card = page.GetInfoCard();
        const struct
        {
            ScreenButton* button;
            int mode;
            int allianceType;
            bool isProposingAllowed;
            Entity* player;
        } CASES[] = {
            {&page.GetAllianceWindow(PEACE_TREATY).button, PlayerScreenInfoCard::Alliance, AllianceType::PeaceTreaty, true, player},
            {&page.GetPactPanel().GetPactWindow(0).button, PlayerScreenInfoCard::Pact, AllianceType::ResearchPact, true, player},
            {&page.GetPactPanel().GetPactWindow(6).button, PlayerScreenInfoCard::Pact, AllianceType::EfficiencyPact, false, player},
            {&page.GetGoToWarWindow().button, PlayerScreenInfoCard::GoToWar, -1, true, player},
            {&page.GetManagePactsWindow().button, PlayerScreenInfoCard::ManagePacts, -1, true, nullptr},
        };
        for (const auto& c : CASES)
        {
            card.Reset();
            EXPECT_TRUE(c.button->OnCursorOver(Point(0, 0)));
            EXPECT_EQ(c.mode, card.mode) << c.mode;
            EXPECT_EQ(c.allianceType, card.allianceType) << c.mode;
            EXPECT_EQ(c.isProposingAllowed, card.isProposingAllowed) << c.mode;
            EXPECT_EQ(c.player, card.player) << c.mode;
        }
        page.GetGoToWarWindow().button.OnCursorOver(Point(0, 0));
        ASSERT_NE(nullptr, card.titleText);
        EXPECT_EQ(std::u16string(u"Declare war"), card.titleText);
        // The close button opens no card.
        card.Reset();
        EXPECT_TRUE(page.GetPactPanel().GetCloseWindow().button.OnCursorOver(Point(0, 0)));
        EXPECT_EQ(PlayerScreenInfoCard::None, card.mode);

        // The card window shows the page's card, and lets go of it when the pages are rebuilt.
        page.GetAllianceWindow(CEASE_FIRE).button.OnCursorOver(Point(0, 0));
        EXPECT_EQ(static_cast<DetailedInfoCardContextCallback*>(&card), g_DetailedInfoCardWindow.GetContext().m_pCallback);
        screen.Rebuild();
        EXPECT_EQ(nullptr, g_DetailedInfoCardWindow.GetContext().m_pCallback);
        ExpectOnlyDiplomacyLines();
    }

    // Every page paints, its panel open or not, before and after a war,
    // without a report: the panel's relationship labels are formatted from
    // the content set's texts.
    TEST_F(PlayerDiplomacyTest, EveryPagePaintsItsDiplomacyWithoutAReport)
    {
        game.World().constants.timeForPeaceTreatyCooldown = 100.0f;
        for (AllianceType::Enum type : {AllianceType::CeaseFire, AllianceType::PeaceTreaty})
        {
            game.Player(0).ChangeAlliance(1, type, true);
            game.Player(1).ChangeAlliance(0, type, true);
        }
        capture.TakeAll();
        for (bool war : {false, true})
        {
            if (war)
            {
                Press(Page(1).GetGoToWarWindow().button);
                RunTick();
                capture.TakeAll();
            }
            for (bool open : {false, true})
            {
                for (int i = 0; i < screen.GetPageCount(); ++i)
                {
                    PlayerTabContentWindow& page = *screen.GetPage(i);
                    page.isPactPanelOpen = open && page.GetPlayerIndex() != 0;
                    page.SetArea(Rectangle(100, 50, 940, 750));
                    page.PaintTree(Point(0, 0));
                }
            }
        }
        // The pact panel sits over the page, its windows where the content set puts them.
        EXPECT_EQ(Rectangle(100, 50, 940, 750), Page(1).GetPactPanel().area);
        EXPECT_EQ(Rectangle(120, 250, 330, 286), Page(1).GetPactPanel().GetPactWindow(0).area);
        EXPECT_EQ(Rectangle(340, 290, 550, 326), Page(1).GetAllianceWindow(CEASE_FIRE).area);
        capture.ExpectNone();
    }
}
