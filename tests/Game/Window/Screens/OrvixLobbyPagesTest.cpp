// The lobby's join page, its custom game information and the player dialog,
// driven against the test lobby server on 127.0.0.1 with the real lobby
// clients; the test routes the clients' events to the pages as the network
// system does.

#include "Engine/Core/Settings.h"
#include "Engine/Network/Packet.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Network/OrvixClientImpl.h"
#include "Game/Network/OrvixPackets.h"
#include "Game/Network/PacketFields.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/ScreenTextEntryDef.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Core/GameSaveInfo.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Window/Screens/OrvixGameSetup.h"
#include "Game/Window/Screens/OrvixHostNewGameContentWindow.h"
#include "Game/Window/Screens/OrvixHostSavedGameContentWindow.h"
#include "Game/Window/Screens/OrvixJoinGameContentWindow.h"
#include "Game/Window/Screens/OrvixPlayerInfoDialogWindow.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Support/LoopbackSockets.h"
#include "Support/PaintedItems.h"
#include "Support/QuietLobbyClientEvents.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestLobbyServer.h"
#include "Support/TestRaceCatalog.h"
#include "Support/TestSavedGames.h"
#include "ScreensDataFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // One machine: its lobby client, and the network system's routing of
        // the client's events to the pages the test hands it.
        class LobbyMachine final : public Kvar::Test::QuietLobbyClientEvents,
                                   public GameSetupNetwork,
                                   public SetupPanelServices
        {
        public:
            // OrvixClientImpl: the routed events and the answers the tests wait for.
            void OnCustomGameListChanged() override
            {
                // Counted with or without a page, and before the page refreshes, so a test can
                // tell a new change from an old one by comparing with an earlier count.
                ++listChanges;
                if (joinPage != nullptr)
                {
                    joinPage->RefreshGameList();
                }
            }
            void OnCustomGameInfoChanged(int index) override
            {
                // Null except while a JoinPage lives on this machine; machines that only host
                // never have one.
                if (joinPage != nullptr)
                {
                    joinPage->OnCustomGameInfoChanged(index);
                }
            }
            void OnPlayerInfo(const OrvixPlayerInfo& info) override
            {
                ++playerInfos;
                // Every registered dialog gets every answer, whoever asked for it; telling whether
                // the name is its own is the dialog's job.
                for (OrvixPlayerInfoDialogWindow* dialog : dialogs)
                {
                    dialog->OnPlayerInfo(info);
                }
            }
            void OnJoinCustomGameResponse(int result, bool) override { joinResults.push_back(result); }
            void OnCreateCustomGameResponse(int result, bool viaLobbyServer) override
            {
                createResults.push_back(result);
                // The result is recorded first, so a test can wait on createResults even when no
                // handler is set. The check is needed because calling an empty std::function
                // throws.
                if (onCreateAnswer)
                {
                    onCreateAnswer(result, viaLobbyServer);
                }
            }
            void OnAddFriendResponse(int) override { ++addFriendAnswers; }

            // GameSetupNetwork and SetupPanelServices.
            OrvixClient* GetOrvixClient() override { return &client; }
            const char16_t* GetLocalPlayerName() const override { return u"Pilot"; }
            // The interface asks for a mutable network from a const method. The cast is valid
            // because LogIn and the tests create the machines as non-const objects.
            GameSetupNetwork& GetNetwork() const override { return const_cast<LobbyMachine&>(*this); }
            bool IsHostingOnLobbyProxy() const override { return false; }

            OrvixClient client{this};
            // Not owned. JoinPage sets it when it is built and clears it when it goes, so no event
            // reaches a dead page.
            OrvixJoinGameContentWindow* joinPage = nullptr;
            // Not owned either: whoever adds a dialog has to take it out before the dialog dies,
            // because the machine lives on until the fixture is torn down.
            std::vector<OrvixPlayerInfoDialogWindow*> dialogs;
            int listChanges = 0;
            int playerInfos = 0;
            int addFriendAnswers = 0;
            // One entry for each answer, in order of arrival; 0 is the result the tests take as
            // success.
            std::vector<int> joinResults;
            std::vector<int> createResults;
            // The game setup's handling of a creation's answer.
            std::function<void(int, bool)> onCreateAnswer;
        };


        // Holds one lobby server and as many client machines as a test logs in. Nothing here waits
        // by sleeping: a test starts an action, then pumps server and machines in rounds until the
        // effect it names has shown up.
        class OrvixLobbyPagesTest : public ::testing::Test
        {
        protected:
            OrvixLobbyPagesTest()
            {
                g_Settings.SetUp();
                capture.TakeAll(); // the settings file's line
                // Each account has one character, and each machine a test logs in uses an account
                // of its own, so no login meets another on the same account.
                server.AddAccount({u"AccountA", u"PasswordA", {u"Mid"}, {}, {}});
                server.AddAccount({u"AccountB", u"PasswordB", {u"Other"}, {}, {}});
                server.AddAccount({u"AccountC", u"PasswordC", {u"Third"}, {}, {}});
                server.AddAccount({u"AccountD", u"PasswordD", {u"Fourth"}, {}, {}});
                OrvixPackets::ServerSettings settings;
                settings.values[0] = 0;
                // These two values come back in the join page's labels: entry 2 gives "Games to
                // join: 7" and entry 3 gives "Games started: 4".
                settings.values[2] = 7;
                settings.values[3] = 4;
                server.SetServerSettings(settings);
                // The server has to be running before the settings are pointed at it; a zero from
                // Start counts as failure.
                EXPECT_NE(0, server.Start());
                server.PointSettingsHere();
                // A fixed area keeps the layout independent of what ran before. It is a global,
                // like the sound switch below, so the destructor puts the old value back.
                g_MainWindow.SetArea(Rectangle(0, 0, 1024, 768));
                g_SoundSystem.SetPlayInterfaceSounds(false);
            }

            ~OrvixLobbyPagesTest() override
            {
                g_MainWindow.SetArea(m_MainArea);
                // The clients go first, while the server and the sockets still exist. The server
                // then drops its side and is pumped for a moment without clients, so that the log
                // is read only after both ends have closed.
                machines.clear();
                server.DisconnectAllAcceptedSockets();
                net.PumpFor(3, [&] { server.Update(); });
                Kvar::Test::TakeLogLinesExpectingNoFault(capture);
                g_SoundSystem.SetPlayInterfaceSounds(m_WerePlayingInterfaceSounds);
                g_WindowPainter.Flush();
                // The settings are global too; they return to their defaults before shutting down,
                // so the lobby address set for this server does not reach the next test.
                g_Settings.SetDefaults(Settings::Group::All);
                g_Settings.ShutDown();
            }

            // Takes a machine from nothing to a selected character, waiting at each step for the
            // client to show the result before the next request goes out. The returned reference
            // stays valid while further machines are added, because the vector holds pointers.
            LobbyMachine& LogIn(const char16_t* account, const char16_t* password, const char16_t* character)
            {
                machines.push_back(std::make_unique<LobbyMachine>());
                OrvixClient& client = machines.back()->client;
                client.ConnectToLobbyServer();
                // Waits for the settings with 0 in the first entry, as the constructor gave them
                // to the server, before trying to log in.
                EXPECT_TRUE(PumpUntil([&] { return client.GetServerSettings().values[0] == 0; }));
                client.Login(account, password);
                EXPECT_TRUE(PumpUntil([&] { return client.GetLoginStatus() == OrvixClientLoginStatus::LoggedIn; }));
                client.SelectCharacter(character);
                EXPECT_TRUE(PumpUntil([&] { return client.GetSelectedCharacterName() == std::u16string(character); }));
                return *machines.back();
            }

            // Creates a listed game and waits for the server's acceptance. Being asserts in a
            // helper, the checks below leave only this function when they fail; the calling test
            // goes on.
            void Host(LobbyMachine& host, const char16_t* name, const char16_t* password)
            {
                host.client.CreateCustomGame(Kvar::Test::TestLobbyServer::ListedGame(name, password));
                // Any recorded answer ends the wait, so this works for a machine's first creation
                // only: on a second call the old answer would end it at once.
                ASSERT_TRUE(PumpUntil([&] { return !host.createResults.empty(); }));
                ASSERT_EQ(0, host.createResults.back());
            }

            // Asks for the list and waits for the page's refresh with the
            // whole batch (the server clears the list, then sends the games).
            void Refresh(LobbyMachine& machine, OrvixJoinGameContentWindow& page, int gameCount)
            {
                // The count is taken before the request and both conditions are needed. With two
                // games listed before and after, the size alone would already match the old list,
                // and the change count alone would be met by the clearing, when the list is still
                // empty.
                const int before = machine.listChanges;
                page.RequestGameList();
                ASSERT_TRUE(PumpUntil([&] {
                    return machine.listChanges > before && machine.client.GetCustomGames().Size() == gameCount;
                }));
            }

            // One round: the server handles what has reached it, then each machine receives and
            // handles its own events. The page and dialog callbacks therefore run inside a test's
            // wait.
            void Poll()
            {
                server.Update();
                for (auto& machine : machines)
                {
                    machine->client.Receive();
                    machine->client.Update();
                }
            }

            // Each wait moves all machines, not just the one it is about, so a host's change can
            // pass through the server to a joiner within a single call.
            bool PumpUntil(const std::function<bool()>& done) { return net.PumpUntil(done, [&] { Poll(); }); }

            static std::vector<std::u16string> Lines(const TextList& list)
            {
                std::vector<std::u16string> lines;
                for (int i = 0; i < list.GetItemCount(); ++i)
                {
                    lines.emplace_back(list.GetItem(i).text.Get());
                }
                return lines;
            }

            static std::u16string Selected(const TextList& list)
            {
                // The index is -1 when nothing is selected and must not reach GetItem; an empty
                // text stands for that case.
                const int selected = list.GetFirstSelected();
                return selected == -1 ? u"" : list.GetItem(selected).text.Get();
            }

            // Counts since the server started, over all machines together. A test that expects a
            // second quit therefore waits for 2, not for 1 again.
            int ReceivedCount(OrvixClientPacketID id) const
            {
                int count = 0;
                for (const auto& packet : server.GetReceived())
                {
                    count += packet.id == int(id) ? 1 : 0;
                }
                return count;
            }

            // The names of the games whose record was asked for, in order.
            std::vector<std::u16string> GameRecordRequests() const
            {
                std::vector<std::u16string> names;
                for (const auto& packet : server.GetReceived())
                {
                    // One packet kind serves two purposes: with an empty name filter it asks for
                    // the whole list, with a name it asks for that game's record. Only the second
                    // sort is collected, so the page's refreshes do not show up here.
                    if (packet.id != int(OrvixClientPacketID::RequestCustomGameList))
                    {
                        continue;
                    }
                    const PacketReader reader(packet.bytes.data(), int(packet.bytes.size()));
                    const auto request = ReadFieldPacket<OrvixPackets::CustomGameListRequestBody>(reader);
                    if (!request.nameFilter.IsEmpty())
                    {
                        names.emplace_back(request.nameFilter.Get());
                    }
                }
                return names;
            }

            // Declared first, so it is built before and destroyed after all the members below and
            // can capture what they report.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::TempFolder userFolder;
            // Has to follow userFolder, whose path it reads while being built. It sends user
            // files, such as the scenarios a HostPage saves, into the temporary folder.
            Kvar::Test::ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};
            Kvar::Test::ScreensDataFolder folder{{"EnterPasswordDialog.window", "OrvixPlayerInfoDialog.window",
                                                  "GameNameAndPasswordEntry.window", "GalaxySetup.window",
                                                  "GameOptionsDialog.window", "SelectGameSaveType.window", "GalaxyInfo.window"}};
            Kvar::Test::LoopbackSockets net;
            Kvar::Test::TestLobbyServer server;
            // Held by pointer because each client keeps the address of its machine and tests keep
            // references from LogIn; a growing vector must not move the machines.
            std::vector<std::unique_ptr<LobbyMachine>> machines;
            ScreenTextEntryDef entryDef;
            Window screen{u"Screen"};

        private:
            // Initialised before the constructor's body runs, so this holds the area from before
            // the fixture changed it. The sound switch below is saved the same way.
            Rectangle m_MainArea = g_MainWindow.area;
            bool m_WerePlayingInterfaceSounds = g_SoundSystem.GetPlayInterfaceSounds();
        };

        // A join page on its own screen, with its password dialog on top.
        struct JoinPage
        {
            JoinPage(LobbyMachine& machine, ScreenTextEntryDef& entryDef, Window& screen, WindowDefs& defs)
                : page(machine, &entryDef), m_Screen(screen), m_Defs(defs), m_Machine(machine)
            {
                // From here on the machine's list and record events reach the page.
                machine.joinPage = &page;
                page.RegisterDefs(defs);
                screen.AddChild(&page);
                // The dialog is a child of the screen and not of the page, so it needs adding and
                // removing of its own.
                screen.AddChild(&page.passwordDialog);
            }
            // Undoes the constructor before the members die, so that the screen, the definitions
            // and the machine, which all outlive this object, keep no pointer to the page.
            ~JoinPage()
            {
                m_Screen.RemoveChild(&page.passwordDialog);
                m_Screen.RemoveChild(&page);
                page.UnregisterDefs(m_Defs);
                m_Machine.joinPage = nullptr;
            }
            OrvixJoinGameContentWindow page;

        private:
            Window& m_Screen;
            WindowDefs& m_Defs;
            LobbyMachine& m_Machine;
        };
    }

    // A refresh keeps the selected game while it is listed, else takes the
    // first; the selection's name goes into the entry; an empty list leaves
    // nothing selected and the entry as it was.
    TEST_F(OrvixLobbyPagesTest, ARefreshKeepsTheSelectedGameOrTakesTheFirst)
    {
        LobbyMachine& alphaHost = LogIn(u"AccountA", u"PasswordA", u"Mid");
        LobbyMachine& betaHost = LogIn(u"AccountB", u"PasswordB", u"Other");
        LobbyMachine& joiner = LogIn(u"AccountC", u"PasswordC", u"Third");
        JoinPage join(joiner, entryDef, screen, folder.registry);
        OrvixJoinGameContentWindow& page = join.page;
        // Alpha Cup is hosted first and is expected first in the list, so index 0 is Alpha Cup and
        // index 1 is Beta Cup below.
        Host(alphaHost, u"Alpha Cup", u"");
        Host(betaHost, u"Beta Cup", u"");

        Refresh(joiner, page, 2);
        EXPECT_EQ((std::vector<std::u16string>{u"Alpha Cup", u"Beta Cup"}), Lines(page.gameNameTextList));
        EXPECT_EQ(u"Alpha Cup", Selected(page.gameNameTextList)) << "the first refresh takes the first game";
        // Each selection asks once for the selected game's current record.
        ASSERT_TRUE(PumpUntil([&] { return GameRecordRequests().size() == 1; }));
        EXPECT_EQ(std::vector<std::u16string>{u"Alpha Cup"}, GameRecordRequests());
        EXPECT_EQ(u"Alpha Cup", std::u16string(page.gameNameTextEntry.textEntry.text.Get()));
        ASSERT_NE(nullptr, page.customGameInfoWindow.GetShownGame());
        EXPECT_EQ(u"Alpha Cup", std::u16string(page.customGameInfoWindow.GetShownGame()->gameName.Get()));

        page.gameNameTextList.ClearSelection();
        // The second game is chosen so that the next refresh can tell the two rules apart: keeping
        // the selection gives Beta Cup, while falling back to the first would give Alpha Cup.
        page.gameNameTextList.SetItemSelected(1, true);
        EXPECT_EQ(u"Beta Cup", std::u16string(page.gameNameTextEntry.textEntry.text.Get()));
        Refresh(joiner, page, 2);
        EXPECT_EQ(u"Beta Cup", Selected(page.gameNameTextList));
        ASSERT_TRUE(PumpUntil([&] { return GameRecordRequests().size() == 3; }));
        // Three requests: Alpha Cup from the first refresh, Beta Cup from the choice by hand, and
        // Beta Cup again because the refresh selects it anew in the refilled list.
        EXPECT_EQ((std::vector<std::u16string>{u"Alpha Cup", u"Beta Cup", u"Beta Cup"}), GameRecordRequests());

        // The host's status change reaches the shown record.
        OrvixCustomGameStatus status;
        status.humanCount = 2;
        betaHost.client.ChangeCustomGameStatus(status);
        // The shown game is asked for anew in each round, so the check does not lean on a record
        // that an update may have replaced.
        ASSERT_TRUE(PumpUntil([&] { return page.customGameInfoWindow.GetShownGame()->status.humanCount == 2; }));

        betaHost.client.QuitCustomGameWithoutStats();
        // The quit and the next list request travel on different connections, so nothing orders
        // them. Without this wait the server could answer the request while Beta Cup is still
        // listed.
        ASSERT_TRUE(PumpUntil([&] { return ReceivedCount(OrvixClientPacketID::QuitCustomGame) == 1; }));
        Refresh(joiner, page, 1);
        EXPECT_EQ(std::vector<std::u16string>{u"Alpha Cup"}, Lines(page.gameNameTextList));
        EXPECT_EQ(u"Alpha Cup", Selected(page.gameNameTextList));
        EXPECT_EQ(u"Alpha Cup", std::u16string(page.gameNameTextEntry.textEntry.text.Get()));

        alphaHost.client.QuitCustomGameWithoutStats();
        // The count covers both hosts: Beta Cup's quit was the first, this is the second.
        ASSERT_TRUE(PumpUntil([&] { return ReceivedCount(OrvixClientPacketID::QuitCustomGame) == 2; }));
        Refresh(joiner, page, 0);
        EXPECT_TRUE(Lines(page.gameNameTextList).empty());
        EXPECT_EQ(-1, page.gameNameTextList.GetFirstSelected());
        EXPECT_EQ(nullptr, page.customGameInfoWindow.GetShownGame());
        EXPECT_EQ(u"Alpha Cup", std::u16string(page.gameNameTextEntry.textEntry.text.Get()));
        Kvar::Test::TakeLogLinesExpectingNoFault(capture);
    }

    // A listed game with a password asks for it and joins that game, even
    // after the name entry was edited; the password leaves only in the join
    // request and the dialog's entry is emptied. A name typed with nothing
    // selected joins without a password.
    TEST_F(OrvixLobbyPagesTest, AProtectedGameAsksForItsPasswordAndJoinsTheSelectedGame)
    {
        // Distinctive enough that finding it in a log line at the end can only mean that the
        // password was written there.
        const std::u16string secret = u"Sesame42";
        LobbyMachine& openHost = LogIn(u"AccountA", u"PasswordA", u"Mid");
        LobbyMachine& guardedHost = LogIn(u"AccountB", u"PasswordB", u"Other");
        LobbyMachine& joiner = LogIn(u"AccountC", u"PasswordC", u"Third");
        Host(openHost, u"Open Field", u"");
        Host(guardedHost, u"Guarded", secret.c_str());
        {
            // The block ends this page before the second one is built on the same screen and
            // definitions.
            JoinPage join(joiner, entryDef, screen, folder.registry);
            OrvixJoinGameContentWindow& page = join.page;
            Refresh(joiner, page, 2);
            page.gameNameTextList.ClearSelection();
            // Index 1 is Guarded, the game hosted second.
            page.gameNameTextList.SetItemSelected(1, true);
            ASSERT_TRUE(page.customGameInfoWindow.GetShownGame()->hasPassword);
            // The entry now names the open game while the guarded one stays selected. If the page
            // went by the entry, it would find a game without a password and never open the
            // dialog.
            page.gameNameTextEntry.textEntry.SetText(u"Open Field");

            EXPECT_TRUE(page.IsWindowEnabled(&page.joinGameButton));
            page.OnButtonPressed(&page.joinGameButton, 0);
            EXPECT_TRUE(page.passwordDialog.IsOpen());
            EXPECT_TRUE(page.passwordDialog.passwordTextEntry.textEntry.isPassword);
            page.passwordDialog.passwordTextEntry.textEntry.SetText(secret.c_str());
            page.passwordDialog.Accept();
            EXPECT_FALSE(page.passwordDialog.IsOpen());
            EXPECT_EQ(u"", std::u16string(page.passwordDialog.passwordTextEntry.textEntry.text.Get()));
            // Only the guarded game takes this password: a join of the edited name would fail.
            ASSERT_TRUE(PumpUntil([&] { return !joiner.joinResults.empty(); }));
            EXPECT_EQ(std::vector<int>{0}, joiner.joinResults);
            // Just one request went out: the press that opened the dialog sent none, and only
            // accepting the password did.
            EXPECT_EQ(1, ReceivedCount(OrvixClientPacketID::JoinCustomGame));
        }

        LobbyMachine& typist = LogIn(u"AccountD", u"PasswordD", u"Fourth");
        JoinPage join(typist, entryDef, screen, folder.registry);
        OrvixJoinGameContentWindow& page = join.page;
        EXPECT_FALSE(page.IsWindowEnabled(&page.joinGameButton)) << "an empty name joins nothing";
        // This machine has not asked for the list yet, so nothing is selected and the page has
        // only the typed name to go by. It therefore joins directly, with no password dialog.
        page.gameNameTextEntry.textEntry.SetText(u"Open Field");
        page.OnButtonPressed(&page.joinGameButton, 0);
        EXPECT_FALSE(page.passwordDialog.IsOpen());
        ASSERT_TRUE(PumpUntil([&] { return !typist.joinResults.empty(); }));
        EXPECT_EQ(std::vector<int>{0}, typist.joinResults);

        // Cancelling forgets the game and the typed text alike.
        Refresh(typist, page, 2);
        page.gameNameTextList.SelectByText(u"Guarded");
        // Goes past the button and its enabled check; the selected game has a password, so the
        // dialog opens for the text typed below.
        page.JoinSelectedGame();
        page.passwordDialog.passwordTextEntry.textEntry.SetText(u"typed");
        page.passwordDialog.OnCancel();
        EXPECT_EQ(u"", std::u16string(page.passwordDialog.passwordTextEntry.textEntry.text.Get()));

        // Covers the lines captured from the server and all four machines, since they share this
        // process.
        for (const std::u16string& line : Kvar::Test::TakeLogLinesExpectingNoFault(capture))
        {
            EXPECT_EQ(std::u16string::npos, line.find(secret)) << Kvar::Test::Narrow(line);
        }
    }

    // The information rows: the password state for every game, the options
    // only for a new game (a saved game keeps its own), no row without a game.
    TEST_F(OrvixLobbyPagesTest, TheInformationShowsThePasswordStateAndOptionsOnlyForANewGame)
    {
        // The window is fed by hand through Show, so this test logs in no machine.
        OrvixCustomGameInfoWindow info;
        screen.AddChild(&info);
        struct Case
        {
            bool hasPassword;
            bool isNewGame;
            // The password text follows hasPassword alone, while the label for the place and the
            // option rows follow isNewGame. The third case differs from the second only in
            // isNewGame and so isolates it.
            std::u16string passwordText;
            std::u16string placeLabel;
            bool showsOptions;
        } cases[] = {
            {true, true, u"Required", u"Galaxy", true},
            {false, true, u"None", u"Galaxy", true},
            {false, false, u"None", u"Saved game", false},
        };
        for (const Case& c : cases)
        {
            OrvixCustomGameInfo game = Kvar::Test::TestLobbyServer::ListedGame(u"Shown", u"");
            game.hasPassword = c.hasPassword;
            game.isNewGame = c.isNewGame;
            info.Show(&game);
            // Drops what was painted earlier, so the texts read below come from this one paint;
            // otherwise a "Build speed" row of a previous case could still be found.
            g_WindowPainter.Flush();
            info.Paint(Point());
            const std::vector<Kvar::Test::PaintedText> texts = Kvar::Test::PaintedTexts();
            EXPECT_NE(nullptr, Kvar::Test::FindPaintedText(texts, c.passwordText)) << c.isNewGame;
            EXPECT_NE(nullptr, Kvar::Test::FindPaintedText(texts, c.placeLabel));
            EXPECT_NE(nullptr, Kvar::Test::FindPaintedText(texts, u"Ring"));
            // Checked in both directions: the row has to be there for a new game and missing for a
            // saved one.
            EXPECT_EQ(c.showsOptions, Kvar::Test::FindPaintedText(texts, u"Build speed") != nullptr);
            EXPECT_NE(nullptr, Kvar::Test::FindPaintedText(texts, u"Open slots"));
        }
        info.Show(nullptr);
        g_WindowPainter.Flush();
        info.Paint(Point());
        EXPECT_TRUE(Kvar::Test::PaintedTexts().empty());
        g_WindowPainter.Flush();
        // The window is a local and dies before the fixture's screen, which must not keep it as a
        // child.
        screen.RemoveChild(&info);
        Kvar::Test::TakeLogLinesExpectingNoFault(capture);
    }

    // The page's controls wait for a logged-in character in no game; the
    // filter reads the friends-only button and the two counts.
    TEST_F(OrvixLobbyPagesTest, TheControlsWaitForAnIdleCharacterAndTheFilterReadsTheCounts)
    {
        // Made by hand instead of through LogIn, so this machine never connects and has no
        // character.
        machines.push_back(std::make_unique<LobbyMachine>());
        LobbyMachine& offline = *machines.back();
        JoinPage join(offline, entryDef, screen, folder.registry);
        OrvixJoinGameContentWindow& page = join.page;
        // With a name filled in, a disabled join button cannot be put down to an empty entry; only
        // the missing login is left as the reason.
        page.gameNameTextEntry.textEntry.SetText(u"Somewhere");
        for (const Window* control : std::initializer_list<const Window*>{
                 &page.joinGameButton, &page.refreshButton, &page.gameNameTextList, &page.gameNameTextEntry,
                 &page.friendsOnlyButton})
        {
            EXPECT_FALSE(page.IsWindowEnabled(control)) << Kvar::Test::Narrow(control->name);
        }

        EXPECT_EQ(OrvixFriendsOnlyState::Anyone, page.friendsOnlyButton.value);
        OrvixPackets::CustomGameListFilter filter = page.GetFilter();
        EXPECT_FALSE(filter.flag);
        // The counts the page starts with, before anything is typed: 1 and 10, and no friends-only
        // flag because the button stands at Anyone.
        EXPECT_EQ(1, filter.firstValue);
        EXPECT_EQ(10, filter.secondValue);
        // One press moves the button on from Anyone, which is why the flag is set in all the cases
        // below.
        page.friendsOnlyButton.OnButtonPressed(&page.friendsOnlyButton, 0);
        const struct
        {
            const char16_t* text;
            int value;
        } counts[] = {{u"7", 7}, {u"07", 7}, {u"-3", -3}, {u"x", 0}, {u"4x", 0}, {u"", 0}};
        // The text counts only when all of it is a number: "4x" gives 0, not 4, and so does an
        // empty entry. Leading zeros are accepted and a negative count is passed on as it is, so
        // "-3" gives -3.
        for (const auto& c : counts)
        {
            page.maxPlayerCountTextEntry.textEntry.SetText(c.text);
            filter = page.GetFilter();
            EXPECT_TRUE(filter.flag);
            EXPECT_EQ(c.value, filter.secondValue) << Kvar::Test::Narrow(c.text);
        }

        // Logged in with a character: the counts come from the server's settings.
        LobbyMachine& idle = LogIn(u"AccountA", u"PasswordA", u"Mid");
        JoinPage other(idle, entryDef, screen, folder.registry);
        other.page.gameNameTextEntry.textEntry.SetText(u"Somewhere");
        // The name is the same as on the first page; only the login with a character differs, and
        // that enables the button.
        EXPECT_TRUE(other.page.IsWindowEnabled(&other.page.joinGameButton));
        EXPECT_TRUE(other.page.IsWindowEnabled(&other.page.refreshButton));
        EXPECT_EQ(u"Games to join: 7",
                  std::u16string(other.page.GetLabelText(&other.page.gamesAvailableToJoinCountLabel)));
        EXPECT_EQ(u"Games started: 4", std::u16string(other.page.GetLabelText(&other.page.gamesStartedCountLabel)));
        Kvar::Test::TakeLogLinesExpectingNoFault(capture);
    }

    namespace
    {
        // Records what the dialog asks of its owner, so the tests can check the name passed on
        // without a whole chat page.
        struct DialogOwner final : OrvixPlayerInfoDialogWindow::Owner
        {
            void ShowJoinGameTab(const char16_t* gameName) override { joinTabs.emplace_back(gameName); }
            void StartWhisper(const char16_t* playerName) override { whispers.emplace_back(playerName); }
            std::vector<std::u16string> joinTabs;
            std::vector<std::u16string> whispers;
        };
    }

    // The dialog follows the player's state: offline only the status; in a
    // game lobby the chat page's dialog joins the game, the player setup
    // table's never does; a started game offers no join; an answer for
    // another name changes nothing.
    TEST_F(OrvixLobbyPagesTest, ThePlayerDialogFollowsThePlayersState)
    {
        LobbyMachine& chatter = LogIn(u"AccountA", u"PasswordA", u"Mid");
        chatter.client.JoinChatChannel(u"Lounge");
        // The character has to be in the channel on the server's side before anyone asks about it,
        // or the dialog would show it outside the chat lobby.
        ASSERT_TRUE(PumpUntil([&] { return chatter.client.GetChatChannel() == std::u16string(u"Lounge"); }));
        LobbyMachine& host = LogIn(u"AccountB", u"PasswordB", u"Other");
        Host(host, u"Gamma", u"");
        LobbyMachine& viewer = LogIn(u"AccountC", u"PasswordC", u"Third");
        // The two dialogs share the viewer's client and differ in the first argument: true for the
        // one that may join a game, false for the one that never does.
        OrvixPlayerInfoDialogWindow chatDialog(true, viewer);
        OrvixPlayerInfoDialogWindow tableDialog(false, viewer);
        DialogOwner owner;
        // Only this dialog gets an owner, as the test presses buttons on this one alone.
        chatDialog.owner = &owner;
        for (OrvixPlayerInfoDialogWindow* dialog : {&chatDialog, &tableDialog})
        {
            folder.registry.Register(dialog, dialog, OrvixPlayerInfoDialogWindow::DEF_NAME);
            screen.AddChild(dialog);
            // The viewer passes answers on only to the dialogs listed here.
            viewer.dialogs.push_back(dialog);
        }
        // Opens a dialog and waits for the one answer that opening asks for. The counter is read
        // before opening, so an answer to an earlier request cannot end the wait. The paint
        // afterwards lets the checks see the dialog as it is drawn.
        auto open = [&](OrvixPlayerInfoDialogWindow& dialog, const char16_t* name) {
            const int before = viewer.playerInfos;
            dialog.OpenForPlayer(name);
            EXPECT_TRUE(dialog.IsOpen());
            EXPECT_EQ(std::u16string(name), dialog.GetTitleText());
            EXPECT_TRUE(PumpUntil([&] { return viewer.playerInfos == before + 1; }));
            g_WindowPainter.Flush();
            dialog.PaintTree(Point());
            g_WindowPainter.Flush();
        };
        // Turns the visibility of five labels into digits in the order status, latency, game
        // counts, channel, game name, so one comparison covers both the shown and the hidden ones.
        auto shown = [](OrvixPlayerInfoWindow& window) {
            std::u16string which;
            for (ScreenLabel* label : {&window.status, &window.latency, &window.gameCounts, &window.channelName,
                                       &window.gameName})
            {
                which += label->isVisible ? u"1" : u"0";
            }
            return which;
        };

        open(chatDialog, u"Mid");
        EXPECT_EQ(OrvixPlayerState::InChatLobby, chatDialog.GetPlayerInfo().GetState());
        // In a chat channel everything shows but the game name, whose digit comes last.
        EXPECT_EQ(u"11110", shown(chatDialog.playerInfoWindow));
        EXPECT_TRUE(chatDialog.IsWindowEnabled(&chatDialog.joinChannelButton));
        EXPECT_TRUE(chatDialog.IsWindowEnabled(&chatDialog.sendWhisperButton));
        EXPECT_FALSE(chatDialog.IsWindowEnabled(&chatDialog.joinGameButton));
        EXPECT_EQ(u"Lounge", std::u16string(chatDialog.playerInfoWindow.GetLabelText(&chatDialog.playerInfoWindow.channelName)));

        // Another name's answer leaves the shown player as it was.
        viewer.client.RequestPlayerInfo(u"Ghost");
        // Reading the counter after the request is fine here: the answer has to come back from the
        // server, and the viewer receives only while the wait below pumps.
        const int before = viewer.playerInfos;
        ASSERT_TRUE(PumpUntil([&] { return viewer.playerInfos == before + 1; }));
        EXPECT_EQ(u"Mid", std::u16string(chatDialog.GetPlayerInfo().name.Get()));
        EXPECT_TRUE(chatDialog.GetPlayerInfo().isLoggedIn);
        // Passes the shown name to the owner and closes the dialog; the name is still Mid,
        // although the last answer was for Ghost.
        chatDialog.OnButtonPressed(&chatDialog.sendWhisperButton, 0);
        EXPECT_EQ(std::vector<std::u16string>{u"Mid"}, owner.whispers);
        EXPECT_FALSE(chatDialog.IsOpen());

        open(chatDialog, u"Ghost");
        // No character of this name is logged in, so only the status is left, drawn in the
        // negative colour, and all three buttons are off.
        EXPECT_EQ(u"10000", shown(chatDialog.playerInfoWindow));
        EXPECT_TRUE(chatDialog.playerInfoWindow.GetLabelTextColor(&chatDialog.playerInfoWindow.status) ==
                    g_HUDColor.GetNegative(chatDialog.playerInfoWindow.alpha));
        for (const Window* button : {&chatDialog.joinChannelButton, &chatDialog.sendWhisperButton,
                                     &chatDialog.joinGameButton})
        {
            EXPECT_FALSE(chatDialog.IsWindowEnabled(button));
        }

        open(tableDialog, u"Other");
        open(chatDialog, u"Other");
        EXPECT_EQ(OrvixPlayerState::InGameLobby, chatDialog.GetPlayerInfo().GetState());
        // Both dialogs show the same player in the same state, so the constructor's flag is the
        // only thing that can set their join buttons apart.
        EXPECT_FALSE(tableDialog.IsWindowEnabled(&tableDialog.joinGameButton));
        EXPECT_TRUE(chatDialog.IsWindowEnabled(&chatDialog.joinGameButton));
        // One press does two things: the owner is told to show the join tab for Gamma, and the
        // join request goes to the server.
        chatDialog.OnButtonPressed(&chatDialog.joinGameButton, 0);
        EXPECT_EQ(std::vector<std::u16string>{u"Gamma"}, owner.joinTabs);
        ASSERT_TRUE(PumpUntil([&] { return !viewer.joinResults.empty(); }));
        EXPECT_EQ(std::vector<int>{0}, viewer.joinResults);

        OrvixCustomGameStatus started;
        started.isStarted = true;
        host.client.ChangeCustomGameStatus(started);
        // The server must know that the game has started before the viewer asks, because the
        // player's state comes from the server's answer.
        ASSERT_TRUE(PumpUntil([&] { return ReceivedCount(OrvixClientPacketID::ChangeCustomGameStatus) >= 1; }));
        open(tableDialog, u"Other");
        EXPECT_EQ(OrvixPlayerState::InStartedGame, tableDialog.GetPlayerInfo().GetState());
        // In a game the channel gives way to the game name: the fourth digit is now 0 and the
        // fifth 1.
        EXPECT_EQ(u"11101", shown(tableDialog.playerInfoWindow));
        EXPECT_FALSE(tableDialog.IsWindowEnabled(&tableDialog.joinGameButton));
        EXPECT_FALSE(tableDialog.IsWindowEnabled(&tableDialog.joinChannelButton));

        // The dialogs are locals, while the screen, the definitions and the viewer belong to the
        // fixture and live longer, so each of them has to let go of the dialogs here.
        for (OrvixPlayerInfoDialogWindow* dialog : {&chatDialog, &tableDialog})
        {
            screen.RemoveChild(dialog);
            folder.registry.Unregister(dialog);
        }
        viewer.dialogs.clear();
        Kvar::Test::TakeLogLinesExpectingNoFault(capture);
    }
}

