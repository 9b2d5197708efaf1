/*
 * Runs the single-player setup screen with its tab pages over scenario and save files written by
 * the tests, and checks what each page hands to the game setup. The fixture registers a recording
 * setup and a save system in the front end's services, then creates the screens. A test shows a
 * tab, presses a button of its page and reads back which call arrived and with which galaxy and
 * players. Skirmishes and saved games go through the lobby, while tutorials, recordings and
 * previews start at once. The remembered tab travels through the global settings, read on opening
 * and written on closing.
 */
#include "Game/Window/Screens/SinglePlayerSetupScreen.h"

#include "Engine/Core/Settings.h"
#include "Game/Core/Achievements.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupScenario.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Support/TestRaceCatalog.h"
#include "FrontEndTestWorld.h"
#include "SavedGameFiles.h"
#include "SinglePlayerScreenFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Status = PlayerSetupSlotStatus;

        // The game setup's seam: what the pages hand on is recorded.
        class RecordingLobbySetup final : public LobbyScreenSetup, public SetupPanelServices
        {
        public:
            PlayerSetup& GetPlayerSetup() override { return players; }
            GalaxySetup& GetGalaxySetup() override { return galaxy; }
            const SetupPanelServices& GetPanelServices() const override { return *this; }
            void StartGame() override { calls.push_back("StartGame"); }
            // Both setups are copied, so the test can inspect them after the press whatever the
            // page does with its own.
            void OpenSinglePlayerGameLobby(const GalaxySetup& g, const PlayerSetup& p) override
            {
                calls.push_back("OpenSinglePlayerGameLobby");
                galaxy = g;
                players = p;
            }
            void SetupAndStartGame(const GalaxySetup& g, const PlayerSetup& p) override
            {
                calls.push_back("SetupAndStartGame");
                galaxy = g;
                players = p;
            }

            const char16_t* GetLocalPlayerName() const override { return u"Pilot"; }
            GameSetupNetwork& GetNetwork() const override { return m_Network; }
            bool IsHostingOnLobbyProxy() const override { return false; }

            PlayerSetup players;
            GalaxySetup galaxy;
            // Never cleared, so comparing the whole list with one name also shows that no other
            // call came before or after it.
            std::vector<std::string> calls;

        private:
            mutable GameSetupNetwork m_Network;
        };

        class SinglePlayerSetupScreenTest : public Kvar::Test::FrontEndTestWorld
        {
        protected:
            SinglePlayerSetupScreenTest()
            {
                Kvar::Test::AddSinglePlayerScreenFiles(data);
                // Fetched, extended and set back so that the base class's entries survive; the
                // pages receive these services when the screens are created on the lines below.
                FrontEndServices services = frontEnd.GetServices();
                services.lobbySetup = &setup;
                services.savedGames = &files.saves;
                frontEnd.SetServices(services);
                frontEnd.CreateScreens();
                screen = dynamic_cast<SinglePlayerSetupScreen*>(frontEnd.GetScreen(FrontEndScreenIndex::SinglePlayerSetup));
            }

            Kvar::Test::TestRaceCatalog races;
            // The tests overwrite this global setting with tabs of their own, hence the scoped
            // guard around it.
            Kvar::Test::ScopedSettings tabSetting{Settings::Index::LastSinglePlayerSetupTab};
            RecordingLobbySetup setup;
            Kvar::Test::SavedGameFiles files{userFolder};
            // Belongs to the front end and is good until the screens are destroyed; a test that
            // makes them again has to fetch it again.
            SinglePlayerSetupScreen* screen = nullptr;
        };
    }

    TEST_F(SinglePlayerSetupScreenTest, OpensOnTheRememberedTabAndClosingStoresTheShownOne)
    {
        ASSERT_NE(nullptr, screen);
        // A stored number is used as the tab's index, up to 6 in this table. 7 and -3 try both
        // sides of the range and must not select a tab that does not exist.
        const struct
        {
            int stored;
            int shown;
        } cases[] = {{1, SinglePlayerSetupScreen::NewGameTab},
                     {4, SinglePlayerSetupScreen::PlayerSetupTab},
                     {6, SinglePlayerSetupScreen::AchievementsTab},
                     // A damaged settings file: the first tab.
                     {7, SinglePlayerSetupScreen::TutorialTab},
                     {-3, SinglePlayerSetupScreen::TutorialTab}};
        for (const auto& c : cases)
        {
            g_Settings.SetInt(Settings::Index::LastSinglePlayerSetupTab, c.stored);
            // The setting is read on each opening, so the same screen can be opened again and
            // again with another value.
            screen->OnScreenOpened();
            EXPECT_EQ(c.shown, screen->GetCurrentTab()) << "stored " << c.stored;
        }
        // The last case left -3 in the settings, so a valid tab is stored again before the pages'
        // visibility is checked.
        g_Settings.SetInt(Settings::Index::LastSinglePlayerSetupTab, 1);
        screen->OnScreenOpened();
        EXPECT_TRUE(screen->newGamePage.isVisible);
        EXPECT_FALSE(screen->tutorialPage.isVisible);
        // Another tab than the one opened with, so that the number stored on closing must come
        // from the tab then shown.
        screen->tabWindow.SelectTab(SinglePlayerSetupScreen::PlayerSetupTab);
        screen->OnScreenClosed();
        EXPECT_EQ(SinglePlayerSetupScreen::PlayerSetupTab, g_Settings.GetInt(Settings::Index::LastSinglePlayerSetupTab));
        // The settings file was written.
        const std::vector<std::u16string> saved = reports.TakeTexts();
        ASSERT_EQ(1u, saved.size());
        // Searching backwards from position 0 can match nowhere but at the start, so this tests
        // the prefix and leaves the rest of the line open.
        EXPECT_EQ(0u, saved[0].rfind(u"Settings Saved: ", 0));

        // Closing the tab window leads back to the main menu, whereas OnScreenClosed above stored
        // the tab.
        screen->OnTabWindowClosed();
        EXPECT_EQ(FrontEndScreenIndex::MainMenu, frontEnd.GetScreenToOpen());
        reports.ExpectNone();
    }

    TEST_F(SinglePlayerSetupScreenTest, PlayIsEnabledOnlyWithAScenarioAndOpensTheLobbyWithASkirmish)
    {
        ASSERT_NE(nullptr, screen);
        SinglePlayerNewGameContentWindow& page = screen->newGamePage;
        // No scenario in the test's data: nothing selected, no play.
        page.OnTabActivated();
        // The fixture's manifest lists no files, so there is nothing to select. The rest of the
        // test relies on starting from this state.
        ASSERT_FALSE(page.galaxySetupWindow.HasSelectedScenario());
        EXPECT_FALSE(page.IsWindowEnabled(&page.playNewGameButton));
        EXPECT_TRUE(page.IsWindowEnabled(&page.galaxySetupWindow));

        // A press that is not the page's own button does nothing.
        page.OnButtonPressed(&screen->tutorialPage.buttons[0], 0);
        EXPECT_TRUE(setup.calls.empty());

        // One user scenario of two players: shown, it is selected and play opens the lobby.
        GalaxyScenario duel;
        duel.isBrowsable = true;
        // Two normal players and one star with one planet make a small map that leaves room for an
        // opponent beside the local player.
        for (int i = 0; i < 2; ++i)
        {
            GalaxyScenarioPlayer& player = duel.players.AddNew();
            player.nameInfo.designName = u"Player";
            player.isNormalPlayer = true;
        }
        duel.stars.AddNew().planets.AddNew();
        // Written to disk because the page finds scenarios through the file system; without the
        // file the later checks would mean nothing.
        ASSERT_TRUE(GalaxyScenarioFileSystem::SaveScenario(u"Duel", duel));
        page.galaxySetupWindow.scenarioFileLocationButton.value = GalaxyScenarioFileLocation::UserGenerated;
        // The button's value was set directly, so the window is told of the change by hand; that
        // makes it switch to the user's scenarios.
        page.galaxySetupWindow.OnStateChanged(&page.galaxySetupWindow.scenarioFileLocationButton);
        // Activated a second time, now that the file exists and its location is chosen, and this
        // time a scenario is selected.
        page.OnTabActivated();
        ASSERT_TRUE(page.galaxySetupWindow.HasSelectedScenario());
        EXPECT_TRUE(page.IsWindowEnabled(&page.playNewGameButton));
        page.OnButtonPressed(&page.playNewGameButton, 0);
        ASSERT_EQ(std::vector<std::string>{"OpenSinglePlayerGameLobby"}, setup.calls);
        EXPECT_EQ(PlayerSetupType::SinglePlayerSkirmish, setup.players.GetType());
        // The slots are counted instead of expected at fixed places: exactly one human, who must
        // carry the local player's name, and at least one AI.
        int humans = 0;
        int ais = 0;
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            const PlayerSetupSlot& slot = setup.players.GetSlot(i);
            humans += slot.status == Status::Human ? 1 : 0;
            ais += slot.status == Status::AI ? 1 : 0;
            if (slot.status == Status::Human)
            {
                EXPECT_EQ(std::u16string(u"Pilot"), slot.name.Get());
            }
        }
        EXPECT_EQ(1, humans);
        EXPECT_GE(ais, 1);
        reports.ExpectNone();
    }
}

