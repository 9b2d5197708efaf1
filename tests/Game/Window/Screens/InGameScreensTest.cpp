// The in-game screens on the real classes: the player screen's pages over
// a player system, the escape menu's pause and surrender, the research
// screen over a game of real players and research subjects, and the HUD's
// and the game's hooks that reach them.

#include "Engine/Core/Settings.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/MultiSampleTypeList.h"
#include "Engine/DirectX/RefreshRateList.h"
#include "Engine/DirectX/ResolutionList.h"
#include "Engine/Window/TextEntry.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/QuickMarketWindow.h"
#include "Game/Network/AddResearchUpgradeCommand.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Network/RemoveResearchUpgradeCommand.h"
#include "Game/Player/AllianceType.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameScreenServices.h"
#include "Game/Network/LatencyDisplay.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/EscapeMenuScreen.h"
#include "Game/Window/Screens/InGameScreenServices.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/PlayerSetupScenario.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "SavedGameFiles.h"
#include "Game/Window/Screens/PlayerScreen.h"
#include "Game/Window/Screens/RelationshipsScreen.h"
#include "Game/Window/Screens/ResearchArrowType.h"
#include "Game/Window/Screens/ResearchScreen.h"
#include "ScreensDataFolder.h"
#include "Support/FakeClock.h"
#include "Support/HUDDriver.h"
#include "Support/KitSoundWorld.h"
#include "Support/RecordingKeyBindings.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestRaceCatalog.h"
#include "Support/TestUserInputCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::ReportCapture;
        using Kvar::Test::TestPlayerGame;

        // The commands the screens send (kept as text), the pause they hold
        // and the game's kind they ask about.
        class ScreenTestServices final : public HUDServices, public InGameScreenServices
        {
        public:
            // Turns the command into a line of text during the call, so the command itself is not
            // kept. A kind that is not known here becomes "other" and so still shows up in a
            // comparison.
            void SendCommand(Command& command) override
            {
                if (const auto* add = dynamic_cast<const AddResearchUpgradeCommand*>(&command))
                {
                    sent.push_back("add " + std::to_string(add->playerIndex) + " " + Narrow(add->researchSubjectType));
                }
                else if (const auto* remove = dynamic_cast<const RemoveResearchUpgradeCommand*>(&command))
                {
                    sent.push_back("remove " + std::to_string(remove->playerIndex) + " " +
                                   Narrow(remove->researchSubjectType));
                }
                else if (const auto* save = dynamic_cast<const SaveGameCommand*>(&command))
                {
                    // Worded differently from the "file" line of SaveGame below, so a test can see
                    // whether a save went out as a command or was written on this machine.
                    sent.push_back("save command " + Narrow(save->m_FileName.Get()));
                }
                else if (const auto* left = dynamic_cast<const InGamePlayerDisconnectedCommand*>(&command))
                {
                    // The suffix separates giving up from merely leaving: player 1 surrendering
                    // reads "disconnected 1 surrender".
                    sent.push_back("disconnected " + std::to_string(left->playerIndex) +
                                   (left->isForSurrender ? " surrender" : ""));
                }
                else
                {
                    sent.push_back("other");
                }
            }
            IgnoreSystem& GetIgnoreSystem() override { return ignoreSystem; }
            OrvixClient* GetLobbyClient() override { return nullptr; }
            bool IsPlayingBackRecording() const override { return isPlayingBack; }
            bool IsDebugSwitchOn(DebugSwitch) const override { return false; }
            bool IsQuickNPCWindowShown() const override { return false; }
            void SetQuickNPCWindowShown(bool) override {}
            LocalGameEventSystem* GetGameEventSystem() override { return nullptr; }
            void QuitGame() override { sent.push_back("quit"); }
            bool IsPlaybackAllVisible() const override { return false; }
            void SetPlaybackAllVisible(bool) override {}
            int GetRecordEndTick() const override { return 0; }
            int GetSimulationStepsPerFrame() const override { return 1; }
            void ChangeGameSpeed(bool) override {}
            // The main switch of these tests: when it is true, a save or a surrender has to go out
            // as a command and is not carried out on the spot.
            bool IsGameClientConnected() const override { return isConnected; }
            // One object plays both roles, so whatever a screen does through either interface ends
            // in the same list, in order.
            InGameScreenServices* GetScreenServices() override { return this; }

            bool IsTutorial() const override { return isTutorial; }
            bool IsRemoteStatusKnown() const override { return isRemoteStatusKnown; }
            NetworkView GetNetworkView() const override { return network; }
            // An empty list means that nobody has reached this server yet.
            bool IsConnectedToThisServer(int networkPlayerID) const override
            {
                return std::find(connected.begin(), connected.end(), networkPlayerID) != connected.end();
            }
            // Notes the network ID and not the slot: the player of slot 4 appears as 14.
            void DropLaggingPlayer(int networkPlayerID) override { sent.push_back("drop lagging " + std::to_string(networkPlayerID)); }
            void DropMigratingPlayer(int networkPlayerID) override
            {
                sent.push_back("drop migrating " + std::to_string(networkPlayerID));
            }
            void CancelMigration() override { sent.push_back("cancel migration"); }
            int GetForcedNetworkAction() const override { return forcedAction; }

            // The type is part of the key: "0 Alpha" does not make a recording named Alpha exist.
            bool DoesSavedGameExist(int saveType, const char16_t* name) const override
            {
                return std::find(existing.begin(), existing.end(), std::to_string(saveType) + " " + Narrow(name)) !=
                       existing.end();
            }
            void SaveGame(const char16_t* name, int saveType) override
            {
                sent.push_back("file " + std::to_string(saveType) + " " + Narrow(name));
            }
            // A test with real files sets the pointer; the others get whatever the interface
            // itself provides.
            SavedGames& GetSavedGames() override
            {
                return savedGames != nullptr ? *savedGames : InGameScreenServices::GetSavedGames();
            }
            const char16_t* GetLocalPlayerName() const override { return u"Pilot"; }
            // Notes the file's type and name, then the setup's type and the name in slot 0, so one
            // line tells what is loaded and who plays it: "load 0 Newer as 3 Pilot".
            void LoadGame(const GalaxySetup& galaxy, const PlayerSetup& players) override
            {
                sent.push_back("load " + std::to_string(galaxy.savedGameType) + " " +
                               Narrow(galaxy.savedGameFileName.Get()) + " as " + std::to_string(players.GetType()) +
                               " " + Narrow(players.GetSlot(0).name.Get()));
            }

            static std::string Narrow(const EntityDefName& name) { return Narrow(name.GetText()); }
            // Cuts each character to one byte, which is enough for the plain names used here. The
            // name must not be null, as the loop reads it at once.
            static std::string Narrow(const char16_t* name)
            {
                std::string text;
                for (const char16_t* c = name; *c != 0; ++c)
                {
                    text += char(*c);
                }
                return text;
            }

            // One list for commands, files and drops alike, so that their order can be compared
            // too. Tests clear it between steps.
            std::vector<std::string> sent;
            IgnoreSystem ignoreSystem;
            bool isPlayingBack = false;
            bool isConnected = false;
            bool isTutorial = false;
            bool isRemoteStatusKnown = false;
            NetworkView network;
            std::vector<int> connected;
            int forcedAction = 0;
            // "<type> <name>" of the saved games that exist.
            std::vector<std::string> existing;
            // NULL: none.
            SavedGames* savedGames = nullptr;
        };

        // Slots 0, 1, 3 and 5 take part (3 the local human), the rest are closed.
        PlayerSetup FourPlayerSetup()
        {
            PlayerSetup setup;
            // Every slot is closed first, so a slot that is not named below takes no part.
            for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
            {
                setup.GetSlot(i).status = PlayerSetupSlotStatus::Closed;
            }
            for (int i : {0, 1, 5})
            {
                setup.GetSlot(i).status = PlayerSetupSlotStatus::AI;
            }
            // The one human. Handing this setup to a player system makes slot 3 the active player.
            setup.GetSlot(3).status = PlayerSetupSlotStatus::Human;
            return setup;
        }

        // The player of each page in tab order, so that one comparison covers both who has a page
        // and where it stands.
        std::vector<int> PagePlayers(const PlayerScreen& screen)
        {
            std::vector<int> players;
            for (int i = 0; i < screen.GetPageCount(); ++i)
            {
                players.push_back(screen.GetPage(i)->GetPlayerIndex());
            }
            return players;
        }
    }

    TEST(PlayerScreenTest, PagesFollowTheLocalPlayerThenTheOthersAndKeepTheirFlagsUntilActivated)
    {
        ReportCapture capture;
        PlayerSystem players(nullptr);
        // No active player is set by hand: the system takes the human of slot 3 and reports it,
        // which is the message expected below.
        players.SetPlayerSetup(FourPlayerSetup());
        ASSERT_EQ(3, players.GetActivePlayerIndex());
        capture.Expect({u"SetActivePlayerIndex:3\n"});
        PlayerScreen screen;
        screen.Rebuild(&players);
        // The local player comes first although its index is 3; the others follow by slot, and
        // closed slots get no page.
        EXPECT_EQ((std::vector<int>{3, 0, 1, 5}), PagePlayers(screen));
        EXPECT_EQ(3, screen.GetCurrentTabPlayerIndex());

        // Opening on a player without a page clears every page's panel flags and keeps the tab.
        PlayerTabContentWindow& page5 = *screen.GetPage(3);
        page5.isPactPanelOpen = true;
        page5.wasPactPanelOpen = true;
        page5.isComposerOpen = true;
        // Slot 7 is closed and so has no page. The flags are cleared all the same, on a page that
        // is not even the current one.
        screen.OpenOnPlayer(7);
        EXPECT_FALSE(page5.isPactPanelOpen || page5.wasPactPanelOpen || page5.isComposerOpen);
        EXPECT_EQ(3, screen.GetCurrentTabPlayerIndex());
        screen.OpenOnPlayer(5);
        // Without an argument the answer is the player's index, 5, and not the tab's position,
        // which is 3.
        EXPECT_EQ(5, screen.GetPage());

        // News waits on a page until it is shown; the shown page loses its news when left.
        EXPECT_FALSE(screen.HasTabWithNews());
        screen.SetPlayerTabNews(1);
        screen.SetPlayerTabNews(5);
        // Slot 8 has no page, so this mark has nowhere to go and is dropped.
        screen.SetPlayerTabNews(8);
        EXPECT_TRUE(screen.HasTabWithNews());
        // Player 5's page is the current one and player 1's is not. This step clears both marks:
        // player 1's because the page is now shown, player 5's because it is left.
        screen.OpenOnPlayer(1);
        EXPECT_FALSE(screen.GetPage(2)->hasNews);
        EXPECT_FALSE(page5.hasNews);
        EXPECT_FALSE(screen.HasTabWithNews());

        // A rebuild starts the pages afresh on the local player's.
        screen.SetPlayerTabNews(0);
        screen.Rebuild(&players);
        EXPECT_FALSE(screen.HasTabWithNews());
        EXPECT_EQ(3, screen.GetCurrentTabPlayerIndex());
        // The screen must be empty before it is destroyed, or its destructor reports the pages
        // that are left.
        screen.ClearTabs();
        capture.ExpectNone();
    }

    TEST(PlayerScreenTest, WithoutALocalPlayerThereIsNoPageAndAScreenDestroyedWithPagesReportsThem)
    {
        ReportCapture capture;
        PlayerSystem players(nullptr);
        PlayerSetup setup = FourPlayerSetup();
        // With slot 3 handed to a computer there is no human, and so no local player to build
        // pages around.
        setup.GetSlot(3).status = PlayerSetupSlotStatus::AI;
        players.SetPlayerSetup(setup);
        {
            // The inner block lets the screen's destructor run before the reports are checked.
            PlayerScreen screen;
            screen.Rebuild(&players);
            EXPECT_EQ(0, screen.GetPageCount());
            EXPECT_EQ(-1, screen.GetCurrentTabPlayerIndex());
            // Marking or opening a page on an empty screen changes nothing and reports nothing.
            screen.SetPlayerTabNews(0);
            EXPECT_FALSE(screen.HasTabWithNews());
            screen.OpenOnPlayer(0);
            // A computer's slot can be made the active one; the pages then start with player 1 and
            // the rest follow by slot.
            players.SetActivePlayerIndex(1);
            screen.Rebuild(&players);
            EXPECT_EQ((std::vector<int>{1, 0, 3, 5}), PagePlayers(screen));
        }
        // The second message comes from the destructor, which still finds the four pages of the
        // last rebuild.
        capture.Expect({u"SetActivePlayerIndex:1\n", u"tabContentWindows.Size() == 0"});
    }

    TEST(EscapeMenuTest, EachOpenHoldsOnePauseAndACloseNeverTakesTheCountBelowZero)
    {
        ReportCapture capture;
        ScreenTestServices services;
        // The real pause service, so the count that is checked is the game's own. That count is
        // global and is therefore set to a known 0 first.
        GameScreenServices pause(g_Game);
        g_Game.m_PauseCount = 0;
        EscapeMenuScreen menu;
        menu.SetServices(&services, &pause);
        // The second round shows that a close also forgets the held pause; otherwise the next open
        // would add none.
        for (int i = 0; i < 2; ++i)
        {
            menu.Open();
            // The menu is already open, so this call must not add a second pause that a single
            // close would leave behind.
            menu.Open();
            EXPECT_EQ(1, g_Game.m_PauseCount);
            menu.Close();
            EXPECT_EQ(0, g_Game.m_PauseCount);
        }
        // Another pause is kept; a close at 0 stays at 0.
        g_Game.m_PauseCount = 1;
        // The count goes from 1 to 2 and back to 1: the menu gives back its own pause and no more.
        menu.Open();
        menu.Close();
        EXPECT_EQ(1, g_Game.m_PauseCount);
        g_Game.m_PauseCount = 0;
        menu.Open();
        // The count is reset while the menu still holds its pause, so the close finds nothing to
        // give back and must not reach -1.
        g_Game.m_PauseCount = 0;
        menu.Close();
        EXPECT_EQ(0, g_Game.m_PauseCount);

        // Pages by number; -1 keeps the page, another number is reported and keeps it.
        menu.SelectPage(EscapeMenuScreen::Load);
        EXPECT_EQ(EscapeMenuScreen::Load, menu.GetPage());
        menu.SelectPage(-1);
        // There is no page 9: the call is reported, which is the "false" expected at the end. The
        // -1 before it is accepted in silence.
        menu.SelectPage(9);
        EXPECT_EQ(EscapeMenuScreen::Load, menu.GetPage());
        // Load is the selected page, but the menu is closed, so no file page counts as current.
        // Opening the menu is enough to change that.
        EXPECT_FALSE(menu.IsFilePageCurrent());
        menu.Open();
        EXPECT_TRUE(menu.IsFilePageCurrent());
        menu.SelectPage(EscapeMenuScreen::NetworkStatus);
        EXPECT_FALSE(menu.IsFilePageCurrent());
        menu.Close();
        capture.Expect({u"false"});
    }

    // With the program's sources the five option pages follow the game pages,
    // laid out by the menu's own shared definition; their definitions come
    // and go with the menu's. A menu without sources has the game pages only.
    TEST(EscapeMenuTest, TheOptionPagesFollowTheGamePagesOnTheMenusOwnSharedDefinition)
    {
        ReportCapture capture;
        // The pages' controls listen to the settings.
        struct SettingsUp
        {
            // A local object does this so that the settings are reset even when an assertion ends
            // the test early. It is declared before the menu and so outlives the controls that
            // listen to the settings.
            SettingsUp() { g_Settings.SetUp(); }
            ~SettingsUp()
            {
                g_Settings.SetDefaults(0);
                g_Settings.ShutDown();
            }
        } settingsUp;
        Kvar::Test::ScreensDataFolder folder{{"EscapeMenuScreen.window", "AskToOverwriteFileDialog.window",
                                              "UserInterfaceOptionsTabContent.window", "VideoOptionsTabContent.window",
                                              "ConfirmVideoChangesDialog.window", "SoundOptionsTabContent.window",
                                              "EffectOptionsTabContent.window", "KeyBindingsTabContent.window",
                                              "SelectGameSaveType.window", "GalaxyInfo.window"}};
        // The three lists below refer to this layer, and the sources refer to the lists; each is
        // declared before its user so that it is destroyed after it.
        D3D9 layer;
        ResolutionList resolutions{layer};
        RefreshRateList refreshRates{layer};
        MultiSampleTypeList multiSampleTypes{layer};
        Kvar::Test::TestUserInputCatalog catalog;
        Kvar::Test::RecordingKeyBindings keyBindings;
        const OptionPageSources sources{{resolutions, refreshRates, multiSampleTypes}, catalog, keyBindings};
        ScreenTestServices services;
        {
            // The inner block ends the menu's life while its sources and the folder are still
            // there.
            EscapeMenuScreen menu(sources);
            menu.SetServices(&services, &services);
            // The option pages hang on a pointer that is set only for a menu built with sources,
            // so it is checked before it is used.
            ASSERT_NE(nullptr, menu.optionPages);
            EscapeMenuScreen::OptionPages& pages = *menu.optionPages;
            folder.registry.Register(&menu, &menu, u"EscapeMenuScreen");
            menu.RegisterWindowDefs(folder.registry);
            // Set after the definitions are registered, so the layout can use the anchor offset
            // read from the menu's file.
            menu.SetArea(Rectangle(0, 0, InGameScreen::CONTENT_WIDTH, InGameScreen::CONTENT_HEIGHT));

            // The expected order by address: six game pages, then five option pages, eleven tabs
            // in all.
            const TabContentWindow* const ORDER[] = {&menu.quitPage,          &menu.savePage,         &menu.loadPage,
                                                     &menu.recordPage,        &menu.watchPage,        &menu.networkStatusPage,
                                                     &pages.userInterfacePage, &pages.videoPage,       &pages.soundPage,
                                                     &pages.effectPage,       &pages.keyBindingsPage};
            ASSERT_EQ(int(std::size(ORDER)), menu.tabWindow.GetTabCount());
            menu.Open();
            // Selecting every tab and comparing its content checks the order as a user would meet
            // it, and not just the number of tabs.
            for (int i = 0; i < menu.tabWindow.GetTabCount(); ++i)
            {
                menu.tabWindow.SelectTab(i);
                EXPECT_EQ(ORDER[i], menu.tabWindow.GetActiveContent()) << i;
            }
            // An option page is none of the HUD's four pages and takes no typing.
            EXPECT_EQ(-1, menu.GetPage());
            EXPECT_FALSE(menu.IsFilePageCurrent());

            // Every page shares the menu's definition, read from the menu's file.
            EXPECT_EQ(Point(16, 16), pages.sharedDef.anchorOffset);
            for (OptionsTabContentWindow* page : std::initializer_list<OptionsTabContentWindow*>{
                     &pages.userInterfacePage, &pages.videoPage, &pages.soundPage, &pages.effectPage, &pages.keyBindingsPage})
            {
                // Compared by address: five equal copies would not do, since a change to the
                // menu's definition has to reach each page.
                EXPECT_EQ(&pages.sharedDef, &page->sharedDef);
                menu.tabWindow.SelectTabOfContent(page);
                // The anchor stands 16 right of and 16 below the page's corner, which shows that
                // the shared offset was used in the layout.
                EXPECT_EQ(page->area.GetTopLeft() + Point(16, 16), page->anchorWindow.area.GetTopLeft());
            }
            menu.Close();

            // Taken back in reverse order while the menu is alive: the pages' definitions first,
            // then the menu's own.
            menu.UnregisterWindowDefs(folder.registry);
            folder.registry.Unregister(&menu);
            for (const char16_t* name : {u"UserInterfaceOptionsTabContent", u"VideoOptionsTabContent",
                                         u"ConfirmVideoChangesDialog", u"SoundOptionsTabContent",
                                         u"EffectOptionsTabContent", u"KeyBindingsTabContent"})
            {
                // An index of -1 means that the name is no longer known; any other would show a
                // definition left behind by the menu.
                EXPECT_EQ(-1, folder.registry.FindFile(name)) << ScreenTestServices::Narrow(name);
            }
        }
        EscapeMenuScreen bare;
        EXPECT_EQ(nullptr, bare.optionPages);
        EXPECT_EQ(6, bare.tabWindow.GetTabCount());
        capture.ExpectNone();
    }

    TEST(EscapeMenuTest, SurrenderIsRefusedWhereItMeansNothingAndOtherwiseLosesOnceEitherWay)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.Start(2);
        ScreenTestServices services;
        EscapeMenuScreen menu;
        menu.SetServices(&services, &services);
        EscapeMenuQuitGameContentWindow& quit = menu.quitPage;

        // No local player, a tutorial, a record played back: disabled; quit stays on.
        EXPECT_FALSE(quit.IsWindowEnabled(&quit.surrenderButton));
        // Starting the game chose no local player, so until this line nobody could surrender.
        game.World().localPlayerIndex = 1;
        EXPECT_TRUE(quit.IsWindowEnabled(&quit.surrenderButton));
        services.isTutorial = true;
        EXPECT_FALSE(quit.IsWindowEnabled(&quit.surrenderButton));
        // The refusal is the surrender button's alone: leaving a tutorial must stay possible.
        EXPECT_TRUE(quit.IsWindowEnabled(&quit.quitGameButton));
        services.isTutorial = false;
        services.isPlayingBack = true;
        EXPECT_FALSE(quit.IsWindowEnabled(&quit.surrenderButton));
        services.isPlayingBack = false;

        // Over the network: one command, the player is still in the game until it executes.
        services.isConnected = true;
        // The services just note the command and nothing executes it. The player's status can
        // therefore not change, and the test can see that the button did not change it either.
        quit.OnButtonPressed(&quit.surrenderButton, 1);
        EXPECT_EQ((std::vector<std::string>{"disconnected 1 surrender"}), services.sent);
        EXPECT_EQ(IPlayer::VICTORY_PLAYING, game.Player(1).GetVictoryStatus());

        // Alone: no command, the player has lost, and a second press does nothing.
        services.sent.clear();
        services.isConnected = false;
        // The same press without a network takes effect at once and leaves the list of commands
        // empty.
        quit.OnButtonPressed(&quit.surrenderButton, 1);
        EXPECT_TRUE(services.sent.empty());
        EXPECT_EQ(IPlayer::VICTORY_LOST, game.Player(1).GetVictoryStatus());
        EXPECT_FALSE(quit.IsWindowEnabled(&quit.surrenderButton));
        // The player has already lost, so this press adds nothing; the one entry checked below
        // comes from the quit button after it.
        quit.OnButtonPressed(&quit.surrenderButton, 1);
        quit.OnButtonPressed(&quit.quitGameButton, 1);
        EXPECT_EQ((std::vector<std::string>{"quit"}), services.sent);
        capture.ExpectNone();
    }

    namespace
    {
        // Ten players: humans in slots 1 (this machine, network ID 11), 4, 6
        // and 9 (IDs 14, 16, 19), computers in the others; every human has
        // reported ticks and none lags.
        class NetworkPageTest : public ::testing::Test
        {
        protected:
            NetworkPageTest()
            {
                game.Start(PlayerSetup::SLOT_COUNT);
                PlayerSetup& setup = game.World().playerSetup;
                for (int i : {1, 4, 6, 9})
                {
                    setup.GetSlot(i).status = PlayerSetupSlotStatus::Human;
                    // IDs of 10 plus the slot make a mix-up visible: a drop of slot 4 must name
                    // 14.
                    setup.GetSlot(i).networkPlayerID = 10 + i;
                    game.Player(i).GetClientInfo().lastKnownTick = 40;
                }
                PlayerSystem& players = *game.World().GetPlayerSystem();
                players.SetPlayerSetup(setup);
                players.SetActivePlayerIndex(1);
                // Removes the report about the active player, so the tests can end by expecting
                // none.
                capture.TakeTexts();
                menu.SetServices(&services, &services);
                services.network.isHost = true;
                // This ID is also slot 1's, which makes the first row this machine's own.
                services.network.localNetworkPlayerID = 11;
                // Fills the rows from the players as they are now, so it has to come after the
                // slots are set.
                page.AssignRows(nullptr);
            }

            using Status = EscapeMenuNetworkStatusContentWindow::Status;

            // Reads the first four rows, one for each human; the rest are empty and hidden.
            std::vector<Status> Statuses()
            {
                std::vector<Status> statuses;
                for (int row = 0; row < 4; ++row)
                {
                    statuses.push_back(page.GetStatus(row));
                }
                return statuses;
            }
            // The values as the tests use them: 0 for nothing, 1 for dropping a lagging player, 2
            // for dropping a migrating one, 3 for cancelling the migration.
            std::vector<int> Actions()
            {
                std::vector<int> actions;
                for (int row = 0; row < 4; ++row)
                {
                    actions.push_back(page.GetAction(row));
                }
                return actions;
            }

            ReportCapture capture;
            TestPlayerGame game;
            ScreenTestServices services;
            EscapeMenuScreen menu;
            // Refers into the menu, so it must stay declared after it.
            EscapeMenuNetworkStatusContentWindow& page = menu.networkStatusPage;
        };
    }

    TEST_F(NetworkPageTest, HumansTakeTheRowsInSlotOrderAndTheHostDropsALaggingPlayerButNeverItself)
    {
        for (int row = 0; row < EscapeMenuNetworkStatusContentWindow::ROW_COUNT; ++row)
        {
            // The humans' slots in ascending order, then -1 for a row without a player.
            const int expected = row < 4 ? std::vector<int>{1, 4, 6, 9}[size_t(row)] : -1;
            EXPECT_EQ(expected, page.GetRow(row).playerIndex) << row;
            EXPECT_EQ(row < 4, page.GetRow(row).isVisible) << row;
        }
        // The others read Loading until the game knows their state; one that never reported a tick stays Loading.
        EXPECT_EQ((std::vector<Status>{Status::Ok, Status::Loading, Status::Loading, Status::Loading}), Statuses());
        services.isRemoteStatusKnown = true;
        // Slot 9 goes back to never having reported a tick. Its row stays at Loading even though
        // the remote status is now known.
        game.Player(9).GetClientInfo().lastKnownTick = -1;
        game.Player(4).GetClientInfo().isLagging = true;
        // The host itself is marked as lagging, to show that its row gets the status but no
        // action.
        game.Player(1).GetClientInfo().isLagging = true;
        // Migrating is a mark on the player here; no migration of the game is under way, so the
        // row offers no drop.
        game.Player(6).GetClientInfo().isMigrating = true;
        EXPECT_EQ((std::vector<Status>{Status::Lagging, Status::Lagging, Status::Migrating, Status::Loading}), Statuses());
        EXPECT_EQ((std::vector<int>{0, 1, 0, 0}), Actions());
        page.PressAction(1);
        // Row 0 has action 0, so this press must send nothing, and the list below holds row 1's
        // drop alone.
        page.PressAction(0);
        EXPECT_EQ((std::vector<std::string>{"drop lagging 14"}), services.sent);

        // Only the host drops.
        services.network.isHost = false;
        EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Actions());

        // The debug menu's value forces a kind only when positive and not a multiple of 4.
        for (auto [forced, kind] : {std::pair{5, 1}, {3, 3}, {4, 0}, {8, 0}, {-3, 0}})
        {
            // A forced kind is the remainder by 4: 5 gives 1 and 3 gives 3, while 4 and 8 give 0
            // and leave the normal rule in force, which offers a client nothing. -3 is ignored
            // because it is not positive.
            services.forcedAction = forced;
            EXPECT_EQ((std::vector<int>{kind, kind, kind, kind}), Actions()) << forced;
        }
        capture.ExpectNone();
    }

    TEST_F(NetworkPageTest, DuringAMigrationTheNewServerDropsWhoIsMissingAndAClientMayCancelOnce)
    {
        services.network.isMigrating = true;
        services.network.isNewServer = true;
        // Slots 1 and 6 have reached the new server; 14 and 19 are missing. Their rows therefore
        // read Migrating and offer the drop.
        services.connected = {11, 16};
        EXPECT_EQ((std::vector<Status>{Status::Ok, Status::Migrating, Status::Ok, Status::Migrating}), Statuses());
        EXPECT_EQ((std::vector<int>{0, 2, 0, 2}), Actions());
        page.PressAction(1);
        EXPECT_EQ((std::vector<std::string>{"drop migrating 14"}), services.sent);
        // The migration takes the dropped player's seat from the network: the row is gone.
        game.World().GetPlayerSystem()->GetCurrentSlot(4)->networkPlayerID = PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;
        // The row still stands for slot 4, but the slot has no valid network ID any more, so there
        // is nobody left to drop.
        EXPECT_EQ(Status::Disconnected, page.GetStatus(1));
        EXPECT_EQ(0, page.GetAction(1));

        // A client: only its own row offers the cancel, until it asked.
        services.sent.clear();
        // Seen from a client the list of connected players does not count: 16 is still in it, yet
        // its row reads Disconnected.
        services.network.isNewServer = false;
        EXPECT_EQ((std::vector<Status>{Status::Migrating, Status::Disconnected, Status::Disconnected,
                                       Status::Disconnected}),
                  Statuses());
        EXPECT_EQ((std::vector<int>{3, 0, 0, 0}), Actions());
        page.PressAction(0);
        // Set by hand, because these services only note the request. Once it is set, the offer is
        // gone from the own row, so it cannot be sent twice.
        services.network.isCancelRequested = true;
        EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Actions());
        EXPECT_EQ((std::vector<std::string>{"cancel migration"}), services.sent);
        capture.ExpectNone();
    }

    TEST(NetworkPageFigures, SpeedsAreShownInTheirUnitsAndColouredFromPositiveToNegative)
    {
        // The colours are global: they are copied here and put back at the end of the test.
        const HUDColor saved = g_HUDColor;
        g_HUDColor.positive = Color(0.0f, 1.0f, 0.0f, 1.0f);
        g_HUDColor.warning = Color(1.0f, 1.0f, 0.0f, 1.0f);
        g_HUDColor.negative = Color(1.0f, 0.0f, 0.0f, 1.0f);
        struct Case
        {
            float seconds;
            const char16_t* text;
            Color colour;
        };
        // Network: the one-way delay of the round trip; only the colour is clamped.
        for (const Case& test : {Case{0.1f, u"50", g_HUDColor.positive}, Case{2.0f, u"1000", g_HUDColor.negative},
                                 Case{4.0f, u"2000", g_HUDColor.negative}})
        {
            // Half of the round trip in milliseconds: 0.1 s gives 50 and 2 s gives 1000. At 4 s
            // the number goes on to 2000, while the colour has already reached its end.
            const LatencyDisplay shown = GetLatencyDisplay(test.seconds, 1.0f);
            EXPECT_EQ(std::u16string(test.text), shown.text.Get());
            EXPECT_EQ(test.colour, shown.color) << test.seconds;
        }
        // Computer: the tick time against a hundredth of a second, 0 fast to 100 slow.
        for (const Case& test : {Case{0.001f, u"0", g_HUDColor.positive}, Case{0.02f, u"100", g_HUDColor.negative},
                                 Case{0.0105f, u"50", g_HUDColor.warning}, Case{0.5f, u"100", g_HUDColor.negative}})
        {
            Color colour;
            // 0.0105 s lies halfway between 0.001 s and 0.02 s and so gives 50. Unlike the network
            // figure the number itself is limited too: 0.5 s still reads 100.
            const FixedString<32> text = EscapeMenuNetworkStatusContentWindow::FormatComputerSpeed(test.seconds, 1.0f, colour);
            EXPECT_EQ(std::u16string(test.text), text.Get()) << test.seconds;
            // The middle of the line lands on the warning colour up to the float's rounding.
            EXPECT_NEAR(test.colour.r, colour.r, 1e-4f) << test.seconds;
            EXPECT_NEAR(test.colour.g, colour.g, 1e-4f) << test.seconds;
            EXPECT_NEAR(test.colour.b, colour.b, 1e-4f) << test.seconds;
        }
        g_HUDColor = saved;
    }

    TEST(EscapeMenuSaveTest, OnlyPlainNamesAreSavedAndANetworkGameSavesByCommandButRecordsHere)
    {
        // The menu's window sounds, so that no earlier test's missing sound decides what is reported here.
        Kvar::Test::KitSoundWorld sounds;
        ReportCapture capture;
        ScreenTestServices services;
        EscapeMenuScreen menu;
        menu.SetServices(&services, &services);
        EscapeMenuSaveGameContentWindow& save = menu.savePage;
        // The same class serves both pages; they differ in the type they write and in whether a
        // network game turns the save into a command.
        EscapeMenuSaveGameContentWindow& record = menu.recordPage;
        TextEntry& entry = save.fileNameTextEntry.textEntry;

        // Path parts, an empty name and one past the saved games' limit write nothing and send nothing,
        // alone as over the network; the button stays off for them and typing refuses their characters.
        const std::u16string tooLong(SaveGameCommand::MAX_SAVED_NAME_LENGTH + 1, u'a');
        // Both ways of saving are tried, since each could let a bad name through by itself.
        for (bool isConnected : {false, true})
        {
            services.isConnected = isConnected;
            for (const char16_t* name : {u"..\\x", u"a/b", u"C:x", u"", tooLong.c_str()})
            {
                entry.SetText(name);
                EXPECT_FALSE(save.IsWindowEnabled(&save.saveButton)) << ScreenTestServices::Narrow(name);
                // Called straight on the page, past the disabled button, and with both values of
                // the flag: the refusal has to sit in Save itself.
                save.Save(false);
                save.Save(true);
            }
        }
        EXPECT_TRUE(services.sent.empty());
        EXPECT_FALSE(save.IsCharacterAllowed(&entry, u'/'));
        EXPECT_FALSE(save.IsCharacterAllowed(&entry, u':'));
        // A dot is fine within a name; the first name in the list above is refused for its
        // backslash.
        EXPECT_TRUE(save.IsCharacterAllowed(&entry, u'.'));
        // One chat line tells each refusal of a name that is not empty (here without the HUD's
        // chat window and string table, whose misses are reported, the string's once per run).
        int chatLines = 0;
        for (const std::u16string& text : capture.TakeTexts())
        {
            chatLines += text.starts_with(u"Chat> ") ? 1 : 0;
            EXPECT_TRUE(text.starts_with(u"Chat> ") || text == u"m_HasStartedUp" ||
                        text.starts_with(u"Failed to find StringID: 'IDS_ESCAPEMENU_SAVE_REFUSEDNAME'."))
                << std::string(text.begin(), text.end());
        }
        // Four names that are not empty, two calls for each and two kinds of game: 4 x 2 x 2 = 16.
        // The empty name is refused without a line.
        EXPECT_EQ(16, chatLines);

        // Alone: the file is written here and the menu closes with the entry emptied.
        services.isConnected = false;
        menu.Open();
        entry.SetText(u"Alpha");
        EXPECT_TRUE(save.IsWindowEnabled(&save.saveButton));
        save.OnButtonPressed(&save.saveButton, 1);
        EXPECT_FALSE(menu.IsOpen());
        // An emptied entry keeps the next visit to the page from starting with the old name.
        EXPECT_TRUE(entry.text.IsEmpty());
        // Over the network a save is a command; a record is still written here.
        services.isConnected = true;
        entry.SetText(u"Beta");
        // Nothing is written here in a network game; the services see a command and no "file" line
        // for Beta.
        save.Save(false);
        record.fileNameTextEntry.textEntry.SetText(u"Gamma");
        record.Save(false);
        // The number is the saved game's type: the save page writes type 0 and the record page
        // type 5.
        EXPECT_EQ((std::vector<std::string>{"file 0 Alpha", "save command Beta", "file 5 Gamma"}), services.sent);

        // An existing name asks first; cancelling keeps the typed name, accepting saves over it.
        services.sent.clear();
        services.isConnected = false;
        // The type is included, so this is a clash for the save page, which writes type 0.
        services.existing = {"0 Alpha"};
        menu.Open();
        entry.SetText(u"Alpha");
        // Stops at the question: the dialog opens, the menu stays open and nothing has been
        // written yet.
        save.Save(false);
        EXPECT_TRUE(save.overwriteDialog.IsOpen());
        EXPECT_TRUE(menu.IsOpen());
        save.overwriteDialog.Close();
        EXPECT_EQ(std::u16string(u"Alpha"), entry.text.Get());
        EXPECT_TRUE(services.sent.empty());
        // The typed name survived the cancel, so the same call asks again without the name being
        // entered a second time.
        save.Save(false);
        // Accepting finishes the save that was waiting, and the menu closes as it does after an
        // ordinary save.
        EXPECT_TRUE(save.overwriteDialog.OnAccept());
        EXPECT_EQ((std::vector<std::string>{"file 0 Alpha"}), services.sent);
        EXPECT_FALSE(menu.IsOpen());
        capture.ExpectNone();
    }

    // The load and watch pages list the kind's files newest first and load
    // the chosen one through the game: a saved game for the local player, a
    // recording as a playback; neither tab opens in a network game or a
    // tutorial. The save page lists the files it writes without choosing
    // one; choosing puts the name in the entry and typing clears the choice.
    TEST(EscapeMenuFilePagesTest, TheLoadPagesLoadTheChosenFileAndTheSavePageListsWithoutChoosing)
    {
        Kvar::Test::KitSoundWorld sounds;
        ReportCapture capture;
        Kvar::Test::TempFolder user;
        // Points the user data at the temporary folder for as long as this object lives, so it is
        // set before any file is written.
        Kvar::Test::ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", user.Native().c_str()};
        Kvar::Test::SavedGameFiles files{user};
        Kvar::Test::TestRaceCatalog races;
        PlayerSetupScenario two;
        two.playerCount = 2;
        PlayerSetup played;
        played.SetUpSinglePlayerSkirmish(two, u"Pilot", 0, 0, 0);
        Kvar::Test::SavedGameFiles::Header header;
        // The times are given and not taken from the clock. The older file is written first, so
        // the order in the list cannot come from the order of creation.
        for (const auto& [name, time] : {std::pair<const char*, long long>{"Older", 1000000}, {"Newer", 2000000}})
        {
            header.writeTime = time;
            files.Write(GameSaveType::SavedSinglePlayer, name, header, &played);
        }
        // A recording has another type, so it must turn up on the watch page and not among the
        // saved games.
        files.Write(GameSaveType::RecordedSinglePlayer, "Duel", header, &played);

        ScreenTestServices services;
        // From here on the pages see these files through the services.
        services.savedGames = &files.saves;
        EscapeMenuScreen menu;
        menu.SetServices(&services, &services);
        for (auto [isConnected, isTutorial, isEnabled] :
             {std::tuple{false, false, true}, std::tuple{true, false, false}, std::tuple{false, true, false}})
        {
            services.isConnected = isConnected;
            services.isTutorial = isTutorial;
            // Both pages follow the same rule: a network game or a tutorial is enough to keep the
            // tab shut.
            EXPECT_EQ(isEnabled, menu.loadPage.IsTabEnabled());
            EXPECT_EQ(isEnabled, menu.watchPage.IsTabEnabled());
        }
        services.isConnected = false;
        services.isTutorial = false;

        EscapeMenuLoadGameContentWindow& load = menu.loadPage;
        // Activating the tab reads the files and chooses the first one, so the load button works
        // without a click in the list.
        load.OnTabActivated();
        ASSERT_EQ(2, load.fileNameList.list.GetItemCount());
        EXPECT_EQ(std::u16string(u"Newer"), load.fileNameList.GetSelectedFileName());
        EXPECT_TRUE(load.IsWindowEnabled(&load.loadButton));
        load.OnButtonPressed(&load.loadButton, 1);
        EscapeMenuLoadGameContentWindow& watch = menu.watchPage;
        watch.OnTabActivated();
        watch.OnButtonPressed(&watch.loadButton, 1);
        // The number after "as" is the setup's type. Both files were written with the same setup,
        // yet the two numbers differ, so the way of loading has a part in choosing it.
        EXPECT_EQ((std::vector<std::string>{"load 0 Newer as 3 Pilot", "load 4 Duel as 4 Pilot"}), services.sent);
        // The next recorded kind has no file: nothing to load.
        watch.selectGameSaveTypeWindow.OnButtonPressed(&watch.selectGameSaveTypeWindow.changeTypeButton, 1);
        // Changing the kind reads the list again; with no entry nothing can be chosen, and the
        // button goes off.
        EXPECT_EQ(0, watch.fileNameList.list.GetItemCount());
        EXPECT_FALSE(watch.IsWindowEnabled(&watch.loadButton));

        EscapeMenuSaveGameContentWindow& save = menu.savePage;
        save.OnTabActivated();
        EXPECT_EQ(2, save.fileNameList.list.GetItemCount());
        // If a file were chosen on opening, its name would stand in the entry and a quick save
        // would aim at an existing game.
        EXPECT_FALSE(save.fileNameList.IsFileNameSelected());
        EXPECT_EQ(GalaxyInfoWindow::ShowsNothing, save.galaxyInfoWindow.GetMode());
        // Index 1 is the second newest file. Choosing it fills the entry and keeps the choice, so
        // setting the name from the list does not count as typing.
        save.fileNameList.list.SetItemSelected(1, true);
        EXPECT_EQ(std::u16string(u"Older"), save.fileNameTextEntry.textEntry.text.Get());
        EXPECT_TRUE(save.galaxyInfoWindow.IsShownValid());
        // Called by hand as typing would call it: the name may no longer match the chosen file, so
        // the choice and the galaxy's details go.
        save.OnTextChanged(&save.fileNameTextEntry.textEntry);
        EXPECT_FALSE(save.fileNameList.IsFileNameSelected());
        EXPECT_EQ(GalaxyInfoWindow::ShowsNothing, save.galaxyInfoWindow.GetMode());
        // The record page lists the records.
        menu.recordPage.OnTabActivated();
        EXPECT_EQ(1, menu.recordPage.fileNameList.list.GetItemCount());
        capture.ExpectNone();
    }

    TEST(ResearchArrowTypeTest, TheStepBetweenTwoSubjectsChoosesTheArrow)
    {
        using A = ResearchArrowType;
        // Each place is a field, a block and a cell. Rows grow downwards, so from (3, 4) to (4, 3)
        // is one up and one right.
        struct Case
        {
            A::Place from;
            A::Place to;
            A::Enum type;
        };
        const int c = ResearchField::Combat;
        // Steps without an arrow of their own give None, such as two right and one down. Between
        // blocks the lower cell has to be in row 0: from (3, 0) there is an arrow up, from (3, 1)
        // there is none. Another field gives OtherTab even for cells that would be neighbours.
        const Case cases[] = {
            {{c, 0, {3, 4}}, {c, 0, {4, 3}}, A::Up1Right1},
            {{c, 0, {3, 4}}, {c, 0, {3, 5}}, A::Down1},
            {{c, 0, {3, 4}}, {c, 0, {3, 2}}, A::Up2},
            {{c, 0, {3, 4}}, {c, 0, {7, 4}}, A::Right4},
            {{c, 0, {3, 4}}, {c, 0, {5, 5}}, A::None},
            {{c, 0, {3, 4}}, {c, 1, {3, 0}}, A::BlockDown1},
            {{c, 0, {3, 4}}, {c, 1, {4, 0}}, A::Right1BlockDown1},
            {{c, 0, {3, 4}}, {c, 1, {6, 0}}, A::None},
            {{c, 1, {3, 0}}, {c, 0, {4, 5}}, A::BlockUp1},
            {{c, 1, {3, 1}}, {c, 0, {4, 5}}, A::None},
            {{c, 0, {3, 4}}, {ResearchField::Defense, 0, {4, 4}}, A::OtherTab},
        };
        for (const Case& test : cases)
        {
            EXPECT_EQ(test.type, A::Get(test.from, test.to))
                << test.from.pos.x << "," << test.from.pos.y << " -> " << test.to.pos.x << "," << test.to.pos.y;
        }
        ReportCapture capture;
        EXPECT_EQ(std::u16string(u"OtherTab"), A::ToString(A::OtherTab));
        // Count is no arrow: the text is empty and the call is reported, which is the "false"
        // expected next.
        EXPECT_EQ(std::u16string(), A::ToString(A::Count));
        capture.Expect({u"false"});
    }

    namespace
    {
        // A combat field of "Base" (0, 0) and "Next" (1, 0), which needs Base;
        // "Edge" in the grid's last cell; three subjects the page cannot
        // place; an artifact; no diplomacy subject.
        class ResearchScreenTest : public ::testing::Test
        {
        protected:
            ResearchScreenTest()
            {
                // The third number is the subject's highest level, 2 for Base, so that it can be
                // held in part.
                Place(game.AddSubject(u"Base", ResearchField::Combat, 2), 0, 0, 0);
                ResearchSubjectDef& next = game.AddSubject(u"Next", ResearchField::Combat, 1, 1);
                Place(next, 0, 1, 0);
                // Next asks for level 1 of Base, and nothing is researched at the start, so Next
                // is refused until then.
                next.researchSubjectDef.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Base"), 1));
                // The last cell that fits: a page has three blocks of 20 columns and 10 rows. The
                // next three subjects each go one past a limit, with block 3, column 20 and row
                // 10.
                Place(game.AddSubject(u"Edge", ResearchField::Combat, 1), 2, 19, 9);
                Place(game.AddSubject(u"FourthBlock", ResearchField::Combat, 1), 3, 0, 0);
                Place(game.AddSubject(u"PastTheColumns", ResearchField::Combat, 1), 0, 20, 0);
                Place(game.AddSubject(u"PastTheRows", ResearchField::Combat, 1), 0, 0, 10);
                Place(game.AddSubject(u"Hulls", ResearchField::Defense, 1), 0, 0, 0);
                Place(game.AddSubject(u"Relic", ResearchField::Artifact, 1), 0, 0, 0);
                game.Start(1);
                // The reader's word on the two cells off their tier's column.
                const std::u16string offColumn =
                    u"A research subject's tier is not its column on the research screen (kept as read).\n";
                const std::vector<std::u16string> whats = capture.TakeWhats();
                // These are Edge and PastTheColumns: both have tier 0 but stand in columns 19 and
                // 20. Next has tier 1 and stands in column 1, so it is not reported.
                EXPECT_EQ(2u, whats.size());
                for (const std::u16string& what : whats)
                {
                    // Only the opening is compared, since the rest of each report may name its
                    // subject.
                    EXPECT_EQ(offColumn, what.substr(0, offColumn.size()));
                }
                game.World().localPlayerIndex = 0;
                screen.SetServices(&services, &services);
                // Set by hand because no window file is read for this screen; the blinking test
                // counts on three seconds.
                screen.buttonSharedDef.requiredAsPrerequisiteOverlayTime = 3.0f;
            }

            // Stores the place unchecked, so that bad places get as far as the screen and are
            // refused there.
            static void Place(ResearchSubjectDef& record, int block, int x, int y)
            {
                record.researchSubjectDef.researchWindowLocation.block = block;
                record.researchSubjectDef.researchWindowLocation.pos = Point(x, y);
            }

            // Looks on the combat page, and the cell has to exist there; it need not hold a
            // subject.
            ResearchSubjectButton& Button(int block, int x, int y)
            {
                return screen.GetPageOfField(ResearchField::Combat)->GetBlock(block).GetButton(Point(x, y));
            }

            ReportCapture capture;
            Kvar::Test::FakeClock clock;
            TestPlayerGame game;
            ScreenTestServices services;
            ResearchScreen screen;
        };
    }

    TEST_F(ResearchScreenTest, SubjectsGoToTheirCellsAndBadPlacesAreReportedAndSkipped)
    {
        screen.Rebuild(&game.Player(0));
        capture.Expect({u"ResearchSubject has invalid ResearchWindow block: FourthBlock\n",
                        u"ResearchWindow GridPoint Not Valid: PastTheColumns\n",
                        u"ResearchWindow GridPoint Not Valid: PastTheRows\n"});
        // Compared by address: the button must refer to the player's own subject and not to a copy
        // or to the definition.
        EXPECT_EQ(&game.SubjectEntity(0, u"Base"), Button(0, 0, 0).GetSubject());
        EXPECT_EQ(&game.SubjectEntity(0, u"Next"), Button(0, 1, 0).GetSubject());
        EXPECT_EQ(&game.SubjectEntity(0, u"Edge"), Button(2, 19, 9).GetSubject());
        // A button joins its block when its cell is used; the empty cell in the next check has no
        // parent.
        EXPECT_EQ(&screen.GetPageOfField(ResearchField::Combat)->GetBlock(2), Button(2, 19, 9).parent);
        EXPECT_EQ(nullptr, Button(0, 0, 1).parent);

        // Combat and defense have subjects; diplomacy and non-combat none; fleet and artifact always.
        std::vector<int> fields;
        for (int i = 0; i < screen.tabWindow.GetTabCount(); ++i)
        {
            // Goes through the tabs by position and asks each for its field, which gives both the
            // fields that have a tab and their order.
            screen.tabWindow.SelectTab(i);
            fields.push_back(screen.GetCurrentField());
        }
        EXPECT_EQ((std::vector<int>{ResearchField::Combat, ResearchField::Defense, ResearchField::Fleet,
                                    ResearchField::Artifact}),
                  fields);
        screen.SelectField(ResearchField::Combat);
        // Neither this field nor Diplomacy has a tab here, so both calls leave Combat selected.
        screen.SelectField(ResearchField::PactBonus);
        screen.SelectField(ResearchField::Diplomacy);
        EXPECT_EQ(ResearchField::Combat, screen.GetCurrentField());

        // A second rebuild takes the same cells: nothing is taken twice.
        screen.Rebuild(&game.Player(0));
        capture.Expect({u"ResearchSubject has invalid ResearchWindow block: FourthBlock\n",
                        u"ResearchWindow GridPoint Not Valid: PastTheColumns\n",
                        u"ResearchWindow GridPoint Not Valid: PastTheRows\n"});
    }

    TEST_F(ResearchScreenTest, ClicksBuyAndTakeBackLevelsByCommandAndAMissingPrerequisiteBlinks)
    {
        screen.Rebuild(&game.Player(0));
        capture.Expect({u"ResearchSubject has invalid ResearchWindow block: FourthBlock\n",
                        u"ResearchWindow GridPoint Not Valid: PastTheColumns\n",
                        u"ResearchWindow GridPoint Not Valid: PastTheRows\n"});
        // The clock counts milliseconds: a blink that starts at 10000 and lasts 3.0 seconds ends
        // at 13000, between the two times checked below.
        clock.SetRealTime(10000);

        // Next needs Base: nothing is sent, and Base blinks for three seconds of real time.
        EXPECT_TRUE(Button(0, 1, 0).OnCursorButtonClicked(Point(), 0));
        // The click itself was taken, so it does not fall through to anything behind the button,
        // but no command came of it.
        EXPECT_TRUE(services.sent.empty());
        // The status check's message to the player, in a test without its string table and chat (a
        // string-table miss is told once per run).
        for (const std::u16string& text : capture.TakeTexts())
        {
            EXPECT_TRUE(text == u"m_HasStartedUp" || text.starts_with(u"Failed to find StringID: 'Base'."));
        }
        EXPECT_TRUE(Button(0, 0, 0).IsShowingRequiredAsPrerequisite());
        clock.SetRealTime(12900);
        EXPECT_TRUE(Button(0, 0, 0).IsShowingRequiredAsPrerequisite());
        clock.SetRealTime(13100);
        EXPECT_FALSE(Button(0, 0, 0).IsShowingRequiredAsPrerequisite());

        // Nothing bought: a right click sends nothing; a left click buys one level.
        Button(0, 0, 0).OnCursorButtonClicked(Point(), 1);
        EXPECT_TRUE(services.sent.empty());
        // The services do not execute the command, so Base stays at level 0 after it. The next
        // step adds the pending level by hand.
        Button(0, 0, 0).OnCursorButtonClicked(Point(), 0);
        EXPECT_EQ((std::vector<std::string>{"add 0 Base"}), services.sent);

        // A level requested and not yet executed counts as researched: the right click takes it back.
        game.Subject(0, u"Base").AddPendingQueuedLevelChange(1);
        EXPECT_TRUE(Button(0, 0, 0).IsResearched());
        // Takes back the level that is only requested. The two clicks after it, one with a third
        // button and one on an empty cell, must send nothing.
        Button(0, 0, 0).OnCursorButtonClicked(Point(), 1);
        Button(0, 0, 0).OnCursorButtonClicked(Point(), 2);
        Button(0, 0, 1).OnCursorButtonClicked(Point(), 0);
        EXPECT_EQ((std::vector<std::string>{"add 0 Base", "remove 0 Base"}), services.sent);
        capture.ExpectNone();
    }

    TEST_F(ResearchScreenTest, AButtonShowsTheLevelsQueuedAndHeldInItsCorners)
    {
        // The numbers are painted through this format, so it has to be in the table or no plain
        // digit would come out.
        Kvar::Test::TestStringTable strings({std::pair<std::string, std::string>{"IDS_HUDICON_NUMENTITIES_FORMAT", "%d"}});
        screen.Rebuild(&game.Player(0));
        capture.TakeAll();
        ResearchSubjectButton& base = Button(0, 0, 0);
        // The button is painted without a layout, so it needs an area of its own for its corners
        // to differ.
        base.area = Rectangle(0, 0, 64, 64);
        // The texts the button's painting queued, with their areas.
        const auto paintedNumbers = [&] {
            // The painter is shared: it is flushed before, to drop texts queued earlier, and
            // after, so that nothing is left for the next call.
            g_WindowPainter.Flush();
            base.Paint(Point());
            std::vector<std::pair<std::u16string, Rectangle>> texts;
            for (int i = 0; i < g_WindowPainter.GetFontTextCount(); ++i)
            {
                const FontTextInfo* info = g_WindowPainter.GetFontTextInfo(i);
                // Empty texts are passed over, so a corner with nothing to say does not count.
                if (info->text.Get()[0] != 0)
                {
                    texts.emplace_back(info->text.Get(), info->area);
                }
            }
            g_WindowPainter.Flush();
            return texts;
        };
        EXPECT_TRUE(paintedNumbers().empty());
        // One level held of two and one requested: the request at the bottom, the level at the top.
        game.Subject(0, u"Base").SetResearchedLevel(1);
        game.Subject(0, u"Base").AddPendingQueuedLevelChange(1);
        const auto both = paintedNumbers();
        ASSERT_EQ(both.size(), 2u);
        // Both texts read "1", so it takes their areas to tell them apart: the first one painted
        // is the request, and its larger top puts it lower down.
        EXPECT_EQ(both[0].first, u"1");
        EXPECT_EQ(both[1].first, u"1");
        EXPECT_GT(both[0].second.top, both[1].second.top);
        // At the last level only the queue's corner could speak, and it has nothing queued.
        game.Subject(0, u"Base").RemoveOldestPendingQueuedLevelChange();
        // Level 2 is the highest for Base. A subject that is complete shows no number, so with the
        // queue emptied nothing is painted.
        game.Subject(0, u"Base").SetResearchedLevel(2);
        EXPECT_TRUE(paintedNumbers().empty());
        capture.TakeAll();
    }

    TEST_F(ResearchScreenTest, TheTutorialOpensAFieldsPageAndClosesTheHUDsResearchScreen)
    {
        // The HUD has a research screen of its own, so the fixture's screen takes no part in this
        // test.
        Kvar::Test::HUDDriver driver(1024, 768);
        HUD& hud = driver.Hud();
        ResearchScreen& research = *hud.GetResearchScreen();
        // The places are checked again for the HUD's screen, which is why the same three reports
        // come once more.
        hud.RebuildScreens();
        capture.Expect({u"ResearchSubject has invalid ResearchWindow block: FourthBlock\n",
                        u"ResearchWindow GridPoint Not Valid: PastTheColumns\n",
                        u"ResearchWindow GridPoint Not Valid: PastTheRows\n"});

        // The tutorial opens a field's page and closes the screen; a field outside 0 to 5 keeps the page.
        hud.GetTutorialView().OpenResearchScreen(ResearchField::Defense);
        EXPECT_TRUE(research.IsOpen());
        EXPECT_EQ(ResearchField::Defense, research.GetCurrentField());
        hud.GetTutorialView().CloseResearchScreen();
        EXPECT_FALSE(research.IsOpen());
        // 7 is no field, yet the screen opens; it keeps Defense from the visit before.
        hud.GetTutorialView().OpenResearchScreen(7);
        EXPECT_TRUE(research.IsOpen());
        EXPECT_EQ(ResearchField::Defense, research.GetCurrentField());

        capture.ExpectNone();
    }

    TEST(ResearchScreenCloseTest, AReleaseOutsideTheScreenClosesItAndOneInsideOrOnTheQuickMarketDoesNot)
    {
        ReportCapture capture;
        Kvar::Test::HUDDriver driver(1280, 800);
        HUD& hud = driver.Hud();
        ResearchScreen& research = *hud.GetResearchScreen();
        // -1 opens the screen without choosing a field.
        hud.OpenResearchScreen(-1);
        ASSERT_TRUE(research.IsOpen());
        // The screen is 1024 wide and centred in 1280: (1280 - 1024) / 2 = 128. A release right of
        // 1152 is therefore outside.
        EXPECT_EQ(Rectangle(128, 0, 1152, 768), research.area);
        research.OnCursorButtonUp(Point(640, 400), 0);
        EXPECT_TRUE(research.IsOpen());
        // The quick market, shown right of the screen, keeps it open.
        QuickMarketWindow& market = *hud.GetQuickMarketWindow();
        market.isVisible = true;
        // Lies wholly to the right of 1152, so no point can be in both the market and the screen.
        market.area = Rectangle(1160, 40, 1270, 190);
        // Outside the screen, since 1200 is past 1152, but inside the market. Buying there must
        // not close the research screen.
        research.OnCursorButtonUp(Point(1200, 100), 0);
        EXPECT_TRUE(research.IsOpen());
        // The same column but below the market's bottom edge of 190, so this release belongs to
        // neither.
        research.OnCursorButtonUp(Point(1200, 300), 0);
        EXPECT_FALSE(research.IsOpen());
        capture.ExpectNone();
    }

    TEST(HUDPlayerScreenTest, NoticesMarkTheOtherPlayersPageAndAChangeOfActivePlayerRebuildsThePages)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.Start(3);
        game.World().localPlayerIndex = 0;
        // The player system gets the setup before the active player is chosen from it; the pages
        // are built from both.
        game.World().GetPlayerSystem()->SetPlayerSetup(game.World().playerSetup);
        game.World().GetPlayerSystem()->SetActivePlayerIndex(0);
        Kvar::Test::HUDDriver driver(1024, 768);
        HUD& hud = driver.Hud();
        PlayerScreen& players = *hud.GetPlayerScreen();
        hud.RebuildScreens();
        ASSERT_EQ((std::vector<int>{0, 1, 2}), PagePlayers(players));

        // A quest from a player, or an alliance change between the local player and another, marks that page.
        hud.OnQuestReceived(1);
        // The local player comes second here, so the mark has to go to the other of the two,
        // whichever place it has in the call.
        hud.OnAllianceChanged(2, 0);
        EXPECT_TRUE(players.GetPage(1)->hasNews);
        EXPECT_TRUE(players.GetPage(2)->hasNews);
        // Visiting the two pages in turn is enough to clear both marks.
        players.OpenOnPlayer(1);
        players.OpenOnPlayer(2);
        EXPECT_FALSE(players.HasTabWithNews());
        // One between two other players concerns no page.
        hud.OnAllianceChanged(1, 2);
        EXPECT_FALSE(players.HasTabWithNews());

        // Opening the screen on a player shows that player's page.
        hud.OpenPlayerScreen(2);
        // The pages stand in the order 0, 1, 2, and the HUD's call chooses by player.
        EXPECT_EQ(2, players.GetCurrentTabPlayerIndex());

        // A change of the active player builds the pages again around it.
        game.World().GetPlayerSystem()->SetActivePlayerIndex(1);
        // The HUD is told by hand; changing the player system alone is not relied on to reach it.
        hud.OnActivePlayerChanged();
        EXPECT_EQ((std::vector<int>{1, 0, 2}), PagePlayers(players));
        // Leaves the HUD's player screen empty, so that its destruction adds no report to the two
        // expected below.
        players.ClearTabs();
        capture.Expect({u"SetActivePlayerIndex:0\n", u"SetActivePlayerIndex:1\n"});
    }

    TEST(HUDRelationshipsScreenTest, ANearVictoryMarksThePlayersPageAndItsButtonAndTheScreenFollowsTheActivePlayer)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.Start(3);
        game.World().localPlayerIndex = 0;
        game.World().GetPlayerSystem()->SetPlayerSetup(game.World().playerSetup);
        game.World().GetPlayerSystem()->SetActivePlayerIndex(0);
        Kvar::Test::HUDDriver driver(1024, 768);
        HUD& hud = driver.Hud();
        RelationshipsScreen& relationships = *hud.GetRelationshipsScreen();
        // Both ways of asking the HUD must give the same object, or a notice could mark one screen
        // while another is shown.
        EXPECT_EQ(&relationships, static_cast<RelationshipsScreen*>(hud.GetScreen(HUD::Screen::Relationships)));
        hud.RebuildScreens();
        ASSERT_EQ(3, relationships.GetPageCount());
        // The active player's page stands first, which the last part of the test relies on.
        EXPECT_EQ(0, relationships.GetPage(0)->GetPlayerIndex());

        // The galaxy's notice reaches the page of that player, and only this machine's screen.
        hud.OnDiplomaticVictoryNear(2);
        EXPECT_TRUE(relationships.GetPage(2)->hasNews);
        EXPECT_TRUE(relationships.HasNews());
        // Showing the page counts as reading the news, as it does on the player screen.
        relationships.ShowPlayerPage(2);
        EXPECT_FALSE(relationships.HasNews());

        // A change of the active player builds the pages again around it.
        game.World().GetPlayerSystem()->SetActivePlayerIndex(2);
        hud.OnActivePlayerChanged();
        // The first page belongs to player 2 now: the order was built again and not just another
        // tab selected.
        EXPECT_EQ(2, relationships.GetPage(0)->GetPlayerIndex());
        // The change of player built the pages of both screens, so both are emptied before the
        // driver goes.
        relationships.RemoveAllPages();
        hud.GetPlayerScreen()->ClearTabs();
        capture.Expect({u"SetActivePlayerIndex:0\n", u"SetActivePlayerIndex:2\n"});
    }

    TEST(PlayerAllianceNoticeTest, AnAllianceChangeTellsTheGalaxysNoticesOfBothPlayers)
    {
        ReportCapture capture;
        TestPlayerGame game;
        game.Start(2);
        game.Player(0).ChangeAlliance(1, AllianceType::CeaseFire, true);
        // The same alliance again changes nothing, so neither a second notice nor a second report
        // may follow.
        game.Player(0).ChangeAlliance(1, AllianceType::CeaseFire, true);
        // One notice carries both players, the one who acted first and then the other.
        EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}}), game.World().allianceNotices);
        capture.Expect({u"DIPLOMACY: Player 0 Offer CeaseFire w/r to Player 1 at 0.000000\n"});
    }
}