namespace Kvar
{
    namespace
    {
        // The game setup's seam over the host's lobby client, as the game
        // setup answers it: one creation pending at a time, its kind handed
        // back with the server's answer; the hosting is recorded.
        class HostingSetup final : public OrvixGameSetup
        {
        public:
            explicit HostingSetup(LobbyMachine& machine) : m_Machine(machine) {}

            bool CanSetupOrvixCustomGame() const override
            {
                // The pending check closes the gap between the press and the answer, so a second
                // creation cannot replace the kind that the first one still needs.
                return pending == -1 && m_Machine.client.CanSetupOrvixCustomGame();
            }
            void SetupOrvixCustomGame(const OrvixCustomGameInfo& info, int kind) override
            {
                m_Machine.client.CreateCustomGame(info);
                // The answer arrives only in a later round of pumping, so the kind is in place by
                // the time onCreateAnswer reads it.
                pending = kind;
            }
            bool GetHostGameOnProxyServer() const override { return false; }
            void HostOrvixGame(const GalaxySetup&, const PlayerSetup& players, const char16_t* password,
                               const char16_t* gameName, int kind, bool) override
            {
                Hosted game;
                game.type = players.GetType();
                // The statuses are copied because the setup is passed by reference; the record
                // must show it as it was at the moment of hosting.
                for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
                {
                    game.statuses.push_back(players.GetSlot(i).status);
                }
                game.name = gameName;
                game.password = password;
                game.kind = kind;
                hosted.push_back(game);
            }
            bool ReadSavedGamePlayerSetup(int saveType, const char16_t* fileName, PlayerSetup& header) override
            {
                // Logs the type and the name as one text, such as "1 Campaign", so a test can
                // count the reads as well as check what was read.
                headersRead.emplace_back(std::to_string(saveType) + " " + Kvar::Test::Narrow(fileName));
                header = savedHeader;
                return true;
            }
            void LeaveGame() override {}