namespace Kvar
{
    TEST_F(SinglePlayerSetupScreenTest, ATutorialButtonStartsItsTutorialAtOnceAgainstOneAI)
    {
        ASSERT_NE(nullptr, screen);
        // A stand-in for the first tutorial's scenario: a two-player map.
        data.Folder().WriteBytes("Galaxy/Tutorial-BasicGameplay.galaxy", ReadContentSetFile("Galaxy/Crossroads.galaxy"));
        // Replaces the fixture's empty manifest. The count must agree with the number of fileName
        // lines, and the name stands without its extension. Both files are written after the
        // screens were created, so the press has to read them afresh.
        data.Folder().WriteBytes("galaxy.manifest", "\xEF\xBB\xBFTXT\r\nfileCount 1\r\nfileName \"Tutorial-BasicGameplay\"\r\n");
        screen->tutorialPage.OnButtonPressed(&screen->tutorialPage.buttons[0], 0);
        ASSERT_EQ(std::vector<std::string>{"SetupAndStartGame"}, setup.calls);
        // The first button is number 0, and the same number arrives as the tutorial's type.
        EXPECT_EQ(0, setup.galaxy.tutorialType);
        EXPECT_EQ(PlayerSetupType::SinglePlayerTutorial, setup.players.GetType());
        const PlayerSetupSlot& local = setup.players.GetSlot(0);
        EXPECT_EQ(Status::Human, local.status);
        EXPECT_EQ(std::u16string(u"Pilot"), local.name.Get());
        // The tutorial fixes the local player's race, so the name is set and the random flag is
        // off.
        EXPECT_EQ(std::u16string(u"PlayerTech"), local.raceIfNotRandom.GetText());
        EXPECT_FALSE(local.isRaceRandom);
        // The opponent takes the slot right after the local player's.
        EXPECT_EQ(Status::AI, setup.players.GetSlot(1).status);
        reports.ExpectNone();
    }
}

