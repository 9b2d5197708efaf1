// The login and lobby screens in the program's own chain: the real lobby
// client of a real network system, speaking to the test lobby server on
// 127.0.0.1, its events routed by the network system to the front end and
// the game's setup, and the screens read from the content set's definitions.

#include "Engine/Core/Settings.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/KeyEvent.h"
#include "Game/Network/NetworkSystem.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Network/OrvixClientImpl.h"
#include "Game/Network/OrvixPackets.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameLobbyScreenSetup.h"
#include "Game/Program/GameNetworkServices.h"
#include "Game/Program/GameOrvixScreenServices.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/MessageWindow.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/Screens/OrvixGameLobbyScreen.h"
#include "Game/Window/Screens/OrvixGameSetup.h"
#include "Game/Window/Screens/OrvixLobbyScreen.h"
#include "Game/Window/Screens/OrvixLoginScreen.h"
#include "Game/Window/WindowDefs.h"
#include "Support/FakeClock.h"
#include "Support/LoopbackSockets.h"
#include "Support/QuietLobbyClientEvents.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestLobbyServer.h"
#include "Support/TestStringTable.h"
#include "Support/WindowDataFolder.h"
#include "../ContentSetWindows.h"
#include "OrvixScreenFiles.h"
#include "SinglePlayerScreenFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::LoopbackSockets;
        using Kvar::Test::TestLobbyServer;

        // A whisper's kind on the way to the server.
        constexpr int WIRE_WHISPER = 2;

        // A null text becomes "(null)", so comparing it with an expected name fails with a
        // readable message instead of reading through a null pointer. Returning a string also
        // makes EXPECT_EQ compare characters; two bare char16_t pointers would be compared by
        // address.
        std::u16string Text(const char16_t* text) { return text != nullptr ? std::u16string(text) : u"(null)"; }
        // Cuts each UTF-16 unit down to one char, which keeps plain ASCII names such as "AccountA"
        // and garbles anything beyond. That is enough for its use here, the text added to a failed
        // check.
        std::string Narrow(const char16_t* text)
        {
            const std::u16string wide = Text(text);
            return std::string(wide.begin(), wide.end());
        }
        // Looks the expected text up in the same global string system the screens use, so the
        // checks hold whatever wording the test's string table gives an id.
        std::u16string StringOf(const char16_t* id) { return g_StringSystem.GetString(id); }

        // The other user of the lobby: a bare lobby client whose events go nowhere.
        class QuietLobbyUser final : public Kvar::Test::QuietLobbyClientEvents
        {
        public:
            // The client is handed this object as the receiver of its events. The base class is
            // already constructed when the member is, so the pointer refers to a usable receiver
            // from the start.
            OrvixClient client{this};
        };

        // The fixture joins the program's globals (settings, game, message window, HUD colours) to
        // objects that live for one test. The constructor ties the globals to the members, and the
        // destructor must undo each tie, because the globals outlive the members. The tests then
        // act through button, key and client calls and use PumpUntil to let the network traffic
        // catch up.
        class OrvixLobbyScreensTest : public ::testing::Test
        {
        protected:
            // The order matters: settings and colours first, then the window files and the server,
            // then the links between network, game setup and front end, and last the screens,
            // which read what was prepared before.
            OrvixLobbyScreensTest()
            {
                // All members are initialised before this body runs, so the user data variable
                // already names the temporary folder when the settings are set up.
                g_Settings.SetUp();
                g_SoundSystem.SetPlayInterfaceSounds(false);
                g_Settings.SetBool(Settings::Index::GS_CREATE_GALAXY_FOR_FRONTEND, false);
                g_Settings.SetBool(Settings::Index::ShowIntroMovies, false);
                g_Settings.SetBool(Settings::Index::OrvixShowChannelPlayerChanges, true);
                g_Settings.SetBool(Settings::Index::OrvixShowFriendChanges, true);
                // Starts each test with name saving off and no stored name, so a name found in the
                // settings later was put there by that test's own login.
                g_Settings.SetBool(Settings::Index::OrvixIsAccountNameSaved, false);
                g_Settings.SetString(Settings::Index::OrvixAccountName, u"");
                // The five colours differ from each other, so a check on a row's colour tells
                // which field of the HUD colours it was taken from.
                g_HUDColor.highlight = HIGHLIGHT;
                g_HUDColor.positive = POSITIVE;
                g_HUDColor.normal = NORMAL;
                g_HUDColor.subValue = SUB_VALUE;
                g_HUDColor.negative = NEGATIVE;
                // The window files have to be in the data folder before CreateScreens below, which
                // reads the screens' definitions from it.
                Kvar::Test::AddContentSetWindowFile(data, "SteamMainmenuScreen.window");
                Kvar::Test::AddOrvixScreenFiles(data);
                Kvar::Test::AddSinglePlayerScreenFiles(data);
                // The players are given out of alphabetical order, so the tests can see that the
                // login page's list is ordered. "Buddy" is a friend of this account and also the
                // one player of AccountB, which lets the second client act as a friend who comes
                // and goes.
                server.AddAccount({u"AccountA", u"PasswordA", {u"Zed", u"Alpha", u"Mid"}, {u"Buddy", u"Friend Two"}, {}});
                server.AddAccount({u"AccountB", u"PasswordB", {u"Buddy"}, {}, {}});
                // The server is started before the settings are pointed at it; both clients find
                // it through those settings when they connect. A result of 0 counts as a failed
                // start.
                EXPECT_NE(0, server.Start());
                server.PointSettingsHere();

                // Network system and game setup are linked in both directions: lobby events reach
                // the setup, and the setup sends its requests through the network. The destructor
                // cuts both links.
                network.SetGameSetup(&g_Game.gameSetup);
                g_Game.gameSetup.SetNetwork(&network.GetSetupNetwork());
                g_Game.frontEnd = &frontEnd;
                // The message window is a global and needs a parent for the test. It is closed at
                // once so that Message() starts from "(none)" even if an earlier test left a
                // message open.
                m_MessageParent.AddChild(&g_MessageWindow);
                g_MessageWindow.Close();
                // This struct is a local, but what it points at are members of the fixture, which
                // outlive the screens that use them.
                FrontEndServices services;
                services.windowDefs = &defs;
                services.lobbySetup = &lobbySetup;
                services.orvixServices = &orvixServices;
                // Services and area are set before the screens are created, so each screen is
                // built with its services in place.
                frontEnd.SetServices(services);
                frontEnd.SetArea(Rectangle(0, 0, 1280, 1024));
                frontEnd.CreateScreens();
                // Lobby events are routed to the front end only now, when there are screens to
                // receive them.
                network.SetLobbyScreens(&frontEnd);
                // The cast gives null when the screen is absent or of another type. For that
                // reason the tests begin with ASSERT_NE on the screens they use, which stops them
                // before a null pointer is followed.
                login = dynamic_cast<OrvixLoginScreen*>(frontEnd.GetScreen(FrontEndScreenIndex::OrvixLogin));
                lobby = dynamic_cast<OrvixLobbyScreen*>(frontEnd.GetScreen(FrontEndScreenIndex::OrvixLobby));
                gameLobby = dynamic_cast<OrvixGameLobbyScreen*>(frontEnd.GetScreen(FrontEndScreenIndex::OrvixGameLobby));
                // Reading the screens' definitions from the content set reports no fault.
                Kvar::Test::TakeLogLinesExpectingNoFault(reports);
            }

            ~OrvixLobbyScreensTest() override
            {
                // Both clients are taken down while the front end and the message window are still
                // attached, so an event raised by the disconnection still finds its receivers.
                other.client.Disconnect(SocketError::None, u"");
                network.ShutDown();
                // The window is closed after the network has shut down, so a message opened during
                // the shutdown goes too. It must leave its parent here: the parent is a member and
                // dies with the fixture, while the window is global.
                g_MessageWindow.Close();
                m_MessageParent.RemoveChild(&g_MessageWindow);
                // From here on the network, the setup and the game hold no pointer to the front
                // end or to each other, so the members can be destroyed in any order without one
                // reaching into another.
                network.SetLobbyScreens(nullptr);
                network.SetGameSetup(nullptr);
                g_Game.gameSetup.SetNetwork(nullptr);
                g_Game.frontEnd = m_PreviousFrontEnd;
                // The ignore list is global as well. Without this, a "Buddy" ignored in one test
                // would have his chat lines dropped in the next.
                g_Game.ignoreSystem.Clear();
                // The front end leaves its current screen before the screens are destroyed. The
                // pointers login, lobby and gameLobby dangle after the second call, so nothing
                // below may use them.
                frontEnd.Leave();
                frontEnd.DestroyScreens();
                server.DisconnectAllAcceptedSockets();
                // Only the server is updated, since the network system has been shut down and the
                // other client disconnected; the server gets a few rounds to notice its closed
                // sockets.
                net.PumpFor(3, [&] { server.Update(); });
                g_HUDColor = m_SavedColours;
                g_SoundSystem.SetPlayInterfaceSounds(m_WerePlayingInterfaceSounds);
                // Defaults are restored before the settings shut down. The temporary folder still
                // exists at this point, because members are destroyed after this body has ended.
                g_Settings.SetDefaults(Settings::Group::All);
                g_Settings.ShutDown();
                reports.TakeAll();
            }

            OrvixClient& Client() { return network.GetOrvixClient(); }
            OrvixLoginContentWindow& LoginPage() { return login->loginContentWindow; }

            // One round of the whole chain. The network system drives its own lobby client,
            // whereas the other user's client belongs to no network system and has to be told to
            // receive and update here. Without a poll, packets stay where they are and no screen
            // changes.
            void Poll()
            {
                server.Update();
                network.Update();
                other.client.Receive();
                other.client.Update();
            }

            // Polls until the condition holds and returns false if it gave up first, so callers
            // wrap it in ASSERT_TRUE. Waiting for a condition keeps the tests independent of how
            // many rounds a packet takes; PumpFor is left for checks that something does not
            // happen.
            bool PumpUntil(const std::function<bool()>& done) { return net.PumpUntil(done, [&] { Poll(); }); }

            // Sets the texts directly, without key events. The page's buttons follow from the two
            // texts, so the login button can be checked right after the call.
            void TypeAccount(const char16_t* name, const char16_t* password)
            {
                LoginPage().accountNameTextEntry.textEntry.SetText(name);
                LoginPage().accountPasswordTextEntry.textEntry.SetText(password);
            }

            // Through the login page: the button, the connection, the login and the player list.
            void LogIn()
            {
                // The client has to be disconnected on entry, otherwise the login button is
                // disabled and the next check fails. A failed ASSERT returns from this helper
                // only; the test that called it goes on.
                TypeAccount(u"AccountA", u"PasswordA");
                ASSERT_TRUE(LoginPage().loginButton.IsEnabled());
                LoginPage().OnButtonPressed(&LoginPage().loginButton, 0);
                // Being logged in is not enough, because the callers go on to use the player list.
                // The three items are AccountA's Zed, Alpha and Mid, so this helper cannot be used
                // again after a test has added or removed a player.
                ASSERT_TRUE(PumpUntil([&] {
                    return Client().GetLoginStatus() == OrvixClientLoginStatus::LoggedIn &&
                           LoginPage().playerList.GetItemCount() == 3;
                }));
            }

            // Chooses the player on the login page; the lobby screen opens.
            void UsePlayer(const char16_t* name)
            {
                // Works on the login page, so LogIn must have filled the list first, and the name
                // must be one of its rows or the button check fails.
                OrvixPlayerList& list = LoginPage().playerList;
                list.SelectByText(name);
                ASSERT_TRUE(LoginPage().usePlayerButton.IsEnabled());
                LoginPage().OnButtonPressed(&LoginPage().usePlayerButton, 0);
                // The wanted screen is read before Update, which carries out the change. Reading
                // it afterwards would miss the request.
                EXPECT_EQ(FrontEndScreenIndex::OrvixLobby, frontEnd.GetScreenToOpen());
                frontEnd.Update();
                // The character is selected by the server's answer, not by the button. Waiting for
                // the client to report the name keeps the calls that need a selected character,
                // such as joining a channel, from coming too early.
                ASSERT_TRUE(PumpUntil([&] { return Text(Client().GetSelectedCharacterName()) == name; }));
            }

            // Takes the client as a parameter so that both users can join. The comparison is
            // exact, so "lounge" and "Lounge" count as two channels. Only the channel name is
            // awaited; a test that needs the channel's players has to wait for their list as well.
            void JoinChannel(OrvixClient& client, const char16_t* channel)
            {
                client.JoinChatChannel(channel);
                ASSERT_TRUE(PumpUntil([&] { return Text(client.GetChatChannel()) == channel; }));
            }

            // Connects, logs in and selects the character, waiting after each step because the
            // next one depends on the server's answer to it. The character has to belong to
            // AccountB, whose one player is "Buddy".
            void LogInOther(const char16_t* character)
            {
                other.client.ConnectToLobbyServer();
                ASSERT_TRUE(PumpUntil([&] { return other.client.IsConnected(); }));
                other.client.Login(u"AccountB", u"PasswordB");
                ASSERT_TRUE(PumpUntil([&] { return other.client.GetLoginStatus() == OrvixClientLoginStatus::LoggedIn; }));
                other.client.SelectCharacter(character);
                ASSERT_TRUE(PumpUntil([&] { return Text(other.client.GetSelectedCharacterName()) == character; }));
            }

            // A closed window gives "(none)", which keeps "no message" apart from an open window
            // with an empty text, and keeps a stale text in a closed window from being taken for a
            // shown one.
            std::u16string Message() const
            {
                return g_MessageWindow.IsOpen() ? std::u16string(g_MessageWindow.message.Get()) : u"(none)";
            }

            // Copies the row texts in row order, so one comparison checks the count, the order and
            // the names together.
            std::vector<std::u16string> Lines(const TextList& list) const
            {
                std::vector<std::u16string> lines;
                for (int i = 0; i < list.GetItemCount(); ++i)
                {
                    lines.emplace_back(list.GetItem(i).text.Get());
                }
                return lines;
            }

            // Joins the bytes of every regular file below the user folder, in whatever order the
            // directory walk gives them. The result is fit for searching only, but a search that
            // finds nothing covers all the files written there, not just the settings.
            std::string SettingsFileBytes() const
            {
                std::string bytes;
                for (const auto& entry : std::filesystem::recursive_directory_iterator(userFolder.Native()))
                {
                    if (entry.is_regular_file())
                    {
                        std::ifstream in(entry.path(), std::ios::binary);
                        bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                    }
                }
                return bytes;
            }

            static constexpr Color HIGHLIGHT{1.0f, 0.8f, 0.0f, 1.0f};
            static constexpr Color POSITIVE{0.0f, 1.0f, 0.0f, 1.0f};
            static constexpr Color NORMAL{0.8f, 0.8f, 0.8f, 1.0f};
            static constexpr Color SUB_VALUE{0.4f, 0.4f, 0.4f, 1.0f};
            static constexpr Color NEGATIVE{1.0f, 0.0f, 0.0f, 1.0f};

            // The members are created in this order and destroyed in reverse. Several take another
            // one in their initialiser, so a member must stay below those it uses: userData below
            // userFolder, network below gameServices, and frontEnd below the definitions and
            // services it points at.
            Kvar::Test::FakeClock clock;
            Kvar::Test::ReportCapture reports;
            Kvar::Test::TempFolder userFolder;
            // Puts the user data root inside the temporary folder, so the settings file a login
            // writes lands where SettingsFileBytes looks and the real user's files are left alone.
            Kvar::Test::ScopedEnvironmentVariable userData{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};
            Kvar::Test::TestStringTable strings;
            Kvar::Test::WindowDataFolder data;
            LoopbackSockets net;
            TestLobbyServer server;
            GameNetworkServices gameServices{g_Game};
            NetworkSystem network{gameServices};
            // The second client is independent of the network system above, so its events reach
            // neither the front end nor the game setup.
            QuietLobbyUser other;
            WindowDefs defs;
            GameLobbyScreenSetup lobbySetup{g_Game.gameSetup, g_Game.gameSaveSystem};
            GameOrvixScreenServices orvixServices{g_Game};
            FrontEnd frontEnd;
            // These three point at screens the front end owns. They are filled by the constructor
            // and valid until DestroyScreens.
            OrvixLoginScreen* login = nullptr;
            OrvixLobbyScreen* lobby = nullptr;
            OrvixGameLobbyScreen* gameLobby = nullptr;

        private:
            // These copies are made by the member initialisers, which run before the constructor's
            // body changes the globals, so the destructor puts back what was there before the
            // test.
            HUDColor m_SavedColours = g_HUDColor;
            bool m_WerePlayingInterfaceSounds = g_SoundSystem.GetPlayInterfaceSounds();
            GameFrontEnd* m_PreviousFrontEnd = g_Game.frontEnd;
            Window m_MessageParent{u"MessageParent"};
        };
    }

    // Walks through one complete login. The button's conditions come first, then a bare connection
    // that must stay without a login, then the login by the Enter key, and last the step to the
    // lobby screen.
    TEST_F(OrvixLobbyScreensTest, ALoginNeedsADisconnectedClientAndBothFieldsAndGoesOutOnlyOnceConnected)
    {
        ASSERT_NE(nullptr, login);
        ASSERT_NE(nullptr, lobby);
        frontEnd.ChangeScreen(FrontEndScreenIndex::OrvixLogin);
        frontEnd.Update();
        OrvixLoginContentWindow& page = LoginPage();
        // Logged out: the player controls are hidden, recovery is never possible.
        EXPECT_FALSE(page.playerList.isVisible);
        EXPECT_FALSE(page.usePlayerButton.isVisible);
        EXPECT_FALSE(page.recoverPasswordButton.IsEnabled());
        const struct
        {
            const char16_t* name;
            const char16_t* password;
            bool isEnabled;
        } fields[] = {{u"", u"", false}, {u"AccountA", u"", false}, {u"", u"PasswordA", false},
                      {u"AccountA", u"PasswordA", true}};
        for (const auto& f : fields)
        {
            TypeAccount(f.name, f.password);
            EXPECT_EQ(f.isEnabled, page.loginButton.IsEnabled()) << Narrow(f.name) << "/" << Narrow(f.password);
            // The logout button is the opposite of the login button in each row, even though the
            // client is disconnected throughout: with two empty fields, login is disabled and
            // logout enabled.
            EXPECT_NE(f.isEnabled, page.logoutButton.IsEnabled());
        }

        // A connection made without the login request sends no login.
        Client().ConnectToLobbyServer();
        // The connection is made on the client itself, so the page's isLoginRequested was not set.
        // Both fields are still filled from the last row above, yet the login button goes off,
        // because it also needs a disconnected client.
        ASSERT_TRUE(PumpUntil([&] { return Client().IsConnected(); }));
        EXPECT_FALSE(page.loginButton.IsEnabled());
        // That nothing is sent cannot be waited for, so the chain gets a few rounds in which a
        // wrong login packet would have reached the server.
        net.PumpFor(5, [&] { Poll(); });
        EXPECT_EQ(nullptr, server.FindLastReceived(int(OrvixClientPacketID::Login)));
        // The status is read without polling: the logout button has to take the client to
        // Disconnected within the call.
        page.OnButtonPressed(&page.logoutButton, 0);
        ASSERT_EQ(ClientConnectStatus::Disconnected, Client().GetConnectStatus());
        EXPECT_EQ(u"(none)", Message()) << "the user's own disconnection shows nothing";

        // Enter presses the login button, which connects; the login leaves once connected.
        page.OnTabActivated();
        // The key works because AccountA and PasswordA are still in the entries from the table
        // above. Nothing is polled before the next checks, so they see the page between request
        // and login: the request is noted and the client is no longer disconnected.
        page.OnKey(KeyEvent{OrvixLoginContentWindow::KEY_ENTER, 0, 0});
        EXPECT_TRUE(page.isLoginRequested);
        EXPECT_NE(ClientConnectStatus::Disconnected, Client().GetConnectStatus());
        EXPECT_TRUE(page.logoutButton.IsEnabled());
        ASSERT_TRUE(PumpUntil([&] { return page.playerList.GetItemCount() == 3; }));
        // The request mark is used up by the login it caused, so a later bare connection does not
        // log in by itself.
        EXPECT_FALSE(page.isLoginRequested);
        EXPECT_EQ(OrvixClientLoginStatus::LoggedIn, Client().GetLoginStatus());
        // The password went out once and left the entry.
        EXPECT_EQ(u"", Text(page.accountPasswordTextEntry.textEntry.text.Get()));
        // The same search gave null after the bare connection, so the packet found now comes from
        // the Enter key.
        EXPECT_NE(nullptr, server.FindLastReceived(int(OrvixClientPacketID::Login)));

        // The players in the client's order, the first selected, the controls shown.
        EXPECT_EQ((std::vector<std::u16string>{u"Alpha", u"Mid", u"Zed"}), Lines(page.playerList));
        EXPECT_EQ(u"Alpha", Text(page.playerList.GetSelectedName()));
        EXPECT_TRUE(page.usePlayerButton.isVisible);
        EXPECT_TRUE(page.manageAccountButton.isVisible);
        EXPECT_FALSE(page.loginButton.IsEnabled());

        // Enter now uses the selected player: the lobby screen opens on its chat page.
        page.playerList.SelectByText(u"Mid");
        page.OnKey(KeyEvent{OrvixLoginContentWindow::KEY_ENTER, 0, 0});
        EXPECT_EQ(FrontEndScreenIndex::OrvixLobby, frontEnd.GetScreenToOpen());
        ASSERT_TRUE(PumpUntil([&] { return Text(Client().GetSelectedCharacterName()) == u"Mid"; }));
        frontEnd.Update();
        EXPECT_EQ(OrvixLobbyScreen::ChatTab, lobby->tabWindow.activeTab);
        // Only the known lines: no report names the password.
        for (const std::u16string& line : Kvar::Test::TakeLogLinesExpectingNoFault(reports))
        {
            EXPECT_EQ(std::u16string::npos, line.find(u"PasswordA")) << std::string(line.begin(), line.end());
        }
    }

    // Two ways a connection ends without the user asking: the server refuses the login, or drops a
    // client that is logged in. Each has its own message, and only the second asks for a change of
    // screen.
    TEST_F(OrvixLobbyScreensTest, ARefusedLoginShowsOneMessageAndAServerDropAnother)
    {
        ASSERT_NE(nullptr, login);
        frontEnd.ChangeScreen(FrontEndScreenIndex::OrvixLogin);
        frontEnd.Update();
        // The account exists and only the password is wrong; the message expected below is the
        // page's text for a failed login all the same.
        TypeAccount(u"AccountA", u"WrongPassword");
        LoginPage().OnButtonPressed(&LoginPage().loginButton, 0);
        ASSERT_TRUE(PumpUntil([&] { return g_MessageWindow.IsOpen(); }));
        // The message opens before the disconnection is complete, so the two are awaited
        // separately.
        ASSERT_TRUE(PumpUntil([&] { return Client().GetConnectStatus() == ClientConnectStatus::Disconnected; }))
            << int(Client().GetConnectStatus()) << " " << Narrow(Message().c_str());
        // A second message would come with the disconnection and replace the first. These extra
        // rounds give it time to appear before the text is checked.
        net.PumpFor(3, [&] { Poll(); });
        // The login's own message stays; the disconnection it caused is silent.
        EXPECT_EQ(StringOf(u"IDS_ORVIXLOGINSCREEN_FAILEDLOGIN_NAMENOTFOUND"), Message());
        // -1 stands for no requested change: the refused user stays on the login screen, while the
        // drop further down asks for that screen explicitly.
        EXPECT_EQ(-1, frontEnd.GetScreenToOpen());
        EXPECT_FALSE(g_Game.gameSetup.IsOrvixUserDisconnect());
        EXPECT_TRUE(LoginPage().loginButton.IsEnabled() == false) << "the password must be typed again";
        g_MessageWindow.Close();

        // A drop on the server's side is the network error, and goes back to the login screen.
        LogIn();
        // The dialog is opened so that the drop has something to close; the check after the drop
        // would prove nothing without it.
        LoginPage().OnButtonPressed(&LoginPage().manageAccountButton, 0);
        EXPECT_TRUE(LoginPage().manageAccountDialog.IsOpen());
        // Sessions count from 0 in the order of connection. The refused login above was session 0,
        // so the one now logged in is session 1.
        server.DisconnectSession(1); // the second connection
        ASSERT_TRUE(PumpUntil([&] { return Client().GetConnectStatus() == ClientConnectStatus::Disconnected; }));
        EXPECT_EQ(StringOf(u"IDS_DISCONNECTEDFROMORVIXSERVER"), Message());
        EXPECT_EQ(FrontEndScreenIndex::OrvixLogin, frontEnd.GetScreenToOpen());
        EXPECT_FALSE(LoginPage().manageAccountDialog.IsOpen()) << "a disconnection closes the dialogs";
        EXPECT_FALSE(LoginPage().playerList.isVisible);
        g_MessageWindow.Close();

        // The close button of a disconnected screen leaves no mark behind to silence a later drop.
        login->OnTabWindowClosed();
        // The drop had left a request for the login screen, and Update has not run since, so the
        // close button's main menu replaces a request still pending.
        EXPECT_EQ(FrontEndScreenIndex::MainMenu, frontEnd.GetScreenToOpen());
        EXPECT_FALSE(g_Game.gameSetup.IsOrvixUserDisconnect());
        reports.TakeAll();
    }

    // Both ways the user ends a session himself. They share every expectation but the screen that
    // follows: a logout stays on the login screen, the close button leads to the main menu.
    TEST_F(OrvixLobbyScreensTest, LogoutAndTheCloseButtonDisconnectWithoutAMessage)
    {
        ASSERT_NE(nullptr, login);
        const struct
        {
            const char* how;
            int screenAfter;
        } cases[] = {{"logout", -1}, {"close", FrontEndScreenIndex::MainMenu}};
        for (const auto& c : cases)
        {
            frontEnd.ChangeScreen(FrontEndScreenIndex::OrvixLogin);
            frontEnd.Update();
            // The second round logs in with the same client, which also shows that a logout leaves
            // it fit to connect again.
            LogIn();
            if (std::string(c.how) == "logout")
            {
                LoginPage().OnButtonPressed(&LoginPage().logoutButton, 0);
            }
            else
            {
                login->OnTabWindowClosed();
            }
            // No polling happens between the button and these checks, so disconnection, cleared
            // mark and hidden list all have to be done when the call returns.
            EXPECT_EQ(ClientConnectStatus::Disconnected, Client().GetConnectStatus()) << c.how;
            EXPECT_EQ(u"(none)", Message()) << c.how;
            EXPECT_EQ(c.screenAfter, frontEnd.GetScreenToOpen()) << c.how;
            EXPECT_FALSE(g_Game.gameSetup.IsOrvixUserDisconnect()) << c.how << ": the handling cleared the mark";
            EXPECT_FALSE(LoginPage().playerList.isVisible) << c.how;
            // Carries out the requested change, so the next round would not start with a screen
            // request left over from this one.
            frontEnd.Update();
        }
        reports.TakeAll();
    }

    // Follows the account name and the passwords to the places where they could remain: the
    // settings, the files on disk, the text entries and the log.
    TEST_F(OrvixLobbyScreensTest, TheAccountNameIsKeptOnlyWithTheSettingAndNoPasswordIsStoredAnywhere)
    {
        ASSERT_NE(nullptr, login);
        // Off: a login changes nothing.
        LogIn();
        EXPECT_EQ(u"", Text(g_Settings.GetString(Settings::Index::OrvixAccountName)));
        // Logging out is needed before the second LogIn, since the login button is enabled only
        // for a disconnected client.
        LoginPage().OnButtonPressed(&LoginPage().logoutButton, 0);
        // On: the name is stored and written at once.
        g_Settings.SetBool(Settings::Index::OrvixIsAccountNameSaved, true);
        LogIn();
        EXPECT_EQ(u"AccountA", Text(g_Settings.GetString(Settings::Index::OrvixAccountName)));
        // The files are read while the session is still running, so a name that was written only
        // at shutdown would not be found.
        const std::string saved = SettingsFileBytes();
        EXPECT_NE(std::string::npos, saved.find("AccountA")) << "the settings file was written";
        EXPECT_EQ(std::string::npos, saved.find("PasswordA"));

        // Every password entry is masked (and so never copied or cut).
        for (const TextEntry* entry : {&LoginPage().accountPasswordTextEntry.textEntry,
                                       &LoginPage().manageAccountDialog.passwordTextEntry.textEntry,
                                       &LoginPage().manageAccountDialog.confirmPasswordTextEntry.textEntry})
        {
            EXPECT_TRUE(entry->isPassword);
        }
        EXPECT_FALSE(LoginPage().accountNameTextEntry.textEntry.isPassword);

        // The new password: mismatched keeps the change disabled; a match sends it and empties both.
        ManageAccountDialogWindow& dialog = LoginPage().manageAccountDialog;
        LoginPage().OnButtonPressed(&LoginPage().manageAccountButton, 0);
        const struct
        {
            const char16_t* password;
            const char16_t* confirmation;
            bool isEnabled;
        } pairs[] = {{u"", u"", false}, {u"NewSecret", u"", false}, {u"NewSecret", u"newsecret", false},
                     {u"NewSecret", u"NewSecret", true}};
        // The third row differs from its confirmation in case alone, "NewSecret" against
        // "newsecret", and must not enable the button: the two are compared exactly.
        for (const auto& p : pairs)
        {
            dialog.passwordTextEntry.textEntry.SetText(p.password);
            dialog.confirmPasswordTextEntry.textEntry.SetText(p.confirmation);
            EXPECT_EQ(p.isEnabled, dialog.changePasswordButton.IsEnabled()) << Narrow(p.password) << "/" << Narrow(p.confirmation);
        }
        dialog.OnButtonPressed(&dialog.changePasswordButton, 0);
        EXPECT_FALSE(dialog.IsOpen());
        // The entries are checked before the packet has reached the server, so they are emptied by
        // the button itself and not by the server's answer.
        EXPECT_EQ(u"", Text(dialog.passwordTextEntry.textEntry.text.Get()));
        EXPECT_EQ(u"", Text(dialog.confirmPasswordTextEntry.textEntry.text.Get()));
        ASSERT_TRUE(PumpUntil([&] { return server.FindLastReceived(int(OrvixClientPacketID::ChangeAccountInfo)) != nullptr; }));
        // A cancelled dialog forgets what was typed too.
        LoginPage().OnButtonPressed(&LoginPage().manageAccountButton, 0);
        dialog.passwordTextEntry.textEntry.SetText(u"Typed");
        // Cancelling goes through a different button than the change above, so the emptying has to
        // be checked for it separately.
        dialog.OnButtonPressed(&dialog.cancelButton, 0);
        EXPECT_EQ(u"", Text(dialog.passwordTextEntry.textEntry.text.Get()));

        // The name is filled in at the first showing only, the password taking the focus.
        OrvixLoginScreen fresh(frontEnd, orvixServices);
        fresh.loginContentWindow.OnTabActivated();
        EXPECT_EQ(u"AccountA", Text(fresh.loginContentWindow.accountNameTextEntry.textEntry.text.Get()));
        fresh.loginContentWindow.accountNameTextEntry.textEntry.SetText(u"Typed");
        // The second activation stands for coming back to the page. "Typed" has to survive it;
        // otherwise the stored name would overwrite what the user entered.
        fresh.loginContentWindow.OnTabActivated();
        EXPECT_EQ(u"Typed", Text(fresh.loginContentWindow.accountNameTextEntry.textEntry.text.Get()));

        // The log is searched for both the login password and the new one, so it covers the login
        // and the change of password.
        for (const std::u16string& line : Kvar::Test::TakeLogLinesExpectingNoFault(reports))
        {
            EXPECT_EQ(std::u16string::npos, line.find(u"PasswordA"));
            EXPECT_EQ(std::u16string::npos, line.find(u"NewSecret"));
        }
    }

    // The list is rebuilt whenever the account's players change. What it keeps is the row number
    // of the selection, not the name, and the two halves of this test show that for a removal and
    // for an addition.
    TEST_F(OrvixLobbyScreensTest, ThePlayerListKeepsItsPlaceAndTheDialogsAskForAnExactName)
    {
        ASSERT_NE(nullptr, login);
        LogIn();
        OrvixLoginContentWindow& page = LoginPage();
        // Removing needs the selected name typed exactly.
        page.playerList.SelectByText(u"Zed");
        page.OnButtonPressed(&page.removePlayerButton, 0);
        RemovePlayerDialogWindow& remove = page.removePlayerDialog;
        ASSERT_TRUE(remove.IsOpen());
        // Nothing typed, a different case and a trailing blank: each is refused, so the name is
        // compared exactly and without trimming.
        for (const char16_t* typed : {u"", u"zed", u"Zed "})
        {
            remove.confirmNameTextEntry.textEntry.SetText(typed);
            EXPECT_FALSE(remove.GetIsAcceptButtonEnabled()) << Narrow(typed);
        }
        remove.confirmNameTextEntry.textEntry.SetText(u"Zed");
        remove.Accept();
        // The last player went: the selection moves to the new last one.
        ASSERT_TRUE(PumpUntil([&] { return page.playerList.GetItemCount() == 2; }));
        // Zed was row 2 of Alpha, Mid, Zed. With two rows left, row 2 no longer exists, so the
        // selection falls back to row 1, which is Mid.
        EXPECT_EQ(u"Mid", Text(page.playerList.GetSelectedName()));

        // A player added arrives as a new list; the selection keeps its place.
        page.OnButtonPressed(&page.addPlayerButton, 0);
        AddPlayerDialogWindow& add = page.addPlayerDialog;
        EXPECT_FALSE(add.GetIsAcceptButtonEnabled());
        // "Beta" sorts between Alpha and Mid and so takes over row 1, where the selection was. Had
        // the selection followed the name, Mid would still be selected at row 2.
        add.nameTextEntry.textEntry.SetText(u"Beta");
        add.Accept();
        EXPECT_EQ(u"", Text(add.nameTextEntry.textEntry.text.Get()));
        ASSERT_TRUE(PumpUntil([&] { return page.playerList.GetItemCount() == 3; }));
        EXPECT_EQ((std::vector<std::u16string>{u"Alpha", u"Beta", u"Mid"}), Lines(page.playerList));
        EXPECT_EQ(u"Beta", Text(page.playerList.GetSelectedName()));
        reports.TakeAll();
    }

    // Two clients share a channel, and the chat page of the first is checked through its players,
    // their colours, the visited channels and the lines written. The line count is followed from
    // "before" onwards, so each step can say exactly how many lines it added.
    TEST_F(OrvixLobbyScreensTest, TheChatPageShowsTheChannelItsPlayersAndTheVisitedChannels)
    {
        ASSERT_NE(nullptr, lobby);
        // The count is set on the server before the login, so the client receives it along with
        // its session and the page has it when it is first looked at.
        OrvixPackets::ServerSettings settings;
        settings.values[1] = 42;
        server.SetServerSettings(settings);
        LogIn();
        UsePlayer(u"Alpha");
        OrvixChatContentWindow& chat = lobby->chatPage;
        // The lobby's user count, from the server's settings.
        EXPECT_NE(std::u16string::npos, Text(chat.GetLabelText(&chat.orvixUsersCountLabel)).find(u"42"));
        ChangeChannelDialogWindow& channels = chat.changeChannelDialog;
        EXPECT_EQ(0, channels.visitedChannelNamesTextList.GetItemCount()) << "nothing before the first join";
        const std::u16string general = StringOf(u"IDS_ORVIXCHANNEL_DEFAULT_0");
        const std::u16string newcomers = StringOf(u"IDS_ORVIXCHANNEL_DEFAULT_1");
        const std::u16string trading = StringOf(u"IDS_ORVIXCHANNEL_DEFAULT_2");
        JoinChannel(Client(), u"Lounge");
        // Waits for the first player list after the join, so that it is not still on its way when
        // the later joins change the channel.
        ASSERT_TRUE(PumpUntil([&] { return chat.channelPlayerNameList.GetItemCount() == 1; }));
        JoinChannel(Client(), general.c_str());
        JoinChannel(Client(), u"lounge");
        JoinChannel(Client(), u"Lounge");
        // Four joins give two new rows. The general channel is already among the three defaults,
        // the second "Lounge" repeats the first, and "lounge" counts as a channel of its own
        // because the case differs.
        EXPECT_EQ((std::vector<std::u16string>{general, newcomers, trading, u"Lounge", u"lounge"}),
                  Lines(channels.visitedChannelNamesTextList));
        // Picking a visited channel puts it into the name; accepting joins it.
        channels.visitedChannelNamesTextList.SetItemSelected(1, true);
        EXPECT_EQ(newcomers, Text(channels.channelNameTextEntry.textEntry.text.Get()));

        // The first player list after a join wrote no join lines; a player joining later writes one.
        const int before = chat.chatMessageList.GetItemCount();
        EXPECT_EQ(before, 4) << "one joined line per channel";
        EXPECT_EQ(HIGHLIGHT, chat.channelPlayerNameList.GetItem(0).colour) << "the local player";
        LogInOther(u"Buddy");
        JoinChannel(other.client, u"Lounge");
        ASSERT_TRUE(PumpUntil([&] { return chat.channelPlayerNameList.GetItemCount() == 2; }));
        EXPECT_EQ(before + 1, chat.chatMessageList.GetItemCount());
        EXPECT_EQ((std::vector<std::u16string>{u"Alpha", u"Buddy"}), Lines(chat.channelPlayerNameList));
        // Buddy is on AccountA's friend list, which is what earns the row this colour; the local
        // player's row above uses the highlight.
        EXPECT_EQ(POSITIVE, chat.channelPlayerNameList.GetItem(1).colour) << "a friend";
        // The selection stays on its name through the rebuild; without it the first is taken.
        chat.channelPlayerNameList.SelectByText(u"Buddy");
        EXPECT_TRUE(chat.showPlayerInfoButton.IsEnabled());

        // A message from an ignored sender adds nothing; from others a line, a whisper its sender too.
        other.client.SendChatMessage(u"hello all", u"", 0);
        ASSERT_TRUE(PumpUntil([&] { return chat.chatMessageList.GetItemCount() == before + 2; }));
        g_Game.ignoreSystem.AddIgnoredName(u"Buddy");
        other.client.SendChatMessage(u"ignored", u"", 0);
        // The ignored message must leave no trace, so there is nothing to wait for. The rounds
        // give it time to arrive and be dropped before the count is read again.
        net.PumpFor(10, [&] { Poll(); });
        EXPECT_EQ(before + 2, chat.chatMessageList.GetItemCount());
        // Buddy has to be taken off the ignore list again, or the whisper that follows would be
        // dropped like the line before it.
        g_Game.ignoreSystem.RemoveIgnoredName(u"Buddy");
        other.client.SendChatMessage(u"psst", u"Alpha", WIRE_WHISPER);
        ASSERT_TRUE(PumpUntil([&] { return chat.chatMessageList.GetItemCount() == before + 3; }));
        // An ASSERT, because the next line reads entry 0 and must not do so on an empty list.
        ASSERT_EQ(1, chat.chatTextEntry.parser.GetRecentNames().Size());
        EXPECT_EQ(u"Buddy", Text(chat.chatTextEntry.parser.GetRecentNames()[0].Get()));

        // With the setting off, players leaving change the list but add no line.
        g_Settings.SetBool(Settings::Index::OrvixShowChannelPlayerChanges, false);
        JoinChannel(other.client, u"Elsewhere");
        ASSERT_TRUE(PumpUntil([&] { return chat.channelPlayerNameList.GetItemCount() == 1; }));
        // Still before + 3, that is 7 lines: the joins made 4, Buddy's arrival, his open message
        // and his whisper one each, and his leaving none.
        EXPECT_EQ(before + 3, chat.chatMessageList.GetItemCount());
        EXPECT_EQ(u"Alpha", Text(chat.GetSelectedPlayerName())) << "the selected player left: the first is taken";
        reports.TakeAll();
    }

    // The chat entry is driven by keys alone. Each typed line either goes to the server or is
    // handled on the spot, and the number of packets received and of lines shown tells which of
    // the two happened.
    TEST_F(OrvixLobbyScreensTest, TheChatEntrySendsTypedLinesCyclesNamesAndQuotesAWhisperName)
    {
        ASSERT_NE(nullptr, lobby);
        LogIn();
        UsePlayer(u"Alpha");
        OrvixChatContentWindow& chat = lobby->chatPage;
        JoinChannel(Client(), u"Lounge");
        // Alone in the channel: the tab key offers no one.
        chat.chatTextEntry.textEntry.SetText(u"hi");
        chat.chatTextEntry.OnKey(KeyEvent{OrvixChatTextEntry::KEY_TAB, 0, 0});
        EXPECT_EQ(u"hi", Text(chat.chatTextEntry.GetText()));

        LogInOther(u"Buddy");
        JoinChannel(other.client, u"Lounge");
        ASSERT_TRUE(PumpUntil([&] { return chat.channelPlayerNameList.GetItemCount() == 2; }));
        chat.chatTextEntry.OnKey(KeyEvent{OrvixChatTextEntry::KEY_TAB, 0, 0});
        // The list holds Alpha and Buddy, but the key offers only the other player. The whisper
        // command is put in front of "hi", so the text already typed is kept.
        EXPECT_EQ(u"/w Buddy hi", Text(chat.chatTextEntry.GetText()));

        // Enter sends the line to the server and empties the entry; nothing shows until it comes back.
        const int lines = chat.chatMessageList.GetItemCount();
        EXPECT_TRUE(chat.OnKey(KeyEvent{OrvixChatContentWindow::KEY_ENTER, 0, 0}));
        EXPECT_EQ(u"", Text(chat.chatTextEntry.GetText()));
        ASSERT_TRUE(PumpUntil([&] { return server.FindLastReceived(int(OrvixClientPacketID::ChatMessage)) != nullptr; }));
        EXPECT_EQ(lines, chat.chatMessageList.GetItemCount());
        // An empty entry sends nothing; the ignore command shows its line at once and sends nothing.
        const size_t sent = server.GetReceived().size();
        // The key counts as handled even though there was nothing to send.
        EXPECT_TRUE(chat.OnKey(KeyEvent{OrvixChatContentWindow::KEY_ENTER, 0, 0}));
        chat.chatTextEntry.textEntry.SetText(u"/ignore Buddy");
        chat.OnKey(KeyEvent{OrvixChatContentWindow::KEY_ENTER, 0, 0});
        EXPECT_EQ(lines + 1, chat.chatMessageList.GetItemCount());
        EXPECT_TRUE(g_Game.ignoreSystem.IsIgnored(u"Buddy"));
        // Either of the two Enter presses could wrongly have sent a packet; these rounds let it
        // arrive before the count is compared.
        net.PumpFor(5, [&] { Poll(); });
        EXPECT_EQ(sent, server.GetReceived().size());

        // A whisper started for a name with a blank quotes it.
        chat.chatTextEntry.StartWhisper(u"Friend Two");
        EXPECT_EQ(u"/w \"Friend Two\" ", Text(chat.chatTextEntry.GetText()));
        reports.TakeAll();
    }

    // The test server plays Buddy's status by sending hand-made packets, with no second client
    // logged in. This makes each step of his status exact and lets the page's colour and two join
    // buttons be checked against it.
    TEST_F(OrvixLobbyScreensTest, TheFriendsPageFollowsEachFriendsStatusAtOnce)
    {
        ASSERT_NE(nullptr, lobby);
        LogIn();
        OrvixManageFriendsContentWindow& friends = lobby->friendsPage;
        // The friends come with the login, before any player is chosen, so the list can be full
        // while adding is still disabled.
        ASSERT_TRUE(PumpUntil([&] { return friends.friendNameList.GetItemCount() == 2; }));
        // Without a selected character neither add nor remove.
        EXPECT_FALSE(friends.addFriendButton.IsEnabled());
        UsePlayer(u"Alpha");
        EXPECT_TRUE(friends.addFriendButton.IsEnabled());
        EXPECT_FALSE(friends.removeFriendButton.IsEnabled()) << "no friend selected";
        // Unknown to the client: offline, in "subValue".
        EXPECT_EQ((std::vector<std::u16string>{u"Buddy", u"Friend Two"}), Lines(friends.friendNameList));
        EXPECT_EQ(SUB_VALUE, friends.friendNameList.GetItem(0).colour);
        friends.friendNameList.SetItemSelected(0, true);
        EXPECT_TRUE(friends.removeFriendButton.IsEnabled());
        EXPECT_FALSE(friends.joinFriendChannel.IsEnabled());

        const struct
        {
            const char16_t* channel;
            const char16_t* game;
            bool started;
            bool loggedIn;
            Color colour;
            bool joinsChannel;
            bool joinsGame;
        } states[] = {
            {u"Lounge", u"", false, true, NORMAL, true, false},
            {u"Lounge", u"GameA", false, true, POSITIVE, true, true},
            {u"Lounge", u"GameA", true, true, POSITIVE, false, false},
            {u"", u"", false, false, SUB_VALUE, false, false},
        };
        const int noticesBefore = lobby->chatPage.chatMessageList.GetItemCount();
        // The rows build on each other: Buddy comes online, waits in a game, the game starts, he
        // goes offline. In the third row he is still in Lounge, yet neither button is enabled, so
        // a started game rules out joining the channel too.
        for (const auto& s : states)
        {
            OrvixPackets::PlayerStatusBody status;
            status.info.name = u"Buddy";
            status.info.isLoggedIn = s.loggedIn;
            status.info.channelName = s.channel;
            status.info.gameName = s.game;
            status.info.isGameStarted = s.started;
            // Session 0 is the game's own lobby client, the first and only connection in this
            // test.
            server.SendToSession(0, OrvixPackets::MakeServerPacket(OrvixServerPacketID::PlayerStatus, status));
            // All three fields are awaited together, because neighbouring rows differ in just one
            // of them; waiting for the login state alone would be satisfied by the previous row's
            // record.
            ASSERT_TRUE(PumpUntil([&] {
                return friends.selectedFriend.isLoggedIn == s.loggedIn && friends.selectedFriend.gameName == s.game &&
                       friends.selectedFriend.isGameStarted == s.started;
            })) << Narrow(s.game);
            EXPECT_EQ(u"Buddy", Text(friends.friendNameList.GetItem(friends.friendNameList.GetFirstSelected()).text.Get()));
            EXPECT_EQ(s.colour, friends.friendNameList.GetItem(0).colour) << Narrow(s.game);
            EXPECT_EQ(s.joinsChannel, friends.joinFriendChannel.IsEnabled()) << Narrow(s.game);
            EXPECT_EQ(s.joinsGame, friends.joinFriendGame.IsEnabled()) << Narrow(s.game);
        }
        // Coming online and going offline each wrote a status line in the chat.
        EXPECT_EQ(noticesBefore + 2, lobby->chatPage.chatMessageList.GetItemCount());

        // Joining an online friend's channel shows the chat page.
        OrvixPackets::PlayerStatusBody online;
        online.info.name = u"Buddy";
        online.info.isLoggedIn = true;
        online.info.channelName = u"Lounge";
        server.SendToSession(0, OrvixPackets::MakeServerPacket(OrvixServerPacketID::PlayerStatus, online));
        ASSERT_TRUE(PumpUntil([&] { return friends.joinFriendChannel.IsEnabled(); }));
        // The friends tab is selected first, so that the chat tab found afterwards is the button's
        // doing.
        lobby->tabWindow.SelectTab(OrvixLobbyScreen::FriendsTab);
        friends.OnButtonPressed(&friends.joinFriendChannel, 0);
        EXPECT_EQ(OrvixLobbyScreen::ChatTab, lobby->tabWindow.activeTab);
        ASSERT_TRUE(PumpUntil([&] { return Text(Client().GetChatChannel()) == u"Lounge"; }));
        // Back from a game's statistics the chat page is brought forward too.
        lobby->tabWindow.SelectTab(OrvixLobbyScreen::HostSetupTab);
        frontEnd.ShowOrvixLobbyChatPage();
        EXPECT_EQ(OrvixLobbyScreen::ChatTab, lobby->tabWindow.activeTab);

        friends.friendNameList.ClearSelection();
        EXPECT_FALSE(friends.joinFriendChannel.isVisible);
        // Rebuilding this list must not pick a friend by itself. The chat page's player list
        // behaves differently and takes its first row when its selection is gone.
        friends.RefreshFriendList();
        EXPECT_EQ(-1, friends.friendNameList.GetFirstSelected()) << "nothing selected stays so";
        reports.TakeAll();
    }

    // Checks the label and colour of the host test before and during a test, then closes the
    // screen while that test may still be running.
    TEST_F(OrvixLobbyScreensTest, TheHostSetupPageShowsTheTestsStateAndTheCloseButtonLogsOut)
    {
        ASSERT_NE(nullptr, lobby);
        LogIn();
        UsePlayer(u"Alpha");
        OrvixHostSetupContentWindow& host = lobby->hostSetupPage;
        // Before any test: unknown, in "subValue".
        EXPECT_EQ(StringOf(host.hostCapabilityStatusStringUnknown.Get()), Text(host.GetLabelText(&host.hostCapabilityStatus)));
        EXPECT_EQ(SUB_VALUE, host.GetLabelTextColor(&host.hostCapabilityStatus));
        ASSERT_TRUE(host.testHostCapabilityButton.IsEnabled());
        host.OnButtonPressed(&host.testHostCapabilityButton, 0);
        // The client passes from requested to running as packets arrive, and which of the two a
        // poll sees depends on timing. Either one has to show the testing state.
        ASSERT_TRUE(PumpUntil([&] { return Client().IsGameHostTestRequested() || Client().IsGameHostTestRunning(); }));
        EXPECT_FALSE(host.testHostCapabilityButton.IsEnabled());
        EXPECT_EQ(StringOf(host.hostCapabilityStatusStringTesting.Get()), Text(host.GetLabelText(&host.hostCapabilityStatus)));
        EXPECT_EQ(HIGHLIGHT, host.GetLabelTextColor(&host.hostCapabilityStatus));

        // The close button logs out and goes back to the login screen, without a message.
        lobby->OnTabWindowClosed();
        EXPECT_EQ(FrontEndScreenIndex::OrvixLogin, frontEnd.GetScreenToOpen());
        // Here the server is told of the logout by a packet, and that packet needs polling to
        // arrive, unlike the screen request, which is set within the call.
        ASSERT_TRUE(PumpUntil([&] { return server.FindLastReceived(int(OrvixClientPacketID::Logout)) != nullptr; }));
        EXPECT_EQ(u"(none)", Message());
        // The logout closed the client's listener, which ends the server's
        // side of the test too, at whatever step it was on a loaded machine.
        EXPECT_TRUE(PumpUntil([&] { return !server.IsHostTestPending(); }));
        reports.TakeAll();
    }

    // The lobby client's custom game list and the listed game's record reach
    // the mounted join page through the front end; a friend's game opens the
    // page with the game's name.
    TEST_F(OrvixLobbyScreensTest, TheJoinPageHearsTheListAndTheFriendsGameOpensIt)
    {
        ASSERT_NE(nullptr, lobby);
        LogIn();
        UsePlayer(u"Alpha");
        LogInOther(u"Buddy");
        // The game is created by the other user, so the first client learns of it only through the
        // server's list. The password is given to make it a protected game.
        other.client.CreateCustomGame(TestLobbyServer::ListedGame(u"GameA", u"Secret"));
        ASSERT_TRUE(PumpUntil([&] { return server.GetCustomGames().size() == 1; }));

        OrvixJoinGameContentWindow& join = lobby->joinGamePage;
        lobby->tabWindow.SelectTab(OrvixLobbyScreen::JoinGameTab);
        ASSERT_TRUE(PumpUntil([&] { return join.gameNameTextList.GetItemCount() == 1; }));
        EXPECT_EQ(0, join.gameNameTextList.GetFirstSelected()) << "the first game is taken";
        EXPECT_EQ(u"GameA", Text(join.gameNameTextEntry.textEntry.text.Get()));
        // The list brings the name and the game's record follows separately, so the information
        // window is awaited on its own after the row has appeared.
        ASSERT_TRUE(PumpUntil([&] { return join.customGameInfoWindow.GetShownGame() != nullptr; }));
        EXPECT_EQ(u"GameA", Text(join.customGameInfoWindow.GetShownGame()->gameName.Get()));
        EXPECT_TRUE(join.customGameInfoWindow.GetShownGame()->hasPassword);
        // The protected game asks for its password in the dialog over the screen.
        ASSERT_TRUE(join.joinGameButton.IsEnabled());
        join.OnButtonPressed(&join.joinGameButton, 0);
        EXPECT_TRUE(join.passwordDialog.IsOpen());
        EXPECT_EQ(lobby, join.passwordDialog.parent);
        // The dialog is cancelled so that the protected game is not joined at this point; the join
        // packet awaited at the end then comes from the friend's button.
        join.OnPasswordCanceled();

        // The friend waits in that game: joining it shows the join page with its name.
        OrvixPackets::PlayerStatusBody status;
        status.info.name = u"Buddy";
        status.info.isLoggedIn = true;
        status.info.channelName = u"Lounge";
        status.info.gameName = u"GameA";
        // Buddy's own client created the game, but the status is sent by hand so that the record
        // holds exactly the channel and game the friends page needs.
        server.SendToSession(0, OrvixPackets::MakeServerPacket(OrvixServerPacketID::PlayerStatus, status));
        OrvixManageFriendsContentWindow& friends = lobby->friendsPage;
        lobby->tabWindow.SelectTab(OrvixLobbyScreen::FriendsTab);
        friends.friendNameList.SelectByText(u"Buddy");
        ASSERT_TRUE(PumpUntil([&] { return friends.joinFriendGame.IsEnabled(); }));
        // The entry already held "GameA" from the list. Overwriting it makes the check below prove
        // that the friend's button filled the name in.
        join.gameNameTextEntry.textEntry.SetText(u"Other");
        friends.OnButtonPressed(&friends.joinFriendGame, 0);
        EXPECT_EQ(OrvixLobbyScreen::JoinGameTab, lobby->tabWindow.activeTab);
        EXPECT_EQ(u"GameA", Text(join.gameNameTextEntry.textEntry.text.Get()));
        ASSERT_TRUE(PumpUntil([&] { return server.FindLastReceived(int(OrvixClientPacketID::JoinCustomGame)) != nullptr; }));
        reports.TakeAll();
    }

    // The server's acceptance reaches the host page whose kind asked for the
    // game, through the game setup and the front end: with no scenario and no
    // saved file selected there is nothing to host, so the page leaves the
    // created game at once.
    TEST_F(OrvixLobbyScreensTest, ACreatedGameReachesItsHostPageWhichLeavesItWithNothingSelected)
    {
        ASSERT_NE(nullptr, lobby);
        LogIn();
        UsePlayer(u"Alpha");
        // Counts the quit packets received from session 0 so far. The ids are copied into one
        // vector first, because begin and end must come from the same container.
        const auto quits = [&] {
            const std::vector<int> ids = server.GetReceivedIds(0);
            return std::count(ids.begin(), ids.end(), int(OrvixClientPacketID::QuitCustomGame));
        };
        for (const int kind : {int(OrvixGameSetup::NewGame), int(OrvixGameSetup::SavedGame)})
        {
            // The first round's packet stays in the server's record, so the second round compares
            // with the count at its own start: 0 grows to 1, then 1 to 2.
            const auto before = quits();
            // In the second round this also waits until the client has let go of the first game,
            // since a new one cannot be set up before that.
            ASSERT_TRUE(PumpUntil([&] { return lobbySetup.CanSetupOrvixCustomGame(); })) << kind;
            lobbySetup.SetupOrvixCustomGame(TestLobbyServer::ListedGame(kind == 0 ? u"NewOne" : u"SavedOne", u""), kind);
            // Both sides are awaited: the client has sent its quit, and the server has dropped the
            // game from its list.
            ASSERT_TRUE(PumpUntil([&] { return quits() == before + 1 && server.GetCustomGames().empty(); })) << kind;
        }
        // Leaving the game is done quietly; an open window here would mean the user was told of an
        // error.
        EXPECT_FALSE(g_MessageWindow.IsOpen()) << Narrow(Message().c_str());
        reports.TakeAll();
    }

    // The chat page's player dialog is answered through the front end, and
    // its whisper starts in the chat entry; the friends page shows the
    // selected friend's record.
    TEST_F(OrvixLobbyScreensTest, ThePlayerDialogAndTheFriendsInformationShowTheServersRecords)
    {
        ASSERT_NE(nullptr, lobby);
        LogIn();
        UsePlayer(u"Alpha");
        JoinChannel(Client(), u"Lounge");
        LogInOther(u"Buddy");
        JoinChannel(other.client, u"Lounge");
        OrvixChatContentWindow& chat = lobby->chatPage;
        ASSERT_TRUE(PumpUntil([&] { return chat.channelPlayerNameList.GetItemCount() == 2; }));
        chat.channelPlayerNameList.SelectByText(u"Buddy");
        chat.OnButtonPressed(&chat.showPlayerInfoButton, 0);
        OrvixPlayerInfoDialogWindow& dialog = chat.playerInfoDialog;
        EXPECT_TRUE(dialog.IsOpen());
        EXPECT_EQ(lobby, dialog.parent);
        // The dialog is already open before the record has come; its contents follow with the
        // server's answer.
        ASSERT_TRUE(PumpUntil([&] { return dialog.GetPlayerInfo().channelName == u"Lounge"; }));
        EXPECT_TRUE(dialog.GetPlayerInfo().isLoggedIn);
        EXPECT_EQ(u"Buddy", Text(dialog.GetTitleText()));

        // The friends tab is brought forward so that the whisper button's switch back to the chat
        // page can be seen.
        lobby->tabWindow.SelectTab(OrvixLobbyScreen::FriendsTab);
        dialog.OnButtonPressed(&dialog.sendWhisperButton, 0);
        EXPECT_FALSE(dialog.IsOpen());
        EXPECT_EQ(OrvixLobbyScreen::ChatTab, lobby->tabWindow.activeTab);
        // The name has no blank, so it stays unquoted, and the text ends in a blank ready for the
        // message.
        EXPECT_EQ(u"/w Buddy ", Text(chat.chatTextEntry.GetText()));

        OrvixManageFriendsContentWindow& friends = lobby->friendsPage;
        EXPECT_FALSE(friends.friendInfoWindow.isVisible) << "no friend selected";
        friends.friendNameList.SelectByText(u"Buddy");
        EXPECT_TRUE(friends.friendInfoWindow.isVisible);
        // The information window reports its buttons to the friends page that contains it.
        EXPECT_EQ(&friends, friends.friendInfoWindow.callback);
        OrvixPackets::PlayerStatusBody status;
        status.info.name = u"Buddy";
        status.info.isLoggedIn = true;
        status.info.channelName = u"Lounge";
        server.SendToSession(0, OrvixPackets::MakeServerPacket(OrvixServerPacketID::PlayerStatus, status));
        ASSERT_TRUE(PumpUntil([&] { return friends.GetPlayerInfo().channelName == u"Lounge"; }));
        EXPECT_EQ(u"Buddy", Text(friends.GetPlayerInfo().name.Get()));
        reports.TakeAll();
    }

    // Screen 11's chat: the typed line goes out, a whisper's sender becomes a
    // recent name, joined channels are offered by its change-channel dialog,
    // and the front end's notices land in its list.
    TEST_F(OrvixLobbyScreensTest, TheGameLobbysChatSendsAndHearsTheLobby)
    {
        ASSERT_NE(nullptr, gameLobby);
        LogIn();
        UsePlayer(u"Alpha");
        JoinChannel(Client(), u"Lounge");
        LogInOther(u"Buddy");
        JoinChannel(other.client, u"Lounge");
        EXPECT_EQ(gameLobby, gameLobby->changeChannelDialog.parent);
        const std::vector<std::u16string> visited = Lines(gameLobby->changeChannelDialog.visitedChannelNamesTextList);
        // The screen was not opened and still knows the channel, so the join reached it through
        // the front end and not through being shown.
        EXPECT_NE(visited.end(), std::find(visited.begin(), visited.end(), u"Lounge"));
        gameLobby->OnButtonPressed(&gameLobby->changeChannelButton, 0);
        EXPECT_TRUE(gameLobby->changeChannelDialog.IsOpen());
        gameLobby->changeChannelDialog.Close();

        gameLobby->chatEntry.textEntry.SetText(u"ready when you are");
        // The key goes to the screen and not to the entry: the screen itself has to pass the typed
        // line on and empty the entry.
        EXPECT_TRUE(gameLobby->OnKey(KeyEvent{OrvixChatContentWindow::KEY_ENTER, 0, 0}));
        EXPECT_EQ(u"", Text(gameLobby->chatEntry.GetText()));
        ASSERT_TRUE(PumpUntil([&] { return server.FindLastReceived(int(OrvixClientPacketID::ChatMessage)) != nullptr; }));
        // The ignore command's line shows at once.
        const int lines = gameLobby->chatReceivedTextList.GetItemCount();
        gameLobby->chatEntry.textEntry.SetText(u"/ignore Somebody");
        gameLobby->OnKey(KeyEvent{OrvixChatContentWindow::KEY_ENTER, 0, 0});
        EXPECT_EQ(lines + 1, gameLobby->chatReceivedTextList.GetItemCount());

        other.client.SendChatMessage(u"psst", u"Alpha", WIRE_WHISPER);
        // The whisper is awaited through the recent names, because its sender is what this
        // screen's chat entry needs for an answer.
        ASSERT_TRUE(PumpUntil([&] { return gameLobby->chatEntry.parser.GetRecentNames().Size() == 1; }));
        EXPECT_EQ(u"Buddy", Text(gameLobby->chatEntry.parser.GetRecentNames()[0].Get()));

        // Rows count from 0, so the old number of rows is also the index of the row added next,
        // which the checks below read.
        const int before = gameLobby->chatReceivedTextList.GetItemCount();
        frontEnd.AddNoticeLine(u"A notice", POSITIVE);
        ASSERT_EQ(before + 1, gameLobby->chatReceivedTextList.GetItemCount());
        EXPECT_EQ(u"A notice", Text(gameLobby->chatReceivedTextList.GetItem(before).text.Get()));
        EXPECT_EQ(POSITIVE, gameLobby->chatReceivedTextList.GetItem(before).colour);
        g_Game.ignoreSystem.Clear();
        reports.TakeAll();
    }
}