            // What every saved game's header holds.
            PlayerSetup savedHeader;
            std::vector<std::string> headersRead;

            struct Hosted
            {
                int type = -1;
                std::vector<int> statuses;
                std::u16string name;
                std::u16string password;
                int kind = -1;
            };
            // The kind of the creation in progress, or -1 when there is none. The create-answer
            // handler resets it after any answer, so a refusal allows a new attempt.
            int pending = -1;
            std::vector<Hosted> hosted;

        private:
            LobbyMachine& m_Machine;
        };

        // The host page of a logged-in character over two user scenarios of
        // three players each, shown once as the lobby screen shows it.
        struct HostPage
        {
            HostPage(LobbyMachine& machine, ScreenTextEntryDef& entryDef, Window& screen, WindowDefs& defs)
                : setup(machine), page(machine, setup, &entryDef), m_Screen(screen), m_Defs(defs)
            {
                for (const char16_t* name : {u"Alpha", u"Beta"})
                {
                    GalaxyScenario scenario;
                    scenario.isBrowsable = true;
                    for (int i = 0; i < 3; ++i)
                    {
                        // Three normal players give the hosted setup three open slots, the number
                        // the tests look for later.
                        GalaxyScenarioPlayer& player = scenario.players.AddNew();
                        player.nameInfo.designName = u"Player";
                        player.isNormalPlayer = true;
                    }
                    scenario.stars.AddNew().planets.AddNew();
                    // The scenarios have to be on disk before OnTabActivated below, since the page
                    // then lists them from the user folder. The fixture has pointed that folder at
                    // a temporary one.
                    EXPECT_TRUE(GalaxyScenarioFileSystem::SaveScenario(name, scenario));
                }
                page.RegisterDefs(defs);
                screen.AddChild(&page);
                screen.AddChild(&page.galaxySetupWindow.gameOptionsDialog);
                // Set before the page is activated, so that the list is filled from the saved user
                // scenarios.
                page.galaxySetupWindow.scenarioFileLocationButton.value = GalaxyScenarioFileLocation::UserGenerated;
                page.OnTabActivated();
                machine.onCreateAnswer = [this](int result, bool viaLobbyServer) {
                    if (result == 0)
                    {
                        // The pending kind goes to the page before it is reset, as the page uses
                        // it to tell whether the answer is its own.
                        page.OnCustomGameCreated(setup.pending, viaLobbyServer);
                    }
                    setup.pending = -1;
                };
            }
            // Takes the dialog and the page off the fixture's longer-lived screen and withdraws
            // the definitions while the page still exists.
            ~HostPage()
            {
                m_Screen.RemoveChild(&page.galaxySetupWindow.gameOptionsDialog);
                m_Screen.RemoveChild(&page);
                page.UnregisterDefs(m_Defs);
            }
            Kvar::Test::TestRaceCatalog races;
            HostingSetup setup;
            OrvixHostNewGameContentWindow page;