namespace Kvar
{
    namespace
    {
        // Returns the rows in list order as copies, so the result stays as it was read when a step
        // of the selector refills the list.
        std::vector<std::u16string> Listed(const FileNameListWindow& list)
        {
            std::vector<std::u16string> names;
            for (int i = 0; i < list.list.GetItemCount(); ++i)
            {
                names.emplace_back(list.list.GetItem(i).text.Get());
            }
            return names;
        }

        // One press moves the selector on by one kind and the page's list follows, so the tests
        // reach a kind by counting steps from the one shown first.
        void StepSaveType(SelectGameSaveTypeWindow& selector)
        {
            selector.OnButtonPressed(&selector.changeTypeButton, ButtonPressSource::CURSOR_BUTTON_0);
        }
    }

    // The remembered recorded-game tab opens filled for the selector's kind;
    // another kind shows its own files; a recording plays back at once,
    // without the lobby; a kind without files cannot load.
    TEST_F(SinglePlayerSetupScreenTest, TheRecordedPageOpensFilledForItsKindAndARecordingPlaysAtOnce)
    {
        ASSERT_NE(nullptr, screen);
        // The player count is all that is filled in here; it is enough to set up a skirmish whose
        // players can be stored with a file.
        PlayerSetupScenario two;
        two.playerCount = 2;
        PlayerSetup played;
        played.SetUpSinglePlayerSkirmish(two, u"Pilot", 0, 0, 0);
        // Default header values, but with the skirmish's players stored alongside, so that the
        // page has a setup to play back.
        files.Write(GameSaveType::RecordedSinglePlayer, "Duel", {}, &played);
        files.Write(GameSaveType::AutoRecordedSinglePlayer, "AutoRecord-1", {}, &played);

        // The tab is chosen through the setting and not by SelectTab, which checks that opening
        // the screen also fills the page of the remembered tab.
        g_Settings.SetInt(Settings::Index::LastSinglePlayerSetupTab, SinglePlayerSetupScreen::RecordedGameTab);
        screen->OnScreenOpened();
        SinglePlayerLoadSavedGameContentWindow& page = screen->loadRecordedGamePage;
        ASSERT_EQ(SinglePlayerSetupScreen::RecordedGameTab, screen->GetCurrentTab());
        EXPECT_TRUE(page.isVisible);
        EXPECT_EQ(std::vector<std::u16string>{u"Duel"}, Listed(page.fileNameList));
        EXPECT_TRUE(page.IsWindowEnabled(&page.loadButton));

        StepSaveType(page.selectGameSaveTypeWindow);
        EXPECT_EQ(std::vector<std::u16string>{u"AutoRecord-1"}, Listed(page.fileNameList));
        page.OnButtonPressed(&page.loadButton, ButtonPressSource::CURSOR_BUTTON_0);
        // A recording goes directly to the start. Had the page opened the lobby, the other call's
        // name would stand here.
        ASSERT_EQ(std::vector<std::string>{"SetupAndStartGame"}, setup.calls);
        EXPECT_EQ(PlayerSetupType::SinglePlayerPlayRecording, setup.players.GetType());
        // Kind and file name travel in the galaxy setup; they must be those of the second file,
        // which was selected after the step, and not of Duel.
        EXPECT_EQ(GameSaveType::AutoRecordedSinglePlayer, setup.galaxy.savedGameType);
        EXPECT_EQ(std::u16string(u"AutoRecord-1"), setup.galaxy.savedGameFileName.Get());
        EXPECT_EQ(Status::Human, setup.players.GetSlot(0).status);

        // A further step reaches a kind for which no file was written, so the list is empty and
        // load goes off again.
        StepSaveType(page.selectGameSaveTypeWindow);
        EXPECT_TRUE(Listed(page.fileNameList).empty());
        EXPECT_FALSE(page.IsWindowEnabled(&page.loadButton));
        reports.ExpectNone();
    }

