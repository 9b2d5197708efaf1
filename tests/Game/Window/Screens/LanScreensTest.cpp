// The LAN setup screen and the LAN lobby on the front end, over a recording
// stand-in of the game setup's LAN seam that holds a real discovery client.

#include "Game/Window/Screens/MultiPlayerGameLobbyScreen.h"
#include "Game/Window/Screens/MultiPlayerSetupScreen.h"

#include "Engine/Core/Settings.h"
#include "Engine/Network/EndPoint.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Engine/Window/KeyEvent.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Galaxy/GalaxyScenarioPlayer.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Core/GameSaveInfo.h"
#include "Game/Player/PlayerSetupScenario.h"
#include "Game/Network/GameBroadcastServer.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Window/Screens/LanScreenSetup.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Support/LoopbackSetupNetwork.h"
#include "Support/LoopbackSockets.h"
#include "Support/TestRaceCatalog.h"
#include "FrontEndTestWorld.h"
#include "LanScreenFiles.h"
#include "SavedGameFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Status = PlayerSetupSlotStatus;

        // The game setup's seams: the lobby's setups are the host machine's
        // of a loopback network; what the LAN pages hand on is recorded.
        class RecordingLanSetup final : public LobbyScreenSetup, public SetupPanelServices, public LanScreenSetup
        {
        public:
            PlayerSetup& GetPlayerSetup() override { return network.Machine(machine); }
            GalaxySetup& GetGalaxySetup() override { return galaxy; }
            // One object implements the three interfaces, so the panel services are simply this
            // same object, seen through its second base.
            const SetupPanelServices& GetPanelServices() const override { return *this; }
            void StartGame() override { calls.push_back(u"StartGame"); }
            void OpenSinglePlayerGameLobby(const GalaxySetup&, const PlayerSetup&) override {}
            void SetupAndStartGame(const GalaxySetup&, const PlayerSetup&) override {}

            const char16_t* GetLocalPlayerName() const override { return u"Pilot"; }
            GameSetupNetwork& GetNetwork() const override { return m_Network; }
            bool IsHostingOnLobbyProxy() const override { return false; }

            bool IsBusy() const override { return isBusy; }
            bool IsClientConnected() const override { return isConnected; }
            // The line reads "HostGame name password new" or "... saved", with the name first
            // although the password is the earlier parameter. Both setups are copied, so a test
            // can look at them after the page's call has returned.
            void HostGame(const GalaxySetup& g, const PlayerSetup& p, const char16_t* password, const char16_t* name,
                          bool savedGame) override
            {
                calls.push_back(u"HostGame " + std::u16string(name) + u" " + password + (savedGame ? u" saved" : u" new"));
                hostedGalaxy = g;
                hostedPlayers = p;
            }
            void ConnectToHost(uint32_t address, int port) override
            {
                calls.push_back(u"ConnectToHost " + std::u16string(IpAddressToString(address).Get()));
                connectedPort = port;
            }
            bool DoesHostAskPassword() const override { return asksPassword; }
            // An empty password leaves the line "Join " with its trailing space, and the tests
            // compare against exactly that.
            void JoinGameServer(const char16_t* password) override { calls.push_back(u"Join " + std::u16string(password)); }
            void DisconnectClient() override { calls.push_back(u"DisconnectClient"); }
            void EndConnections() override { calls.push_back(u"EndConnections"); }
            void LeaveGame() override { calls.push_back(u"LeaveGame"); }
            // The slot is written as one character counted up from '0', so slot 2 saying "hi"
            // gives "Chat 2 hi". This holds for indices 0 to 9 only.
            void SendLobbyChatLine(const char16_t* text, int slotIndex) override
            {
                calls.push_back(u"Chat " + std::u16string(1, char16_t(u'0' + slotIndex)) + u" " + text);
            }
            GameBroadcastClient& GetDiscoveryClient() override { return discovery; }

            Kvar::Test::LoopbackSetupNetwork network{1};
            // Chooses whose player setup the lobby sees. Machine 0 is the host; a test sets 1 to
            // see the lobby as a client does.
            int machine = 0;
            GalaxySetup galaxy;
            GameBroadcastClient discovery;
            // Calls in the order they were made. Tests mostly compare the whole vector, so an
            // unexpected extra call fails them just as a missing one does.
            std::vector<std::u16string> calls;
            // The three flags below change only when a test sets them: ConnectToHost does not
            // raise isConnected, and HostGame does not raise isBusy.
            bool isBusy = false;
            bool isConnected = false;
            bool asksPassword = false;
            int connectedPort = 0;
            GalaxySetup hostedGalaxy;
            PlayerSetup hostedPlayers;

        private:
            // Mutable because GetNetwork is const in the interface yet hands out a reference that
            // can be modified.
            mutable GameSetupNetwork m_Network;
        };

        class LanScreensTest : public Kvar::Test::FrontEndTestWorld
        {
        protected:
            LanScreensTest()
            {
                Kvar::Test::AddLanScreenFiles(data);
                // A copy of the current services: only the three set below are replaced, the
                // others stay as they were, and nothing takes effect until SetServices hands the
                // copy back.
                FrontEndServices services = frontEnd.GetServices();
                services.lobbySetup = &setup;
                services.lanSetup = &setup;
                services.savedGames = &files.saves;
                frontEnd.SetServices(services);
                frontEnd.CreateScreens();
                // The cast gives null when the index holds no screen or one of another type, which
                // is why the tests begin by asserting that their pointer is not null.
                screen = dynamic_cast<MultiPlayerSetupScreen*>(frontEnd.GetScreen(FrontEndScreenIndex::MultiPlayerSetup));
                lobby = dynamic_cast<MultiPlayerGameLobbyScreen*>(
                    frontEnd.GetScreen(FrontEndScreenIndex::MultiPlayerGameLobby));
            }
            // The front end belongs to the base class and so outlives this class's members. It was
            // given pointers to setup and files, so its screens have to be destroyed here, in the
            // body, while both still exist.
            ~LanScreensTest() override
            {
                // The pages let go of the seam before it goes.
                frontEnd.Leave();
                frontEnd.DestroyScreens();
                // Discovery is stopped while the loopback sockets are still there, and the pump
                // afterwards gives them a turn to finish closing.
                setup.discovery.Stop();
                sockets.PumpFor(1);
            }

            // ChangeScreen only asks for the change; frames have to run before the new screen
            // becomes the current one. A failed ASSERT leaves this helper but not the test that
            // called it.
            void OpenScreen(int index)
            {
                frontEnd.ChangeScreen(index);
                // Frame times go from 100 to 2900 in steps of 100, so a screen that never opens
                // ends the loop after 29 frames instead of hanging.
                for (uint32_t t = 100; t < 3000 && frontEnd.GetCurrentScreen() != index; t += 100)
                {
                    Frame(t);
                }
                ASSERT_EQ(index, frontEnd.GetCurrentScreen());
            }

            // Types the characters into the entry as the input layer would.
            static void Type(TextEntry& entry, const std::u16string& text)
            {
                for (char16_t c : text)
                {
                    // Going through OnKey rather than SetText puts the entry's own choice of
                    // accepted characters to the test.
                    entry.OnKey(KeyEvent{0, c, 1});
                }
            }

            // Declared before setup, so it is destroyed after it: the discovery client never
            // outlives the sockets it runs on.
            Kvar::Test::LoopbackSockets sockets;
            // The content set's strings: the pages' texts as the program shows them.
            Kvar::Test::TestStringTable contentStrings;
            Kvar::Test::TestRaceCatalog races;
            // The settings live in the global g_Settings, which outlasts a single test, so the
            // three that these tests write are scoped to the fixture.
            Kvar::Test::ScopedSettings lanSettings{Settings::Index::LastGameAddressConnectedTo,
                                                   Settings::Index::LastGameHostPortConnectedTo,
                                                   Settings::Index::GameBroadcastPort};
            RecordingLanSetup setup;
            Kvar::Test::SavedGameFiles files{userFolder};
            // Neither pointer owns its screen. Both are valid from CreateScreens in the
            // constructor until DestroyScreens in the destructor.
            MultiPlayerSetupScreen* screen = nullptr;
            MultiPlayerGameLobbyScreen* lobby = nullptr;
        };
    }

    TEST_F(LanScreensTest, ThePortEntryStoresOnlyAPortAndJoinWaitsForOne)
    {
        ASSERT_NE(nullptr, screen);
        MultiPlayerJoinGameContentWindow& join = screen->joinGamePage;
        TextEntry& port = join.hostPortTextEntry.textEntry;
        // The rows run in order on one setting, so a refused text must leave the value of the row
        // before. "70000" is above 65535: 7000 stays stored and Join is off. "9999999999" would
        // not even fit in 32 bits. The last two rows are the two ends of the accepted range.
        const struct
        {
            const char16_t* text;
            int stored;
            bool canJoin;
        } cases[] = {
            {u"", 6112, false},
            {u"0", 6112, false},
            {u"7000", 7000, true},
            {u"70000", 7000, false},
            {u"9999999999", 7000, false},
            {u"65535", 65535, true},
            {u"1", 1, true},
        };
        // A valid starting value, so the first two rows can show that an empty text and "0" leave
        // it alone.
        g_Settings.SetInt(Settings::Index::LastGameHostPortConnectedTo, 6112);
        for (const auto& c : cases)
        {
            port.SetText(c.text);
            join.OnTextChanged(&port);
            // On failure the row's text is printed. Copying it character by character into a
            // narrow string works because the texts are plain digits.
            EXPECT_EQ(c.stored, g_Settings.GetInt(Settings::Index::LastGameHostPortConnectedTo))
                << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
            // Join goes by the text now in the entry and not by the stored port: in the "70000"
            // row the setting still holds a usable 7000, yet the button is off.
            EXPECT_EQ(c.canJoin, join.IsWindowEnabled(&join.joinGameButton));
        }

        // Letters typed into the port entry change nothing; the address takes them.
        port.SetText(u"61");
        // Caret and anchor together at the end mean that nothing is selected, so an accepted
        // letter would be added after "61" and show up in the comparison.
        port.caret = port.anchor = 2;
        Type(port, u"ab");
        EXPECT_EQ(std::u16string(u"61"), port.text.Get());
        TextEntry& address = join.hostAddressTextEntry.textEntry;
        Type(address, u"hostb");
        EXPECT_EQ(std::u16string(u"hostb"), address.text.Get());
        // No OnTextChanged is called by hand here: typing by itself brings the new address into
        // the settings.
        EXPECT_EQ(std::u16string(u"hostb"), g_Settings.GetString(Settings::Index::LastGameAddressConnectedTo));
        Kvar::Test::TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(LanScreensTest, TheJoinPageListsEachAnswerAndAFoundGameOverwritesBothEntries)
    {
        ASSERT_NE(nullptr, screen);
        GameBroadcastServer responder;
        // The game is announced as "Hosted" on port 6200. The responder's own port is not fixed
        // here but read back with GetPort and stored as the broadcast port, so the client's query
        // reaches this responder.
        responder.Start(u"Hosted", 6200, 0);
        g_Settings.SetInt(Settings::Index::GameBroadcastPort, responder.GetPort());
        // Address and port differ from those of the found game, so the test can tell entries
        // filled from the settings from entries overwritten by a choice in the list.
        g_Settings.SetString(Settings::Index::LastGameAddressConnectedTo, u"10.1.2.3");
        g_Settings.SetInt(Settings::Index::LastGameHostPortConnectedTo, 5000);
        MultiPlayerJoinGameContentWindow& join = screen->joinGamePage;
        ScreenTextList& list = join.gameBroadcastResponseList;

        OpenScreen(FrontEndScreenIndex::MultiPlayerSetup);
        screen->tabWindow.SelectTab(MultiPlayerSetupScreen::JoinTab);
        EXPECT_EQ(std::u16string(u"10.1.2.3"), join.hostAddressTextEntry.textEntry.text.Get());
        EXPECT_EQ(std::u16string(u"5000"), join.hostPortTextEntry.textEntry.text.Get());
        const auto answered = [&] { return list.GetItemCount() > 0; };
        // Both ends are moved on by hand: the responder has to read the query and send its answer
        // before the client can read it.
        const auto poll = [&] {
            responder.Update();
            setup.discovery.Update();
        };
        ASSERT_TRUE(sockets.PumpUntil(answered, poll));
        // Pumping goes on after the first answer, so that a second query or a repeated answer
        // would have time to add another line.
        sockets.PumpFor(5, poll);
        ASSERT_EQ(1, list.GetItemCount()) << "one query, one answer, one line";
        EXPECT_EQ(std::u16string(u"Hosted"), list.GetItem(0).text.Get());

        // Choosing the game overwrites what was typed, on screen and in the settings.
        list.SetItemSelected(0, true);
        // The port is the 6200 the responder announced; the address is the loopback one it
        // answered from.
        EXPECT_EQ(std::u16string(u"127.0.0.1"), join.hostAddressTextEntry.textEntry.text.Get());
        EXPECT_EQ(std::u16string(u"6200"), join.hostPortTextEntry.textEntry.text.Get());
        EXPECT_EQ(std::u16string(u"127.0.0.1"), g_Settings.GetString(Settings::Index::LastGameAddressConnectedTo));
        EXPECT_EQ(6200, g_Settings.GetInt(Settings::Index::LastGameHostPortConnectedTo));

        // Searching again empties the list before any answer is read.
        join.OnButtonPressed(&join.resetGameBroadcastButton, 0);
        EXPECT_EQ(0, list.GetItemCount());
        // The page's list and the client's own responses are both emptied. That the pump below
        // finds an answer again shows that a new query went out.
        EXPECT_EQ(0, setup.discovery.GetResponses().Size());
        ASSERT_TRUE(sockets.PumpUntil(answered, poll));

        // A double click joins the found game.
        join.OnChildActivated(&list);
        list.SetItemSelected(0, true);
        join.OnChildActivated(&list);
        // Guards the next line, since back() on an empty vector is undefined.
        ASSERT_FALSE(setup.calls.empty());
        EXPECT_EQ(u"ConnectToHost 127.0.0.1", setup.calls.back());
        EXPECT_EQ(6200, setup.connectedPort);

        // Leaving the screen stops discovery: no callback, no socket, no lines.
        frontEnd.ChangeScreen(FrontEndScreenIndex::MainMenu);
        // Frame times start at 4000 because OpenScreen may have used up to 2900, and the clock
        // must not run backwards between frames.
        for (uint32_t t = 4000; t < 7000 && frontEnd.GetCurrentScreen() != FrontEndScreenIndex::MainMenu; t += 100)
        {
            Frame(t);
        }
        EXPECT_EQ(nullptr, setup.discovery.GetCallback());
        EXPECT_FALSE(setup.discovery.IsStarted());
        EXPECT_EQ(0, list.GetItemCount());
        responder.Stop();
        Kvar::Test::TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(LanScreensTest, WhileBusyOnlyTheShownGameTabAndNoPlayOrJoin)
    {
        ASSERT_NE(nullptr, screen);
        OpenScreen(FrontEndScreenIndex::MultiPlayerSetup);
        // The lock tested below depends on which tab is shown: the active game tab stays enabled
        // while the other one is closed.
        EXPECT_EQ(MultiPlayerSetupScreen::NewGameTab, screen->tabWindow.activeTab);
        MultiPlayerNewGameContentWindow& newGame = screen->newGamePage;
        MultiPlayerJoinGameContentWindow& join = screen->joinGamePage;
        EXPECT_TRUE(join.IsTabEnabled());

        // No frame runs between setting the flag and the checks, so the pages must ask the setup
        // each time instead of remembering an answer.
        setup.isBusy = true;
        EXPECT_TRUE(newGame.IsTabEnabled());
        EXPECT_FALSE(join.IsTabEnabled());
        EXPECT_TRUE(screen->playerSetupPage.IsTabEnabled());
        EXPECT_FALSE(newGame.IsWindowEnabled(&newGame.playNewGameButton));
        // The handler is called directly, past the disabled button, and must refuse by itself. The
        // comparison further down, which holds EndConnections alone, shows that no HostGame was
        // made.
        newGame.OnButtonPressed(&newGame.playNewGameButton, 0);
        EXPECT_FALSE(join.IsWindowEnabled(&join.joinGameButton));
        EXPECT_FALSE(join.IsWindowEnabled(&join.hostAddressTextEntry));
        // The dialog is a child of the page; switched off along with the page's other controls, it
        // could not be used to answer a host that asks for a password.
        EXPECT_TRUE(join.IsWindowEnabled(&join.passwordDialog));

        // The close button ends the connection and goes back to the main menu.
        screen->OnTabWindowClosed();
        EXPECT_EQ(std::vector<std::u16string>{u"EndConnections"}, setup.calls);
        // The main menu has only been asked for at this point, since no frame has run to carry out
        // the change.
        EXPECT_EQ(FrontEndScreenIndex::MainMenu, frontEnd.GetScreenToOpen());
        setup.isBusy = false;
        EXPECT_TRUE(join.IsTabEnabled());
        Kvar::Test::TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(LanScreensTest, TheHostsGameInformationJoinsOrAsksForThePassword)
    {
        ASSERT_NE(nullptr, screen);
        MultiPlayerJoinGameContentWindow& join = screen->joinGamePage;
        // Without a password: joined at once, with an empty one.
        frontEnd.OnGameInfoReceived();
        EXPECT_EQ(std::vector<std::u16string>{u"Join "}, setup.calls);
        EXPECT_FALSE(join.passwordDialog.IsOpen());

        // Cleared so that the next comparisons see only what the second answer causes.
        setup.calls.clear();
        setup.asksPassword = true;
        frontEnd.OnGameInfoReceived();
        EXPECT_TRUE(join.passwordDialog.IsOpen());
        EXPECT_TRUE(setup.calls.empty());
        // The dialog being open is not enough: a password can be accepted only while the client is
        // connected, and the flag is raised by hand on the next line.
        EXPECT_FALSE(join.IsPasswordAcceptable()) << "not connected";
        setup.isConnected = true;
        EXPECT_TRUE(join.IsPasswordAcceptable());
        join.passwordDialog.passwordTextEntry.textEntry.SetText(u"secret");
        // Accept sends the password, closes the dialog and clears the entry, as the three checks
        // below confirm.
        join.passwordDialog.Accept();
        EXPECT_EQ(std::vector<std::u16string>{u"Join secret"}, setup.calls);
        EXPECT_FALSE(join.passwordDialog.IsOpen());
        EXPECT_TRUE(join.passwordDialog.passwordTextEntry.textEntry.text.IsEmpty()) << "not kept once sent";

        // Asked again, the dialog starts empty; its cancel button disconnects.
        setup.calls.clear();
        frontEnd.OnGameInfoReceived();
        ASSERT_TRUE(join.passwordDialog.IsOpen());
        EXPECT_TRUE(join.passwordDialog.passwordTextEntry.textEntry.text.IsEmpty());
        join.passwordDialog.OnButtonPressed(&join.passwordDialog.cancelButton, 0);
        EXPECT_FALSE(join.passwordDialog.IsOpen());
        EXPECT_EQ(std::vector<std::u16string>{u"DisconnectClient"}, setup.calls);
        Kvar::Test::TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(LanScreensTest, TheLobbyFollowsReadinessAndStartsOnlyWhenTheSetupCan)
    {
        ASSERT_NE(nullptr, lobby);
        // Gives every machine of the loopback network a place in the game, so there is at least
        // one human besides the host whose readiness counts.
        setup.network.HostSkirmishWithEveryMachine();
        PlayerSetup& host = setup.network.Host();
        const int local = host.GetLocalSlotIndex();
        ASSERT_NE(-1, local);
        EXPECT_TRUE(lobby->IsWindowEnabled(&lobby->backButton));
        EXPECT_FALSE(lobby->IsWindowEnabled(&lobby->startGameButton)) << "the client is not ready";

        // Every human ready: the host starts; a ready player cannot go back.
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            // The host's own slot is human too and is marked with the rest. That is why the back
            // button goes off in the same step that turns the start button on.
            if (host.GetSlot(i).status == Status::Human)
            {
                host.GetSlot(i).isReadyToStart = true;
            }
        }
        EXPECT_TRUE(lobby->IsWindowEnabled(&lobby->startGameButton));
        EXPECT_FALSE(lobby->IsWindowEnabled(&lobby->backButton));
        lobby->OnButtonPressed(&lobby->startGameButton, 0);

        // The client's lobby never starts.
        setup.machine = 1;
        // Every human in the host's setup is still marked ready here, so being ready is not what
        // decides: the button stays off because this machine is a client.
        EXPECT_FALSE(lobby->IsWindowEnabled(&lobby->startGameButton));
        setup.machine = 0;
        // Readiness has to be withdrawn first, because a ready player's back button does nothing.
        host.GetSlot(local).isReadyToStart = false;
        lobby->OnButtonPressed(&lobby->backButton, 0);
        // The extra parentheses are needed: the preprocessor would otherwise take the comma inside
        // the braces as separating macro arguments.
        EXPECT_EQ((std::vector<std::u16string>{u"StartGame", u"LeaveGame"}), setup.calls);
        Kvar::Test::TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(LanScreensTest, EnterSendsTheEntryForTheLocalSlotOnly)
    {
        ASSERT_NE(nullptr, lobby);
        OpenScreen(FrontEndScreenIndex::MultiPlayerGameLobby);
        setup.network.HostSkirmishWithEveryMachine();
        lobby->chatEntry.FocusTextEntry();
        const KeyEvent enter{2, 0, 0};

        // Enter on an empty entry still passes an empty line to the setup, which is the first
        // "Chat" entry expected below; leaving empty lines out is not the lobby's work.
        EXPECT_FALSE(lobby->OnKey(enter)) << "the key goes on";
        lobby->chatEntry.textEntry.SetText(u"gl hf");
        lobby->OnKey(enter);
        // Built the same way as in the recorder, so the expected text follows whichever slot the
        // host was given.
        const std::u16string slot(1, char16_t(u'0' + setup.network.Host().GetLocalSlotIndex()));
        EXPECT_EQ((std::vector<std::u16string>{u"Chat " + slot + u" ", u"Chat " + slot + u" gl hf"}), setup.calls);
        EXPECT_TRUE(lobby->chatEntry.textEntry.text.IsEmpty());

        // No slot of its own: nothing to send the line as.
        setup.calls.clear();
        // With every slot available, none belongs to the local player. The recorder would write
        // down a call even for index -1, so an empty vector proves that none was made.
        setup.network.Host().Reset(Status::Available);
        lobby->chatEntry.textEntry.SetText(u"anyone?");
        lobby->OnKey(enter);
        EXPECT_TRUE(setup.calls.empty());
        Kvar::Test::TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(LanScreensTest, OnlyALaterChangeOfTheOptionsAddsANotice)
    {
        ASSERT_NE(nullptr, lobby);
        ScreenTextList& chat = lobby->chatReceivedTextList;
        // The panel reads the scenario the host names.
        GalaxyScenario map;
        // One star with one planet is all these maps hold; the test needs files that can be saved
        // and read, not a playable galaxy.
        map.stars.AddNew().planets.AddNew();
        ASSERT_TRUE(GalaxyScenarioFileSystem::SaveScenario(u"One", map));
        ASSERT_TRUE(GalaxyScenarioFileSystem::SaveScenario(u"Another", map));
        GalaxySetup shown;
        shown.scenarioFileName = u"One";
        shown.scenarioFileLocation = GalaxyScenarioFileLocation::UserGenerated;
        shown.gameOptions.arePiratesActive = false;
        frontEnd.ShowGalaxySetup(FrontEndScreenIndex::MultiPlayerGameLobby, shown);
        EXPECT_EQ(0, chat.GetItemCount()) << "the first setup received";
        // The first setup is silent in the chat but still reaches the options dialog.
        EXPECT_TRUE(lobby->gameOptionsDialog.GetGameOptions() == shown.gameOptions);

        // Only the file name changes, so the lobby must compare the game options and not the setup
        // as a whole.
        shown.scenarioFileName = u"Another";
        frontEnd.ShowGalaxySetup(FrontEndScreenIndex::MultiPlayerGameLobby, shown);
        EXPECT_EQ(0, chat.GetItemCount()) << "only the galaxy changed";

        // Pirates go from off to on, the first real difference from the options received before,
        // and exactly one line is added.
        shown.gameOptions.arePiratesActive = true;
        frontEnd.ShowGalaxySetup(FrontEndScreenIndex::MultiPlayerGameLobby, shown);
        ASSERT_EQ(1, chat.GetItemCount());

        // Notices and chat lines share one list in order of arrival, so this line lands at index
        // 1, behind the notice.
        frontEnd.AddLobbyChatLine(u"Hosty: hi");
        ASSERT_EQ(2, chat.GetItemCount());
        EXPECT_EQ(std::u16string(u"Hosty: hi"), chat.GetItem(1).text.Get());

        // Closing forgets the chat, and the next setup is a first one again.
        lobby->OnScreenClosed();
        EXPECT_EQ(0, chat.GetItemCount());
        // The options differ from the last ones received before closing, so the missing notice can
        // only come from the lobby having forgotten them, not from an equal comparison.
        shown.gameOptions.arePiratesActive = false;
        frontEnd.ShowGalaxySetup(FrontEndScreenIndex::MultiPlayerGameLobby, shown);
        EXPECT_EQ(0, chat.GetItemCount());
        Kvar::Test::TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(LanScreensTest, PlayHostsTheSelectedScenarioAsALanSkirmishWithEveryMapSlotOpen)
    {
        ASSERT_NE(nullptr, screen);
        MultiPlayerNewGameContentWindow& page = screen->newGamePage;
        GalaxyScenario trio;
        trio.isBrowsable = true;
        // Three normal players make three map slots, the number expected below both in the hosted
        // scenario and among the open slots.
        for (int i = 0; i < 3; ++i)
        {
            GalaxyScenarioPlayer& player = trio.players.AddNew();
            player.nameInfo.designName = u"Player";
            player.isNormalPlayer = true;
        }
        trio.stars.AddNew().planets.AddNew();
        ASSERT_TRUE(GalaxyScenarioFileSystem::SaveScenario(u"Trio", trio));
        // Setting the value does not notify anyone, so OnStateChanged follows by hand and makes
        // the window turn to the user's scenarios. The map has to be saved before this.
        page.galaxySetupWindow.scenarioFileLocationButton.value = GalaxyScenarioFileLocation::UserGenerated;
        page.galaxySetupWindow.OnStateChanged(&page.galaxySetupWindow.scenarioFileLocationButton);
        // The screen is never opened in this test, so the activation a tab would normally get is
        // called directly. It leaves a scenario selected and a game name filled in.
        page.OnTabActivated();
        ASSERT_TRUE(page.galaxySetupWindow.HasSelectedScenario());
        // "Pilot" is the name the recording setup gives for the local player; the page builds the
        // default game name from it.
        EXPECT_EQ(std::u16string(u"Pilot's game"), page.gameNameAndPasswordEntryWindow.GetGameName());
        EXPECT_TRUE(page.IsWindowEnabled(&page.playNewGameButton));

        // A blank name does not host.
        page.gameNameAndPasswordEntryWindow.gameNameTextEntry.textEntry.SetText(u"  ");
        // Two spaces count as no name, so a check for an empty string alone would not be enough.
        EXPECT_FALSE(page.IsWindowEnabled(&page.playNewGameButton));
        page.gameNameAndPasswordEntryWindow.gameNameTextEntry.textEntry.SetText(u"Duel Night");
        page.gameNameAndPasswordEntryWindow.gamePasswordTextEntry.textEntry.SetText(u"pw");
        page.OnButtonPressed(&page.playNewGameButton, 0);
        ASSERT_EQ(std::vector<std::u16string>{u"HostGame Duel Night pw new"}, setup.calls);
        // A scenario of the user's own travels whole in the setup.
        EXPECT_TRUE(setup.hostedGalaxy.useRandomScenario);
        // Three players show that the map carried in this field is the saved "Trio" and not a
        // generated one.
        EXPECT_EQ(3, setup.hostedGalaxy.randomScenario.players.Size());
        EXPECT_EQ(PlayerSetupType::MultiPlayerLANHostSkirmish, setup.hostedPlayers.GetType());
        // Counting over all slots also shows that those beyond the map's three are not open, and
        // that the host has not been given one yet.
        int open = 0;
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            open += setup.hostedPlayers.GetSlot(i).status == Status::Available ? 1 : 0;
        }
        EXPECT_EQ(3, open) << "the map's slots wait for players; the host takes one as it joins";
        Kvar::Test::TakeLogLinesExpectingNoFault(reports);
    }

    // The saved-game page lists the multiplayer saves of the selector's
    // kind; load hosts the selected one with its human slots open to the
    // joining players, and waits for a readable file, a name and an idle
    // machine.
    TEST_F(LanScreensTest, TheSavedGamePageHostsTheSelectedSaveWithItsHumanSlotsOpen)
    {
        ASSERT_NE(nullptr, screen);
        PlayerSetupScenario three;
        three.playerCount = 3;
        PlayerSetup played;
        // Pilot's skirmish for three players is the base; turning slot 1 into a human below makes
        // it two humans and one computer player, as a multiplayer save would hold.
        played.SetUpSinglePlayerSkirmish(three, u"Pilot", 0, 0, 0);
        played.GetSlot(1).status = Status::Human;
        played.GetSlot(1).name = u"Friend";
        files.Write(GameSaveType::AutoSavedMultiPlayer, "AutoSave-3", {}, &played);
        Kvar::Test::SavedGameFiles::Header old;
        // One below the oldest version still read, so the file exists and is listed but its header
        // is refused.
        old.version = GameSaveInfo::OLDEST_READ_VERSION - 1;
        files.Write(GameSaveType::SavedMultiPlayer, "Old", old);
        // Same content as the autosave and a different kind only, so the kind alone must keep it
        // out of the list.
        files.Write(GameSaveType::SavedSinglePlayer, "Alone", {}, &played);

        OpenScreen(FrontEndScreenIndex::MultiPlayerSetup);
        screen->tabWindow.SelectTab(MultiPlayerSetupScreen::SavedGameTab);
        MultiPlayerLoadGameContentWindow& page = screen->loadGamePage;
        ASSERT_EQ(&page, screen->tabWindow.GetActiveContent());
        // The selector starts on ordinary multiplayer saves, so "Old" stands alone and the
        // autosave appears only after the kind is changed.
        ASSERT_EQ(1, page.fileNameList.list.GetItemCount()) << "a single-player save is not offered";
        EXPECT_EQ(std::u16string(u"Old"), page.fileNameList.list.GetItem(0).text.Get());
        EXPECT_EQ(std::u16string(u"Pilot's game"), page.gameNameAndPasswordEntryWindow.GetGameName());
        EXPECT_FALSE(page.IsWindowEnabled(&page.loadButton)) << "an unreadable header";
        // Pressed past the disabled button: the handler has to make the same check itself, or the
        // unreadable save would be hosted.
        page.OnButtonPressed(&page.loadButton, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_TRUE(setup.calls.empty());

        // Changes the kind to autosaves. The list is filled again and its only file becomes the
        // selected one, without a click on it.
        page.selectGameSaveTypeWindow.OnButtonPressed(&page.selectGameSaveTypeWindow.changeTypeButton,
                                                      ButtonPressSource::CURSOR_BUTTON_0);
        ASSERT_EQ(1, page.fileNameList.list.GetItemCount());
        EXPECT_EQ(std::u16string(u"AutoSave-3"), page.fileNameList.list.GetItem(0).text.Get());
        EXPECT_EQ(GalaxyInfoWindow::ShowsSavedFile, page.galaxyInfoWindow.GetMode());
        EXPECT_TRUE(page.IsWindowEnabled(&page.loadButton));

        // Busy: load is off and the other game tabs are locked.
        setup.isBusy = true;
        EXPECT_FALSE(page.IsWindowEnabled(&page.loadButton));
        EXPECT_TRUE(page.IsTabEnabled());
        // As with the new game tab, the page on show stays usable while busy and the others are
        // locked.
        EXPECT_FALSE(screen->newGamePage.IsTabEnabled());
        page.OnButtonPressed(&page.loadButton, ButtonPressSource::CURSOR_BUTTON_0);
        EXPECT_TRUE(setup.calls.empty());
        setup.isBusy = false;
        // A blank game name holds load back too.
        page.gameNameAndPasswordEntryWindow.gameNameTextEntry.textEntry.SetText(u"  ");
        EXPECT_FALSE(page.IsWindowEnabled(&page.loadButton));
        page.gameNameAndPasswordEntryWindow.gameNameTextEntry.textEntry.SetText(u"Rematch");
        page.gameNameAndPasswordEntryWindow.gamePasswordTextEntry.textEntry.SetText(u"pw");

        page.OnButtonPressed(&page.loadButton, ButtonPressSource::CURSOR_BUTTON_0);
        ASSERT_EQ(std::vector<std::u16string>{u"HostGame Rematch pw saved"}, setup.calls);
        // The hosted setup points to the save by kind and file name, both of which are needed to
        // tell it from a file of the same name among other saves.
        EXPECT_EQ(GameSaveType::AutoSavedMultiPlayer, setup.hostedGalaxy.savedGameType);
        EXPECT_EQ(std::u16string(u"AutoSave-3"), setup.hostedGalaxy.savedGameFileName.Get());
        EXPECT_EQ(PlayerSetupType::MultiPlayerLANHostLoadSavedGame, setup.hostedPlayers.GetType());
        // Both human slots are opened, the host's own included; only slot 2, the computer player,
        // keeps the status it was saved with.
        EXPECT_EQ(Status::Available, setup.hostedPlayers.GetSlot(0).status);
        EXPECT_EQ(Status::Available, setup.hostedPlayers.GetSlot(1).status);
        EXPECT_EQ(played.GetSlot(2).status, setup.hostedPlayers.GetSlot(2).status) << "the computer player stays";
        // The save system's line for the old header, as the panel reads it.
        for (const std::u16string& line : reports.TakeTexts())
        {
            // The old file makes the save system report, so the usual check for a quiet log cannot
            // be used. The line may come any number of times, but no other may.
            EXPECT_EQ(u"Ignoring old Saved File - has old version...\n", line);
        }
    }

    // The lobby's panel shows the setup the host sent, without its description.
    TEST_F(LanScreensTest, TheLobbyPanelShowsTheReceivedSetup)
    {
        ASSERT_NE(nullptr, lobby);
        GalaxyScenario pair;
        // Two normal players, the number the panel has to show after reading the map from its
        // file.
        for (int i = 0; i < 2; ++i)
        {
            GalaxyScenarioPlayer& player = pair.players.AddNew();
            player.nameInfo.designName = u"Player";
            player.isNormalPlayer = true;
        }
        pair.stars.AddNew().planets.AddNew();
        ASSERT_TRUE(GalaxyScenarioFileSystem::SaveScenario(u"Pair", pair));
        GalaxySetup shown;
        shown.scenarioFileName = u"Pair";
        shown.scenarioFileLocation = GalaxyScenarioFileLocation::UserGenerated;
        shown.gameOptions.arePiratesActive = false;
        // The setup goes to the screen named by its index, so the lobby's panel is filled although
        // the lobby was never opened.
        frontEnd.ShowGalaxySetup(FrontEndScreenIndex::MultiPlayerGameLobby, shown);
        EXPECT_EQ(GalaxyInfoWindow::ShowsScenario, lobby->galaxyInfoWindow.GetMode());
        EXPECT_EQ(2, lobby->galaxyInfoWindow.GetPlayerCount());
        EXPECT_TRUE(lobby->galaxyInfoWindow.GetDescription().IsEmpty());
        EXPECT_TRUE(lobby->galaxyInfoWindow.GetGameOptions() == shown.gameOptions);
        Kvar::Test::TakeLogLinesExpectingNoFault(reports);
    }
}