        private:
            Window& m_Screen;
            WindowDefs& m_Defs;
        };
    }

    // Host asks the server for the game and waits; the server's acceptance
    // hosts the selected scenario with the friends-only choice read again
    // then, and the password entry is emptied once the game is hosted.
    TEST_F(OrvixLobbyPagesTest, HostingCreatesTheGameFirstAndHostsItOnTheServersAnswer)
    {
        const std::u16string secret = u"Hush77";
        LobbyMachine& machine = LogIn(u"AccountA", u"PasswordA", u"Mid");
        HostPage host(machine, entryDef, screen, folder.registry);
        OrvixHostNewGameContentWindow& page = host.page;
        EXPECT_EQ(OrvixFriendsOnlyState::Anyone, page.friendsOnlyButton.value);
        ASSERT_TRUE(page.galaxySetupWindow.HasSelectedScenario());
        // The suggested name is built from the local player name, which LobbyMachine gives as
        // Pilot.
        EXPECT_EQ(u"Pilot's game", std::u16string(page.gameNameAndPasswordEntryWindow.GetGameName()));
        page.gameNameAndPasswordEntryWindow.gamePasswordTextEntry.textEntry.SetText(secret.c_str());
        EXPECT_TRUE(page.IsWindowEnabled(&page.hostNewGameButton));

        page.OnButtonPressed(&page.hostNewGameButton, 0);
        // The press only asks the server. Nothing is hosted until the answer comes in during the
        // wait further down.
        EXPECT_EQ(OrvixGameSetup::NewGame, host.setup.pending);
        EXPECT_FALSE(page.IsWindowEnabled(&page.hostNewGameButton)) << "one creation at a time";
        // The choice made while the server answers is the one hosted.
        page.friendsOnlyButton.OnButtonPressed(&page.friendsOnlyButton, 0);
        ASSERT_TRUE(PumpUntil([&] { return !host.setup.hosted.empty(); }));

        const HostingSetup::Hosted& hosted = host.setup.hosted[0];
        EXPECT_EQ(PlayerSetupType::MultiPlayerOrvixHostSkirmish, hosted.type);
        // All three player slots are open to friends although the button stood at Anyone when the
        // game was requested, which shows that the choice is read again at the answer.
        EXPECT_EQ(3, int(std::count(hosted.statuses.begin(), hosted.statuses.end(),
                                    int(PlayerSetupSlotStatus::AvailableForFriend))));
        EXPECT_EQ(u"Pilot's game", hosted.name);
        EXPECT_EQ(secret, hosted.password);
        EXPECT_EQ(u"", std::u16string(page.gameNameAndPasswordEntryWindow.GetGamePassword()));
        // The host sends its status only after hosting. Waiting for the server to have it keeps
        // the viewer below from seeing the counts from the creation.
        ASSERT_TRUE(PumpUntil([&] { return ReceivedCount(OrvixClientPacketID::ChangeCustomGameStatus) == 1; }));

        // Another player sees the game listed as protected, without its password.
        LobbyMachine& viewer = LogIn(u"AccountB", u"PasswordB", u"Other");
        viewer.client.RequestCustomGameList(u"");
        ASSERT_TRUE(PumpUntil([&] { return viewer.client.GetCustomGames().Size() == 1; }));
        EXPECT_TRUE(viewer.client.GetCustomGames()[0].hasPassword);
        // Its status is the one sent once hosted: the slots went to friends.
        EXPECT_EQ(0, viewer.client.GetCustomGames()[0].status.availableCount);
        // Matches the three slots hosted for friends; with the choice made before the press they
        // would have been open to anyone.
        EXPECT_EQ(3, viewer.client.GetCustomGames()[0].status.availableForFriendsCount);
        EXPECT_EQ(std::u16string(page.galaxySetupWindow.GetSelectedScenarioName()),
                  std::u16string(viewer.client.GetCustomGames()[0].scenarioOrSaveName.Get()));
        for (const std::u16string& line : Kvar::Test::TakeLogLinesExpectingNoFault(capture))
        {
            EXPECT_EQ(std::u16string::npos, line.find(secret)) << Kvar::Test::Narrow(line);
        }
    }