    // An automatic save opens the lobby with a loaded-game setup for the
    // local player; a header of another version never enables load.
    TEST_F(SinglePlayerSetupScreenTest, ASavedGameOpensTheLobbyAndAnUnreadableOneCannotLoad)
    {
        ASSERT_NE(nullptr, screen);
        PlayerSetupScenario two;
        two.playerCount = 2;
        PlayerSetup played;
        played.SetUpSinglePlayerSkirmish(two, u"Pilot", 0, 0, 0);
        // Stored with its players, unlike the old file below, which is refused for its version.
        files.Write(GameSaveType::AutoSavedSinglePlayer, "AutoSave-2", {}, &played);
        Kvar::Test::SavedGameFiles::Header old;
        old.version = GameSaveInfo::OLDEST_READ_VERSION - 1;
        files.Write(GameSaveType::SavedSinglePlayer, "Old", old);

        // Selecting the tab is enough to fill the page; no separate activation is needed here.
        screen->tabWindow.SelectTab(SinglePlayerSetupScreen::SavedGameTab);
        SinglePlayerLoadSavedGameContentWindow& page = screen->loadSavedGamePage;
        EXPECT_EQ(std::vector<std::u16string>{u"Old"}, Listed(page.fileNameList));
        // The old file is still listed. What blocks it is its header, so a selected file alone
        // does not enable load.
        EXPECT_FALSE(page.IsWindowEnabled(&page.loadButton));
        // Sent straight to the handler, past the disabled button, to show that the handler refuses
        // by itself.
        page.OnButtonPressed(&page.loadButton, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_TRUE(setup.calls.empty());

        StepSaveType(page.selectGameSaveTypeWindow);
        EXPECT_EQ(std::vector<std::u16string>{u"AutoSave-2"}, Listed(page.fileNameList));
        // Asserted, as the press below would do nothing with load disabled and the later checks
        // would fail for a misleading reason.
        ASSERT_TRUE(page.IsWindowEnabled(&page.loadButton));
        page.OnButtonPressed(&page.loadButton, ButtonPressSource::CURSOR_BUTTON_0);
        ASSERT_EQ(std::vector<std::string>{"OpenSinglePlayerGameLobby"}, setup.calls);
        // The type marks the setup as a loaded game, in contrast to the one used for playing a
        // recording, although both pages are of the same class.
        EXPECT_EQ(PlayerSetupType::SinglePlayerLoadSavedGame, setup.players.GetType());
        EXPECT_EQ(GameSaveType::AutoSavedSinglePlayer, setup.galaxy.savedGameType);
        EXPECT_EQ(Status::Human, setup.players.GetSlot(0).status);
        EXPECT_EQ(std::u16string(u"Pilot"), setup.players.GetSlot(0).name.Get());
        // The save system's line for the old header, as the panel reads it.
        const std::vector<std::u16string> lines = reports.TakeTexts();
        EXPECT_FALSE(lines.empty());
        // The header may be read more than once, so the number of lines is left open, but each
        // must be this one and no other report may hide among them.
        for (const std::u16string& line : lines)
        {
            EXPECT_EQ(u"Ignoring old Saved File - has old version...\n", line);
        }
    }

    TEST_F(SinglePlayerSetupScreenTest, WithTheUsersAchievementsTheLastTabShowsThemRebuiltOnEachShowing)
    {
        Kvar::Test::AddContentSetWindowFile(data, "AchievementsTabContent.window");
        Kvar::Test::TestStringTable contentStrings;
        // The services keep this object's address, so the screens made with it are destroyed at
        // the end of the test, before it goes out of scope.
        Achievements achievements;
        // The fixture made its screens without achievements. The page comes from the services at
        // creation, so they have to be destroyed, given the new service and created again.
        frontEnd.DestroyScreens();
        FrontEndServices services = frontEnd.GetServices();
        services.achievements = &achievements;
        frontEnd.SetServices(services);
        frontEnd.CreateScreens();
        // The old pointer went with the destroyed screens and must not be used again.
        screen = dynamic_cast<SinglePlayerSetupScreen*>(frontEnd.GetScreen(FrontEndScreenIndex::SinglePlayerSetup));
        ASSERT_NE(nullptr, screen);
        ASSERT_NE(nullptr, screen->achievementsPage);

        screen->tabWindow.SelectTab(SinglePlayerSetupScreen::AchievementsTab);
        EXPECT_EQ(screen->achievementsPage.get(), screen->tabWindow.GetActiveContent());
        // The list holds one row for each achievement type, so its length follows the enumeration
        // when a type is added.
        EXPECT_EQ(AchievementType::EnumSize, screen->achievementsPage->achievementsWindow.achievementsList.GetItemCount());
        frontEnd.DestroyScreens();
        reports.ExpectNone();
    }

    // The random galaxy page's preview saves the shown file and starts a
    // game of the edited random scenario with the local player alone; a
    // scenario drawn by hand cannot be previewed.
    TEST_F(SinglePlayerSetupScreenTest, PreviewSavesTheEditsAndStartsTheRandomScenarioAlone)
    {
        ASSERT_NE(nullptr, screen);
        GalaxyScenario random;
        random.isBrowsable = true;
        random.useRandomGenerator = true;
        // One star with room for 2 players; the edit below makes it 3, so the old and the new
        // value can be told apart.
        GalaxyScenarioRandomizer::StarParams star;
        star.maxPlayerCount = 2;
        random.randomizerParams.stars.Add(star);
        ASSERT_TRUE(GalaxyScenarioFileSystem::SaveScenario(u"Wild", random));
        // The same kind of scenario without the random generator switched on, which is what rules
        // out a preview.
        GalaxyScenario fixed;
        fixed.isBrowsable = true;
        ASSERT_TRUE(GalaxyScenarioFileSystem::SaveScenario(u"Drawn", fixed));

        screen->tabWindow.SelectTab(SinglePlayerSetupScreen::GalaxyRandomizerTab);
        GalaxyRandomizerWindow& editor = screen->galaxyRandomizerPage.galaxyRandomizerWindow;
        // Selects a row by its name, as the test does not rely on the order of the files. A name
        // that is not listed leaves the selection alone.
        const auto select = [&](const std::u16string& name) {
            for (int i = 0; i < editor.fileList.GetItemCount(); ++i)
            {
                if (name == editor.fileList.GetItem(i).text.Get())
                {
                    // The old selection is cleared first so that the wanted row ends up as the
                    // single one selected.
                    editor.fileList.ClearSelection();
                    editor.fileList.SetItemSelected(i, true);
                }
            }
        };
        select(u"Drawn");
        EXPECT_FALSE(editor.IsWindowEnabled(&editor.previewButton));
        // The handler is called although the button is disabled, and it must start nothing by
        // itself.
        editor.OnButtonPressed(&editor.previewButton, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_TRUE(setup.calls.empty());

        select(u"Wild");
        ASSERT_TRUE(editor.IsWindowEnabled(&editor.previewButton));
        editor.starPlayerCountTextEntry.textEntry.SetText(u"3");
        // The text was set by code, so the editor is told of it by hand; this is how the 3 gets
        // into the edited scenario.
        editor.OnTextChanged(&editor.starPlayerCountTextEntry.textEntry);
        editor.OnButtonPressed(&editor.previewButton, ButtonPressSource::CURSOR_BUTTON_0);
        ASSERT_EQ(std::vector<std::string>{"SetupAndStartGame"}, setup.calls);
        EXPECT_TRUE(setup.galaxy.isPreview);
        EXPECT_TRUE(setup.galaxy.useRandomScenario);
        // Asserted before the first star is read. The scenario itself is carried in the setup, and
        // its star must show the edited 3 and not the saved 2.
        ASSERT_EQ(1, setup.galaxy.randomScenario.randomizerParams.stars.Size());
        EXPECT_EQ(3u, setup.galaxy.randomScenario.randomizerParams.stars[0].maxPlayerCount);
        EXPECT_EQ(PlayerSetupType::GalaxyRandomizerPreview, setup.players.GetType());
        EXPECT_EQ(std::u16string(u"Pilot"), setup.players.GetSlot(0).name.Get());
        // The edit was saved with it.
        GalaxyScenario saved;
        // Loaded into a fresh object from the user's files, so the 3 proves that the preview wrote
        // the edit to disk and did not just pass it on in memory.
        ASSERT_TRUE(GalaxyScenarioFileSystem::LoadScenario(u"Wild", GalaxyScenarioFileLocation::UserGenerated, saved));
        EXPECT_EQ(3u, saved.randomizerParams.stars[0].maxPlayerCount);
        reports.ExpectNone();
    }
}