    // A scenario deselected before the server's answer leaves the created
    // game at once; an answer for the saved-game page is not this page's.
    TEST_F(OrvixLobbyPagesTest, AScenarioGoneBeforeTheAnswerLeavesTheCreatedGame)
    {
        LobbyMachine& machine = LogIn(u"AccountA", u"PasswordA", u"Mid");
        HostPage host(machine, entryDef, screen, folder.registry);
        OrvixHostNewGameContentWindow& page = host.page;
        page.OnCustomGameCreated(OrvixGameSetup::SavedGame, false);
        EXPECT_EQ(0, ReceivedCount(OrvixClientPacketID::QuitCustomGame));

        page.OnButtonPressed(&page.hostNewGameButton, 0);
        // No pumping happens between the press and this line, so the answer is sure to find the
        // selection gone.
        page.galaxySetupWindow.scenarioList.ClearSelection();
        ASSERT_TRUE(PumpUntil([&] { return !machine.createResults.empty(); }));
        // The server had already accepted the game, so the page has to quit it; otherwise an empty
        // game would stay listed and the character would count as being in it.
        ASSERT_TRUE(PumpUntil([&] { return ReceivedCount(OrvixClientPacketID::QuitCustomGame) == 1; }));
        EXPECT_TRUE(host.setup.hosted.empty());
        EXPECT_EQ(OrvixGameStatus::None, machine.client.GetGameStatus());
        EXPECT_FALSE(page.IsWindowEnabled(&page.hostNewGameButton)) << "no scenario";
        Kvar::Test::TakeLogLinesExpectingNoFault(capture);
    }
}

namespace Kvar
{
    // The saved-game page hosts the selected multiplayer save: the former
    // human slots open again (to friends when the button says so at the
    // confirmation); a file deselected before the answer leaves the game.
    namespace
    {
        // Listed saves whose information the galaxy panel reads, but one.
        class ReadableSaves final : public SavedGames
        {
        public:
            void GetSavedGameList(int saveType, FileSystem::FileInfoList& files) override
            {
                lists.GetSavedGameList(saveType, files);
            }
            void MakeLoadGameSetup(int saveType, const char16_t* fileName, GalaxySetup& setup) override
            {
                lists.MakeLoadGameSetup(saveType, fileName, setup);
            }
            bool ReadGameSaveInfo(GameSaveType::Enum, const char16_t* name, GameSaveInfo& info) const override
            {
                // Compares the contents, not the pointers, because one side is a std::u16string.
                // Every other name counts as readable and reports three players.
                info.isValid = name != unreadable;
                info.playerCount = 3;
                return info.isValid;
            }
            // Always refuses; the page gets its player setup from
            // HostingSetup::ReadSavedGamePlayerSetup instead, where the reads are logged.
            bool ReadSaveHeader(GameSaveType::Enum, const char16_t*, PlayerSetup&) const override { return false; }
            bool DeleteSavedGame(GameSaveType::Enum, const char16_t*) override { return false; }

            Kvar::Test::TestSavedGames lists;
            std::u16string unreadable;
        };
    }

    TEST_F(OrvixLobbyPagesTest, TheSavedGamePageHostsTheSelectedSaveOrLeavesWhenItIsGone)
    {
        Kvar::Test::TestRaceCatalog races;
        ReadableSaves saves;
        // Campaign is at index 0 and Older at index 1 in the page's list, and only Older is made
        // unreadable.
        saves.lists.files[GameSaveType::SavedMultiPlayer] = {u"Campaign", u"Older"};
        saves.unreadable = u"Older";
        for (int round = 0; round < 2; ++round)
        {
            const bool keepsTheFile = round == 0;
            // The second round needs another account, since the first machine is still logged in
            // and its game Kept stays hosted until the end of the test.
            LobbyMachine& machine = keepsTheFile ? LogIn(u"AccountA", u"PasswordA", u"Mid")
                                                 : LogIn(u"AccountB", u"PasswordB", u"Other");
            HostingSetup setup(machine);
            // Builds the saved game's header: slots 0 and 1 were human, slot 2 was AI and the rest
            // are closed. When hosted, the human slots open again while the AI slot keeps its
            // status.
            setup.savedHeader.Reset(PlayerSetupSlotStatus::Available);
            for (int i = 3; i < PlayerSetup::SLOT_COUNT; ++i)
            {
                setup.savedHeader.GetSlot(i).status = PlayerSetupSlotStatus::Closed;
            }
            setup.savedHeader.GetSlot(0).status = PlayerSetupSlotStatus::Human;
            setup.savedHeader.GetSlot(1).status = PlayerSetupSlotStatus::Human;
            setup.savedHeader.GetSlot(2).status = PlayerSetupSlotStatus::AI;
            OrvixHostSavedGameContentWindow page(machine, setup, saves, &entryDef);
            page.RegisterDefs(folder.registry);
            screen.AddChild(&page);
            // Captures the round's own page and setup by reference, so the handler must be removed
            // before they go out of scope.
            machine.onCreateAnswer = [&](int result, bool viaLobbyServer) {
                if (result == 0)
                {
                    page.OnCustomGameCreated(setup.pending, viaLobbyServer);
                }
                setup.pending = -1;
            };
            page.OnTabActivated();
            page.gameNameAndPasswordEntryWindow.gameNameTextEntry.textEntry.SetText(keepsTheFile ? u"Kept" : u"Gone");
            EXPECT_EQ(u"Saved multiplayer games", std::u16string(page.GetLabelText(&page.fileNameListLabel)));
            EXPECT_FALSE(page.IsWindowEnabled(&page.hostSavedGameButton)) << "no file selected";
            page.fileNameListWindow.list.SetItemSelected(1, true);
            // Being selected is not enough: the galaxy panel must also have been able to read the
            // file's information.
            EXPECT_FALSE(page.IsWindowEnabled(&page.hostSavedGameButton)) << "a file the panel cannot read";
            page.fileNameListWindow.list.ClearSelection();
            page.fileNameListWindow.list.SetItemSelected(0, true);
            EXPECT_EQ(u"Campaign", std::u16string(page.galaxyInfoWindow.GetFileName().Get()));
            EXPECT_TRUE(page.IsWindowEnabled(&page.hostSavedGameButton));
            page.OnButtonPressed(&page.hostSavedGameButton, 0);
            EXPECT_EQ(OrvixGameSetup::SavedGame, setup.pending);
            // An answer for the other page's kind, arriving while this page's own creation is
            // pending, must neither host the game nor quit it.
            page.OnCustomGameCreated(OrvixGameSetup::NewGame, false);
            if (keepsTheFile)
            {
                // Pressed after the creation was requested, so the friends-only slots checked
                // below prove that the button is read at the confirmation.
                page.friendsOnlyButton.OnButtonPressed(&page.friendsOnlyButton, 0);
                ASSERT_TRUE(PumpUntil([&] { return !setup.hosted.empty(); }));
                const HostingSetup::Hosted& hosted = setup.hosted[0];
                EXPECT_EQ(OrvixGameSetup::SavedGame, hosted.kind);
                EXPECT_EQ(PlayerSetupType::MultiPlayerOrvixHostLoadSavedGame, hosted.type);
                // Only the first three slots are compared; the closed ones after them are left
                // out.
                EXPECT_EQ((std::vector<int>{PlayerSetupSlotStatus::AvailableForFriend,
                                            PlayerSetupSlotStatus::AvailableForFriend, PlayerSetupSlotStatus::AI}),
                          std::vector<int>(hosted.statuses.begin(), hosted.statuses.begin() + 3));
                EXPECT_EQ((std::vector<std::string>{"1 Campaign", "1 Campaign"}), setup.headersRead)
                    << "read at the press and at the confirmation";
            }
            else
            {
                // The file goes after the request but before the answer, so the game is created on
                // the server and then has to be left.
                page.fileNameListWindow.list.ClearSelection();
                // The count runs over both rounds; it can be 1 here only because the first round
                // never quit its game.
                ASSERT_TRUE(PumpUntil([&] { return ReceivedCount(OrvixClientPacketID::QuitCustomGame) == 1; }));
                EXPECT_TRUE(setup.hosted.empty());
            }
            // The machine outlives this round, so without this a later answer would call into a
            // page and a setup that are gone.
            machine.onCreateAnswer = nullptr;
            screen.RemoveChild(&page);
            page.UnregisterDefs(folder.registry);
        }

        // The listed game names the save and is no new game.
        LobbyMachine& viewer = LogIn(u"AccountC", u"PasswordC", u"Third");
        viewer.client.RequestCustomGameList(u"");
        // One game is left: Kept from the first round, as the second round's game was quit.
        ASSERT_TRUE(PumpUntil([&] { return viewer.client.GetCustomGames().Size() == 1; }));
        EXPECT_FALSE(viewer.client.GetCustomGames()[0].isNewGame);
        EXPECT_EQ(u"Campaign", std::u16string(viewer.client.GetCustomGames()[0].scenarioOrSaveName.Get()));
        Kvar::Test::TakeLogLinesExpectingNoFault(capture);
    }
}
