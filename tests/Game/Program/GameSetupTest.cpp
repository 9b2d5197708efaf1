// The game setup on the program's g_Game: joins and their answers over a
// real game server and client on 127.0.0.1, the host's admission of players,
// lost connections, the start, the quit, the statistics block, the lobby's
// result messages and the profile defaults. Screens and the HUD are
// recording stand-ins; messages are read from g_MessageWindow, whose keys
// the string table gives back as themselves.

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Core/SettingsCallback.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Network/Socket.h"
#include "Engine/Window/Window.h"
#include "Game/HUD/GameHUD.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/GameClient.h"
#include "Game/Network/GameClientImpl.h"
#include "Game/Network/GameCommands.h"
#include "Game/Network/GameServer.h"
#include "Game/Network/GameServerImpl.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Network/OrvixClientImpl.h"
#include "Game/Network/OrvixPackets.h"
#include "Game/Network/OrvixStatisticsBlock.h"
#include "Game/Network/PacketFields.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameLoadingSystem.h"
#include "Game/Program/GameLobbyScreenSetup.h"
#include "Game/Program/GameSetup.h"
#include "Game/Program/GameLanScreenSetup.h"
#include "Game/Network/GameBroadcastClient.h"
#include "Game/Program/GameSetupPanelServices.h"
#include "Game/Window/Screens/PlayerSetupWindow.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Game/Tutorial/GalaxyTutorialView.h"
#include "Game/Window/Screens/StatsScreen.h"
#include "Game/Window/GameFrontEnd.h"
#include "Game/Window/MessageWindow.h"
#include "Support/LoopbackSockets.h"
#include "Support/QuietLobbyClientEvents.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The test network hands this one name to the setup both when its client connects and when
        // a join is answered, so tests host and join under it as well.
        constexpr const char16_t* GAME_NAME = u"Game Of RaceA";

        // Every text key the setup shows, looked up as itself.
        std::vector<std::pair<std::string, std::string>> KeysAsTexts()
        {
            // Pairing each key with itself lets a test compare a window's text with the key,
            // whatever wording the real game shows. A text that a new test expects belongs in this
            // list too.
            std::vector<std::pair<std::string, std::string>> entries;
            for (const char* key :
                 {"IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR", "IDS_CONNECTFAILED_SESSION_FULL",
                  "IDS_CONNECTFAILED_REJECTED_BY_HOST", "IDS_CONNECTFAILED_INVALID_PASSWORD",
                  "IDS_CONNECTFAILED_UNKNOWN_FAILURE", "IDS_DISCONNECTEDFROMGAMESERVER", "IDS_DISCONNECTEDFROMORVIXSERVER",
                  "IDS_GAMESTARTFAIL_TEAMCOUNT_MESSAGE", "IDS_GAMESTARTFAIL_TEAMCOUNT_TITLE",
                  "IDS_MESSAGEWINDOW_TITLETEXT_ORVIXLOGINERROR", "IDS_ORVIXLOGINSCREEN_FAILEDLOGIN_NAMENOTFOUND",
                  "IDS_ORVIXLOGINSCREEN_FAILEDLOGIN_ALREADYLOGGEDIN", "IDS_ORVIXLOGINSCREEN_FAILEDLOGIN_UNKNOWN",
                  "IDS_MESSAGEWINDOW_TITLETEXT_ORVIXADDACCOUNTRESPONSE",
                  "IDS_ORVIXLOGINSCREEN_ADDCHARARCTERRESPONSE_INVALIDNAME",
                  "IDS_ORVIXLOGINSCREEN_ADDCHARARCTERRESPONSE_UNKNOWN", "IDSOrvixAddFriendResultDialogTitle",
                  "IDSOrvixAddFriendResultSuccess", "IDSOrvixAddFriendResultHasMaximumFriends",
                  "IDSOrvixAddFriendResultUnknown", "IDS_MESSAGEWINDOW_TITLETEXT_ORVIXJOINCUSTOMGAMEERROR",
                  "IDS_ORVIXJOINCUSTOMGAMEFAILED_GAMENOTFOUND", "IDS_ORVIXJOINCUSTOMGAMEFAILED_ISNOTSETUP",
                  "IDS_ORVIXJOINCUSTOMGAMEFAILED", "IDS_MESSAGEWINDOW_TITLETEXT_ORVIXCREATECUSTOMGAMEERROR",
                  "IDS_ORVIXCREATECUSTOMGAMEFAILED_DUPLICATEGAMENAME", "IDS_ORVIXCREATECUSTOMGAMEFAILED"})
            {
                entries.emplace_back(key, key);
            }
            return entries;
        }

        // What the setup asks of the screens and the HUD.
        class SetupTestFrontEnd final : public GameFrontEnd
        {
        public:
            bool IsScreenShownOrPending() const override { return isScreenShown; }
            void LeaveFrontEnd() override { ++leaves; }
            void ChangeScreen(int screen) override { screens.push_back(screen); }
            void EnterWithoutScreen() override { ++enters; }
            void OnOrvixLoginResult(int result) override { loginResults.push_back(result); }
            void OnOrvixCustomGameCreated(int pendingId, bool) override { createdGames.push_back(pendingId); }
            void OnGameInfoReceived() override { ++gameInfos; }

            // Tests write this directly. While it is false the host refuses joining players, as
            // the Latecomer case shows, and the tutorial test clears it before the update that
            // must bring the front end back.
            bool isScreenShown = true;
            int leaves = 0;
            int enters = 0;
            std::vector<int> screens;
            // One entry per call, the successful result included, so that both the order and the
            // number of notifications can be compared.
            std::vector<int> loginResults;
            std::vector<int> createdGames;
            int gameInfos = 0;
        };

        // A lobby client told by its server that the login succeeded.
        class LoggedInLobby final : public OrvixClient, public QuietLobbyClientEvents
        {
        public:
            // OrvixClient is the first base, so it is constructed before the events base of the
            // same object that it is handed. The answer is therefore fed in from the body, where
            // both bases are complete.
            LoggedInLobby() : OrvixClient(this)
            {
                // No connection is opened. The login answer is built here and passed to the packet
                // handler with its header, as if it had just arrived; the test that uses this
                // class asserts the resulting login status first.
                const Packet answer = OrvixPackets::MakeServerPacket(OrvixServerPacketID::LoginResponse,
                                                                     OrvixPackets::IntBody());
                OnReceivePacket(PacketReader(answer.GetBytes(), answer.GetSize()));
            }
        };

        class SetupTestHUD final : public GameHUD
        {
        public:
            void Hide() override { ++hides; }
            int hides = 0;
        };

        // Stands in for the network system (G8): one machine's game client
        // and game server, each event handed to the game setup as the
        // network system routes it.
        class SetupTestNetwork final : public GameSetupNetwork, public GameClientImpl, public GameServerImpl
        {
        public:
            explicit SetupTestNetwork(GameSetup& setup) : m_Setup(setup) {}
            ~SetupTestNetwork() override
            {
                // Ending the connections in the destructor's body means that events raised on the
                // way still reach this class's overrides and the setup behind them. The setup must
                // therefore outlive this object.
                client.Disconnect();
                if (server.IsSetup())
                {
                    server.Shutdown();
                }
            }

            GameClient* GetGameClient() override { return &client; }
            GameServer* GetGameServer() override { return &server; }
            OrvixClient* GetOrvixClient() override { return lobby; }
            // Only counts the calls, so a test can tell how many joins led to a plan without one
            // being sent.
            void UpdateAndBroadcastMigration() override { ++migrationPlans; }

            void OnConnected() override { m_Setup.OnGameClientConnected(GAME_NAME); }
            void OnDisconnected(SocketError error) override { m_Setup.OnGameClientDisconnected(error); }
            // As the network system's client does for a LAN join before a game runs.
            void OnQueryGameInfoReceived() override { m_Setup.OnQueryGameInfoReceived(); }
            void OnJoinGameResult(JoinGameResult result) override { m_Setup.OnJoinGameResult(result, GAME_NAME); }
            void OnReceiveCommandData(const void*, int) override {}

            void OnShutdown() override {}
            void OnJoinRequest(Socket*, const char16_t* name, bool joinFlag, bool* accept) override
            {
                m_Setup.AcceptJoinRequest(name, joinFlag, accept);
            }
            // Rejoining a running game plays no part here, so it is refused outright.
            void CanPlayerRejoin(Socket*, int, const JoinSecret&, bool* accept) override { *accept = false; }
            void OnReceiveCommandData(int, const void*, int) override {}
            void OnPlayerJoined(int playerId, const char16_t* name, bool joinFlag, int theme, int picture,
                                int color) override
            {
                m_Setup.OnPlayerJoined(playerId, name, joinFlag, theme, picture, color);
            }
            void OnPlayerDisconnected(int playerId) override { m_Setup.GameServer_OnPlayerDisconnected(playerId); }

            // Sockets make progress only when both ends are updated, so any wait for an answer has
            // to call this repeatedly. One call is not a promise that a message has gone there and
            // back.
            void Poll()
            {
                client.Update();
                server.Update();
            }

            // Members initialise in declaration order, so the client and the server receive this
            // object as their event receiver before m_Setup is bound. That works as long as their
            // constructors raise no event.
            GameClient client{this};
            GameServer server{this};
            int migrationPlans = 0;
            // Null stands for a machine without a lobby client. The pointer is not owned: a test
            // that sets it must clear it before its lobby object goes.
            OrvixClient* lobby = nullptr;

        private:
            GameSetup& m_Setup;
        };

        // A joining machine without a game setup of its own.
        class JoiningClientImpl final : public GameClientImpl
        {
        public:
            void OnConnected() override {}
            void OnDisconnected(SocketError) override {}
            void OnQueryGameInfoReceived() override {}
            // Answers are appended, not overwritten, so comparing the whole vector with a single
            // entry also proves that no second answer came.
            void OnJoinGameResult(JoinGameResult result) override { results.push_back(result); }
            void OnReceiveCommandData(const void*, int) override {}
            std::vector<JoinGameResult> results;
        };

        // Gives the port probe a receiver to satisfy the server's constructor. It leaves every
        // accept flag untouched, which is enough because nobody joins the probe.
        class IdleServerImpl final : public GameServerImpl
        {
        public:
            void OnShutdown() override {}
            void OnJoinRequest(Socket*, const char16_t*, bool, bool*) override {}
            void CanPlayerRejoin(Socket*, int, const JoinSecret&, bool*) override {}
            void OnReceiveCommandData(int, const void*, int) override {}
            void OnPlayerJoined(int, const char16_t*, bool, int, int, int) override {}
            void OnPlayerDisconnected(int) override {}
        };

        // A loopback port that nothing listens on now: the system's choice,
        // let go again.
        int FreeLoopbackPort(LoopbackSockets& net)
        {
            IdleServerImpl impl;
            GameServer probe(&impl);
            // Port 0 asks the system for an unused port, so the real number has to be read back
            // while the server still listens, before the shutdown.
            EXPECT_TRUE(probe.Setup(0, u"probe", u""));
            const int port = probe.GetListenPort();
            probe.Shutdown();
            // Two more turns let the closing finish before a test reuses the port or expects a
            // refusal from it.
            net.PumpFor(2);
            return port;
        }

        PlayerSetup HostSetup()
        {
            PlayerSetup players;
            // All slots start open, so the host and the joining players find places without
            // further set-up. Tests that need a scarce slot close the others themselves.
            players.Reset(PlayerSetupSlotStatus::Available);
            players.SetType(PlayerSetupType::MultiPlayerLANHostSkirmish);
            return players;
        }

        class GameSetupTest : public ::testing::Test
        {
        protected:
            GameSetupTest()
                : m_UserData("KVAR_USER_DATA_ROOT", m_Folder.Native("user").c_str())
                , m_WorkingFolder(m_Folder.Native())
            {
                // The environment variable and the working directory are members, so both already
                // point into the temporary folder when the settings are set up here.
                g_Settings.SetUp();
                // The host test later expects this name in the slot that the host takes.
                g_Settings.SetString(Settings::Index::PlayerName, u"Pilot");
                // The program's start-up installs the commands the setup's slots travel on.
                InstallGameCommands();
                // The previous pointers were stored when m_Neutral was constructed, before this
                // body ran, so replacing them here loses nothing.
                g_Game.frontEnd = &frontEnd;
                g_Game.hud = &hud;
                // The message window is a global that outlives the fixture, while its parent is a
                // member. It is attached here and has to be detached again in the destructor
                // before the parent is destroyed.
                m_MessageParent.AddChild(&g_MessageWindow);
                g_MessageWindow.Close();
                // Only the fixture's own setup gets the loopback network. g_Game.gameSetup keeps
                // the one it had, so a test that works on that setup and needs this network must
                // set it and put the old one back.
                setup.SetNetwork(network.get());
                capture.TakeAll();
            }

            ~GameSetupTest() override
            {
                // The network goes first, while the setup, the recording screens and the message
                // window still exist to take the events of its disconnection. The window is closed
                // after that, because such an event may open it.
                network.reset();
                net.PumpFor(4);
                g_MessageWindow.Close();
                m_MessageParent.RemoveChild(&g_MessageWindow);
                // Hosting leaves the command system pointing at the fixture's setup. That system
                // is global, so the pointer would dangle once the setup member is destroyed.
                g_Game.commandSystem.SetLobbySetup(nullptr);
                g_Game.frontEnd = m_Neutral.frontEnd;
                g_Game.hud = m_Neutral.hud;
                // The settings are global too: without the reset, values such as the host port or
                // the player's name could reach the next test.
                g_Settings.SetDefaults(0);
                g_Settings.ShutDown();
                capture.TakeAll();
            }

            bool PumpUntil(const std::function<bool()>& done)
            {
                // Each turn updates this machine's client and server and then every joining
                // client. The shorter net.PumpFor calls in the tests update only the network, so
                // joining clients stand still during those. The result tells whether the condition
                // was met, and callers assert on it.
                return net.PumpUntil(done, [&] {
                    network->Poll();
                    for (auto& joining : joiningClients)
                    {
                        joining->Update();
                    }
                });
            }

            std::u16string Message() const
            {
                // A closed window reads as "(none)", so a table can state "no message" as an
                // ordinary expected text, and a text left in a closed window cannot be mistaken
                // for a shown one.
                return g_MessageWindow.IsOpen() ? std::u16string(g_MessageWindow.message.Get()) : u"(none)";
            }

            // This machine's client connected to a server of this machine's.
            void ConnectToOwnServer()
            {
                // The connection is made on the client itself and sends no join. Tests set the
                // connection type before calling this, because the setup is told of the connection
                // while it runs. A failed ASSERT here returns only from this helper; the calling
                // test carries on.
                ASSERT_TRUE(network->server.Setup(0, GAME_NAME, u"secret"));
                network->client.Connect(network->server.GetListenPort(), LoopbackSockets::ADDRESS);
                ASSERT_TRUE(PumpUntil([&] { return network->client.GetConnectStatus() == ClientConnectStatus::Connected; }));
            }

            GameClient& AddJoiningClient(JoiningClientImpl& impl, int port)
            {
                // The fixture owns the client and the caller owns the receiver. Holding clients by
                // unique_ptr keeps the returned reference valid when the vector grows, which the
                // host test needs as it adds two clients in turn.
                joiningClients.push_back(std::make_unique<GameClient>(&impl));
                GameClient& joining = *joiningClients.back();
                joining.Connect(port, LoopbackSockets::ADDRESS);
                // A fatal ASSERT needs a function that returns void, so this one reports with
                // EXPECT and the caller gets the client even if it never connected.
                EXPECT_TRUE(PumpUntil([&] { return joining.GetConnectStatus() == ClientConnectStatus::Connected; }));
                return joining;
            }

            struct Neutral
            {
                GameFrontEnd* frontEnd = g_Game.frontEnd;
                GameHUD* hud = g_Game.hud;
            };

            // The order of these members matters. The folder comes before the environment that
            // names it, the setup before the network that refers to it, and the capture before
            // everything, so that it is destroyed last. Moving a line changes both construction
            // and destruction.
            ReportCapture capture;
            TempFolder m_Folder;
            ScopedEnvironmentVariable m_UserData;
            ScopedWorkingDirectory m_WorkingFolder;
            TestStringTable strings{KeysAsTexts()};
            LoopbackSockets net;
            Neutral m_Neutral;
            SetupTestFrontEnd frontEnd;
            SetupTestHUD hud;
            Window m_MessageParent{u"MessageParent"};
            GameSetup setup{g_Game};
            std::unique_ptr<SetupTestNetwork> network = std::make_unique<SetupTestNetwork>(setup);
            std::vector<std::unique_ptr<GameClient>> joiningClients;
        };
    }

    // A refused join shows the answer's message and disconnects; that
    // disconnection leaves for the setup screen without a second message.
    TEST_F(GameSetupTest, AJoinAnswerShowsItsMessageAndTheDisconnectionLeavesWithoutAnother)
    {
        // GameNotFound, AlreadyJoined and the value 42, which is none of the named results above,
        // all end in the unknown-failure text; the other three have one of their own.
        const struct
        {
            JoinGameResult result;
            const char16_t* text;
        } CASES[] = {
            {JoinGameResult::GameNotFound, u"IDS_CONNECTFAILED_UNKNOWN_FAILURE"},
            {JoinGameResult::GameIsFull, u"IDS_CONNECTFAILED_SESSION_FULL"},
            {JoinGameResult::Rejected, u"IDS_CONNECTFAILED_REJECTED_BY_HOST"},
            {JoinGameResult::InvalidPassword, u"IDS_CONNECTFAILED_INVALID_PASSWORD"},
            {JoinGameResult::AlreadyJoined, u"IDS_CONNECTFAILED_UNKNOWN_FAILURE"},
            {JoinGameResult(42), u"IDS_CONNECTFAILED_UNKNOWN_FAILURE"},
        };
        for (const auto& c : CASES)
        {
            SCOPED_TRACE(int(c.result));
            // The type decides where a leave goes: LANJoin leads back to MultiPlayerSetup, the
            // screen expected below. It is set anew for each case because the previous one ended
            // with a leave.
            setup.SetConnectionType(GameConnectionType::LANJoin);
            ConnectToOwnServer();
            // Anything recorded while connecting is dropped, so the list below holds only what the
            // refusal caused.
            frontEnd.screens.clear();
            setup.OnJoinGameResult(c.result, GAME_NAME);
            EXPECT_EQ(c.text, Message());
            EXPECT_EQ(u"IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR", std::u16string(g_MessageWindow.title.Get()));
            EXPECT_EQ(17, g_MessageWindow.fontId);
            EXPECT_EQ(ClientConnectStatus::Disconnected, network->client.GetConnectStatus());
            // A single entry shows that the refusal and the disconnection it brings about change
            // the screen once between them, not twice.
            EXPECT_EQ(std::vector<int>{GameSetup::MultiPlayerSetup}, frontEnd.screens);
            g_MessageWindow.Close();
            // Each case sets the server up again, so it is shut down here, and the pumping lets
            // the old connection go before the next one.
            network->server.Shutdown();
            net.PumpFor(2);
        }
        capture.TakeAll();
    }

    // The same over the wire: a wrong password, answered by the host.
    TEST_F(GameSetupTest, AWrongPasswordFromTheHostEndsTheJoinWithItsMessage)
    {
        setup.SetConnectionType(GameConnectionType::LANJoin);
        ConnectToOwnServer();
        frontEnd.screens.clear();
        // The server was set up with "secret", so "guess" makes the host itself produce the
        // InvalidPassword answer.
        setup.JoinGameServer(GAME_NAME, u"guess", false);
        ASSERT_TRUE(PumpUntil([&] { return !frontEnd.screens.empty(); }));
        // The screen change ends the wait at once. Four further turns give a late second message
        // or screen change time to appear before the checks.
        net.PumpFor(4, [&] { network->Poll(); });
        EXPECT_EQ(u"IDS_CONNECTFAILED_INVALID_PASSWORD", Message());
        EXPECT_EQ(std::vector<int>{GameSetup::MultiPlayerSetup}, frontEnd.screens);
        capture.TakeAll();
    }

    // The host joins its own server with its password, takes a slot and
    // shows the game lobby; a player joins only while a screen is up.
    TEST_F(GameSetupTest, TheHostJoinsItsOwnGameAndNobodyJoinsWhileAGameRuns)
    {
        const int port = FreeLoopbackPort(net);
        // The joining clients below connect to this number, so a known free port is set instead of
        // letting the host choose one.
        g_Settings.SetInt(Settings::Index::GameHostPort, port);
        // One call starts the whole chain: the server is set up, the local client connects and
        // joins with the password, and the successful answer shows the lobby. The connecting and
        // joining proceed through the pumped events, hence the wait that follows.
        setup.HostGame(GalaxySetup(), HostSetup(), u"secret", GAME_NAME, GameConnectionType::LANHostNewGame, false,
                       false);
        ASSERT_TRUE(PumpUntil([&] { return !frontEnd.screens.empty(); }));
        EXPECT_EQ(std::vector<int>{GameSetup::MultiPlayerGameLobby}, frontEnd.screens);
        // The slot is found through the network player id, which ties the client's identity to the
        // setup's table; -1 means that no slot holds that player.
        const int hostSlot = setup.playerSetup.GetSlotIndexOfNetworkPlayer(network->client.GetPlayerId());
        ASSERT_NE(-1, hostSlot);
        EXPECT_EQ(u"Pilot", std::u16string(setup.playerSetup.GetSlot(hostSlot).name.Get()));
        EXPECT_EQ(&setup, g_Game.commandSystem.GetLobbySetup()) << "the slots travel on the lobby commands";

        JoiningClientImpl refused;
        // Cleared before the join is sent, since the host looks at it when the request arrives.
        // The password is right, so only the missing screen can be the reason for the refusal.
        frontEnd.isScreenShown = false;
        GameClient& late = AddJoiningClient(refused, port);
        late.JoinGame(GAME_NAME, u"secret", u"Latecomer", port, false, 0, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return !refused.results.empty(); }));
        EXPECT_EQ(std::vector<JoinGameResult>{JoinGameResult::Rejected}, refused.results);

        JoiningClientImpl admitted;
        frontEnd.isScreenShown = true;
        GameClient& early = AddJoiningClient(admitted, port);
        early.JoinGame(GAME_NAME, u"secret", u"Wingman", port, false, 0, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return !admitted.results.empty(); }));
        EXPECT_EQ(std::vector<JoinGameResult>{JoinGameResult::Success}, admitted.results);
        EXPECT_NE(-1, setup.playerSetup.GetSlotIndexOfNetworkPlayer(early.GetPlayerId()));
        // The host and Wingman make two; the refused Latecomer must not have added a third.
        EXPECT_EQ(2, network->migrationPlans) << "one plan per player joined";

        // Leaving frees the player's slot before the start.
        const int earlyId = early.GetPlayerId();
        early.Disconnect();
        // The slot becomes free only when the server notices the closed connection and passes it
        // on, which takes some turns.
        ASSERT_TRUE(PumpUntil([&] { return setup.playerSetup.GetSlotIndexOfNetworkPlayer(earlyId) == -1; }));
        capture.TakeAll();
    }

    // A "GameHostPort" of 0 lets the system choose the port: the host's own
    // client goes where its server listens.
    TEST_F(GameSetupTest, AHostOnPortZeroJoinsWhereItsServerListens)
    {
        g_Settings.SetInt(Settings::Index::GameHostPort, 0);
        setup.HostGame(GalaxySetup(), HostSetup(), u"secret", GAME_NAME, GameConnectionType::LANHostNewGame, false,
                       false);
        ASSERT_TRUE(PumpUntil([&] { return !frontEnd.screens.empty(); }));
        EXPECT_EQ(std::vector<int>{GameSetup::MultiPlayerGameLobby}, frontEnd.screens);
        // The server reports the port it was really given, not the 0 it was asked for, and that is
        // the number the host's own client needs.
        EXPECT_NE(0, network->server.GetListenPort());
        EXPECT_NE(-1, setup.playerSetup.GetSlotIndexOfNetworkPlayer(network->client.GetPlayerId()));
        capture.TakeAll();
    }

    // Joins that cross: two or three machines, each on two connections as a
    // join by address makes them, send their joins in one frame, many times
    // over. Every one is admitted to a slot of its own and stays there.
    TEST_F(GameSetupTest, JoinsSentInOneFrameEachTakeASlotOfTheirOwnAndKeepIt)
    {
        g_Settings.SetInt(Settings::Index::GameHostPort, 0);
        for (int round = 0; round < 20; ++round)
        {
            // Even rounds bring two joining machines and odd rounds three: round 0 gives 2 + 0 =
            // 2, round 1 gives 2 + 1 = 3. Twenty rounds therefore run each size ten times.
            const size_t count = 2 + size_t(round % 2);
            SCOPED_TRACE(round);
            setup.HostGame(GalaxySetup(), HostSetup(), u"secret", GAME_NAME, GameConnectionType::LANHostNewGame, false,
                           false);
            // A positive player id means that the host's own join was answered. Waiting for it
            // gives the host its slot before the others compete for the rest.
            ASSERT_TRUE(PumpUntil([&] { return network->client.GetPlayerId() > 0; }));
            const int port = network->server.GetListenPort();
            // Sized once and never grown, because each client is given the address of its element.
            std::vector<JoiningClientImpl> answers(count);
            for (JoiningClientImpl& impl : answers)
            {
                joiningClients.push_back(std::make_unique<GameClient>(&impl));
                // The same port and address are passed twice, which gives each client its two
                // connections, both leading to the one server.
                joiningClients.back()->Connect(port, LoopbackSockets::ADDRESS, port, LoopbackSockets::ADDRESS);
            }
            // Everyone must be connected before anyone joins; otherwise the joins would be spread
            // over the frames that connecting takes and would not cross.
            ASSERT_TRUE(PumpUntil([&] {
                return std::all_of(joiningClients.begin(), joiningClients.end(), [](const auto& joining) {
                    return joining->GetConnectStatus() == ClientConnectStatus::Connected;
                });
            }));
            // Nothing is pumped inside this loop, so all the joins are queued in one frame. The
            // names differ by their last letter: i = 0 gives WingmanA, i = 1 gives WingmanB.
            for (size_t i = 0; i < count; ++i)
            {
                const std::u16string name = u"Wingman" + std::u16string(1, char16_t(u'A' + i));
                joiningClients[i]->JoinGame(GAME_NAME, u"secret", name.c_str(), 0, false, 0, 0, 0);
            }
            ASSERT_TRUE(PumpUntil([&] {
                return std::all_of(answers.begin(), answers.end(), [](const auto& impl) { return !impl.results.empty(); });
            }));
            // The answers alone do not show that a player stays. The host runs on for a few turns
            // so that a slot lost just afterwards is seen by the checks.
            net.PumpFor(4, [&] { network->Poll(); });
            std::vector<int> slots = {setup.playerSetup.GetSlotIndexOfNetworkPlayer(network->client.GetPlayerId())};
            for (size_t i = 0; i < count; ++i)
            {
                EXPECT_EQ(std::vector<JoinGameResult>{JoinGameResult::Success}, answers[i].results);
                EXPECT_EQ(ClientConnectStatus::Connected, joiningClients[i]->GetConnectStatus());
                slots.push_back(setup.playerSetup.GetSlotIndexOfNetworkPlayer(joiningClients[i]->GetPlayerId()));
            }
            std::sort(slots.begin(), slots.end());
            // After sorting, the slots must read 0 to count without a gap, for example 0, 1, 2
            // with two joining machines. A shared slot would appear as a repeated number and a
            // player without one as -1, and either breaks the comparison.
            std::vector<int> expected(count + 1);
            for (size_t i = 0; i < expected.size(); ++i)
            {
                expected[i] = int(i);
            }
            EXPECT_EQ(expected, slots) << "one slot each, the host's first";
            EXPECT_EQ(int(count) + 1, network->server.GetPlayerCount());

            // The clients go before this round's answers, to which they were given pointers, leave
            // scope. Emptying the list also makes index i mean the same machine in the next round.
            joiningClients.clear();
            network->client.Disconnect();
            network->server.Shutdown();
            net.PumpFor(2);
        }
        capture.TakeAll();
    }

    // A joining name that an open slot carries takes that slot; a slot open
    // to friends only counts with the join flag.
    TEST_F(GameSetupTest, ANameMatchTakesItsSlotAndAFriendsSlotNeedsTheJoinFlag)
    {
        const struct
        {
            const char* name;
            int status;
            bool joinFlag;
            bool accept;
            bool takesNamedSlot;
        } CASES[] = {
            {"open slot, stranger", PlayerSetupSlotStatus::Available, false, true, true},
            {"friends' slot, stranger", PlayerSetupSlotStatus::AvailableForFriend, false, false, false},
            {"friends' slot, friend", PlayerSetupSlotStatus::AvailableForFriend, true, true, true},
        };
        constexpr int NAMED_SLOT = 6;
        for (const auto& c : CASES)
        {
            SCOPED_TRACE(c.name);
            PlayerSetup players = HostSetup();
            // With every slot but one closed, the outcome depends only on that slot's status and
            // the join flag; no other open slot can take the player in.
            for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
            {
                players.GetSlot(i).status = i == NAMED_SLOT ? c.status : PlayerSetupSlotStatus::Closed;
            }
            players.GetSlot(NAMED_SLOT).name = u"Wingman";
            setup.playerSetup = players;
            // Starting from the opposite of the expected answer makes the case fail if the setup
            // never writes the flag.
            bool accept = !c.accept;
            setup.AcceptJoinRequest(u"Wingman", c.joinFlag, &accept);
            EXPECT_EQ(c.accept, accept);
            if (c.accept)
            {
                // Joining is a separate step from accepting, so it is called only for an accepted
                // request, as the server would do. The slot then changes from open to Human and
                // carries the player's id.
                setup.OnPlayerJoined(7, u"Wingman", c.joinFlag, 1, 2, 3);
                EXPECT_EQ(c.takesNamedSlot ? NAMED_SLOT : -1, setup.playerSetup.GetSlotIndexOfNetworkPlayer(7));
                EXPECT_EQ(PlayerSetupSlotStatus::Human, setup.playerSetup.GetSlot(NAMED_SLOT).status);
            }
        }
        capture.TakeAll();
    }

    // A lost connection before the start leaves the game; only an error
    // shows a message.
    TEST_F(GameSetupTest, ALostConnectionBeforeTheStartLeavesWithAMessageOnlyOnError)
    {
        // The two rows also differ in connection type, so they cover both ways back: a LAN join
        // returns to the multiplayer setup, a lobby join to the lobby.
        const struct
        {
            GameConnectionType type;
            SocketError error;
            int screen;
            const char16_t* message;
        } CASES[] = {
            {GameConnectionType::LANJoin, SocketError::None, GameSetup::MultiPlayerSetup, u"(none)"},
            {GameConnectionType::OrvixJoin, SocketError::ConnectionAborted, GameSetup::OrvixLobby,
             u"IDS_DISCONNECTEDFROMGAMESERVER"},
        };
        for (const auto& c : CASES)
        {
            frontEnd.screens.clear();
            setup.SetConnectionType(c.type);
            ConnectToOwnServer();
            // The event is raised by hand while the connection is still up. The setup must
            // therefore close the client itself, and that closing must not add a second screen.
            setup.OnGameClientDisconnected(c.error);
            EXPECT_EQ(c.message, Message());
            EXPECT_EQ(std::vector<int>{c.screen}, frontEnd.screens);
            EXPECT_EQ(ClientConnectStatus::Disconnected, network->client.GetConnectStatus());
            EXPECT_EQ(nullptr, g_Game.commandSystem.GetLobbySetup()) << "the setup stays on this machine";
            g_MessageWindow.Close();
            network->server.Shutdown();
            net.PumpFor(2);
        }

        // Over the wire: a host that is not there refuses the connection.
        frontEnd.screens.clear();
        // The probe has released this port, so connecting to it is refused and the error comes
        // from the socket layer instead of from the test.
        const int port = FreeLoopbackPort(net);
        setup.ConnectToGameHost(GAME_NAME, false, port, LoopbackSockets::ADDRESS, port, LoopbackSockets::ADDRESS);
        ASSERT_TRUE(PumpUntil([&] { return !frontEnd.screens.empty(); }));
        EXPECT_EQ(std::vector<int>{GameSetup::OrvixLobby}, frontEnd.screens);
        EXPECT_EQ(u"IDS_DISCONNECTEDFROMGAMESERVER", Message());
        capture.TakeAll();
    }

    // Outside a game, a lost lobby connection ends the hosted game and its
    // connection and returns to the login screen with a message; a leave
    // with no connection type still ends them but changes no screen.
    TEST_F(GameSetupTest, ALostLobbyConnectionAndALeaveWithoutATypeEndTheServerAndTheClient)
    {
        setup.SetConnectionType(GameConnectionType::OrvixHostNewGame);
        ConnectToOwnServer();
        setup.OnOrvixDisconnected();
        EXPECT_FALSE(network->server.IsSetup());
        EXPECT_EQ(ClientConnectStatus::Disconnected, network->client.GetConnectStatus());
        // Only the last screen is compared, as this part is about where the player ends up, not
        // about how many changes led there.
        EXPECT_EQ(GameSetup::OrvixLogin, frontEnd.screens.back());
        EXPECT_EQ(u"IDS_DISCONNECTEDFROMORVIXSERVER", Message());
        g_MessageWindow.Close();
        capture.TakeAll();

        setup.SetConnectionType(GameConnectionType::None);
        ConnectToOwnServer();
        frontEnd.screens.clear();
        // Reports from connecting are thrown away so that the count below covers LeaveGame alone.
        capture.TakeAll();
        setup.LeaveGame();
        EXPECT_FALSE(network->server.IsSetup());
        EXPECT_EQ(ClientConnectStatus::Disconnected, network->client.GetConnectStatus());
        EXPECT_TRUE(frontEnd.screens.empty());
        const std::vector<std::u16string> reports = capture.TakeTexts();
        EXPECT_EQ(1, std::count(reports.begin(), reports.end(), u"false")) << "the type's failed assertion, once";
    }

    // A setup of one team starts nothing.
    TEST_F(GameSetupTest, OneTeamRefusesTheStartAndSendsNothing)
    {
        PlayerSetup players;
        players.SetUpRandomizerPreview(u"Pilot", 0, 0, 0);
        // Putting every slot on the same team leaves the start with a single side, whichever slots
        // are in use.
        for (int i = 0; i < PlayerSetup::SLOT_COUNT; ++i)
        {
            players.GetSlot(i).teamIndex = 2;
        }
        setup.SetupAndStartGame(GalaxySetup(), players);
        EXPECT_EQ(u"IDS_GAMESTARTFAIL_TEAMCOUNT_MESSAGE", Message());
        EXPECT_EQ(u"IDS_GAMESTARTFAIL_TEAMCOUNT_TITLE", std::u16string(g_MessageWindow.title.Get()));
        EXPECT_FALSE(g_Game.m_IsGameCreated);
        EXPECT_EQ(0, frontEnd.leaves);
        // A start that goes ahead closes open slots and leaves the front end. Together with the
        // checks above, this shows that the refusal comes before any of that.
        EXPECT_EQ(PlayerSetupSlotStatus::AI, setup.playerSetup.GetSlot(9).status) << "no slot closed either";
        capture.TakeAll();
    }

    // The lobby service's result codes, each to its text; 0 shows nothing
    // where the result is a success.
    TEST_F(GameSetupTest, LobbyResultsShowTheirMessages)
    {
        using Handler = void (GameSetup::*)(int);
        // Pointers to members let one table drive four handlers that share a signature. A null
        // title and text mean that no window may open, which holds for code 0 of the login and of
        // the added character, while an added friend is confirmed with a message even on 0.
        const struct
        {
            Handler handler;
            int result;
            const char16_t* title;
            const char16_t* text;
        } CASES[] = {
            {&GameSetup::OnOrvixLoginResponse, 0, nullptr, nullptr},
            {&GameSetup::OnOrvixLoginResponse, 1, u"IDS_MESSAGEWINDOW_TITLETEXT_ORVIXLOGINERROR",
             u"IDS_ORVIXLOGINSCREEN_FAILEDLOGIN_NAMENOTFOUND"},
            {&GameSetup::OnOrvixLoginResponse, 4, u"IDS_MESSAGEWINDOW_TITLETEXT_ORVIXLOGINERROR",
             u"IDS_ORVIXLOGINSCREEN_FAILEDLOGIN_ALREADYLOGGEDIN"},
            {&GameSetup::OnOrvixLoginResponse, 9, u"IDS_MESSAGEWINDOW_TITLETEXT_ORVIXLOGINERROR",
             u"IDS_ORVIXLOGINSCREEN_FAILEDLOGIN_UNKNOWN"},
            {&GameSetup::OnOrvixAddCharacterResponse, 0, nullptr, nullptr},
            {&GameSetup::OnOrvixAddCharacterResponse, 4, u"IDS_MESSAGEWINDOW_TITLETEXT_ORVIXADDACCOUNTRESPONSE",
             u"IDS_ORVIXLOGINSCREEN_ADDCHARARCTERRESPONSE_INVALIDNAME"},
            {&GameSetup::OnOrvixAddCharacterResponse, -3, u"IDS_MESSAGEWINDOW_TITLETEXT_ORVIXADDACCOUNTRESPONSE",
             u"IDS_ORVIXLOGINSCREEN_ADDCHARARCTERRESPONSE_UNKNOWN"},
            {&GameSetup::OnOrvixAddFriendResult, 0, u"IDSOrvixAddFriendResultDialogTitle",
             u"IDSOrvixAddFriendResultSuccess"},
            {&GameSetup::OnOrvixAddFriendResult, 5, u"IDSOrvixAddFriendResultDialogTitle",
             u"IDSOrvixAddFriendResultHasMaximumFriends"},
            {&GameSetup::OnOrvixAddFriendResult, 6, u"IDSOrvixAddFriendResultDialogTitle",
             u"IDSOrvixAddFriendResultUnknown"},
            {&GameSetup::OnOrvixJoinCustomGameFailed, 1, u"IDS_MESSAGEWINDOW_TITLETEXT_ORVIXJOINCUSTOMGAMEERROR",
             u"IDS_ORVIXJOINCUSTOMGAMEFAILED_GAMENOTFOUND"},
            {&GameSetup::OnOrvixJoinCustomGameFailed, 5, u"IDS_MESSAGEWINDOW_TITLETEXT_ORVIXJOINCUSTOMGAMEERROR",
             u"IDS_ORVIXJOINCUSTOMGAMEFAILED_ISNOTSETUP"},
            {&GameSetup::OnOrvixJoinCustomGameFailed, 6, u"IDS_MESSAGEWINDOW_TITLETEXT_ORVIXJOINCUSTOMGAMEERROR",
             u"IDS_ORVIXJOINCUSTOMGAMEFAILED"},
        };
        for (const auto& c : CASES)
        {
            SCOPED_TRACE(c.result);
            (setup.*c.handler)(c.result);
            EXPECT_EQ(c.text != nullptr ? c.text : u"(none)", Message());
            // The title is compared only where a window is expected, since it says nothing while
            // the window is closed.
            if (c.title != nullptr)
            {
                EXPECT_EQ(c.title, std::u16string(g_MessageWindow.title.Get()));
                EXPECT_EQ(17, g_MessageWindow.fontId);
            }
            g_MessageWindow.Close();
        }
        // The four login rows arrive in table order, the silent 0 among them, and the other
        // handlers add nothing to this list.
        EXPECT_EQ((std::vector<int>{0, 1, 4, 9}), frontEnd.loginResults) << "the login screen hears every result";

        // A failed creation clears the pending game, so another may be made.
        setup.OnOrvixCreateCustomGameResponse(1, false);
        EXPECT_EQ(u"IDS_ORVIXCREATECUSTOMGAMEFAILED_DUPLICATEGAMENAME", Message());
        // The first message is still open at this point, so the check also shows that a later
        // failure replaces its text.
        setup.OnOrvixCreateCustomGameResponse(7, false);
        EXPECT_EQ(u"IDS_ORVIXCREATECUSTOMGAMEFAILED", Message());
        // Here -1 means that no game is pending, and the front end must not have been told of a
        // created game either.
        EXPECT_EQ(-1, setup.GetPendingOrvixCustomGameId());
        EXPECT_TRUE(frontEnd.createdGames.empty());
        capture.TakeAll();
    }

    // Themes and pictures 0 to 100, colours 0 to 9, from the cosmetic
    // stream, each saved as it is set; set ones are left alone.
    TEST_F(GameSetupTest, ProfileDefaultsAreSavedOnceEachWithinRange)
    {
        // Changes and saves in the order they happen: a save is its debug line.
        class SaveOrder final : public SettingsCallback
        {
        public:
            explicit SaveOrder(ReportCapture& reports) : m_Reports(reports) {}
            void OnSettingChanged(int index) override
            {
                // Saves leave only a report, while changes arrive as callbacks. Draining the
                // reports before noting a change puts an earlier save ahead of it: set theme,
                // save, set colour comes out in just that order.
                Collect();
                events.push_back("set " + std::to_string(index));
            }
            void Collect()
            {
                for (const std::u16string& text : m_Reports.TakeTexts())
                {
                    // Searching backwards from position 0 can match only at the start, so this is
                    // a test for the prefix. Taking the reports also empties them, so one save is
                    // not counted twice.
                    if (text.rfind(u"Settings Saved: ", 0) == 0)
                    {
                        events.push_back("save");
                    }
                }
            }
            std::vector<std::string> events;

        private:
            ReportCapture& m_Reports;
        };

        // A picture that is already set, within its range, must survive the start-up; the theme
        // and the colour are made unset below.
        g_Settings.SetInt(Settings::Index::PlayerPictureIndex, 37);
        // A draw from the deterministic stream would move its seed, so comparing the seed before
        // and after shows whether the defaults used it.
        const uint32_t deterministicBefore = uint32_t(g_Core.GetDeterministicRandomStream().GetSeed());
        for (int index : {Settings::Index::PlayerThemeIndex, Settings::Index::PlayerColorIndex})
        {
            // A value of -1 marks a setting as not chosen yet, which is what makes the start-up
            // fill it in. This happens before the recorder is attached, so these writes stay out
            // of its list.
            g_Settings.SetInt(index, -1);
        }
        SaveOrder order(capture);
        // Everything noted earlier is dropped just before the start-up, so each run lists only its
        // own events. The closing Collect is needed because no later change would pick up the last
        // save. The recorder is a local object and is detached after each run.
        const auto startUp = [&] {
            g_Settings.AddCallback(&order);
            capture.TakeAll();
            order.events.clear();
            setup.StartUp();
            order.Collect();
            g_Settings.RemoveCallback(&order);
        };
        startUp();

        const int theme = g_Settings.GetInt(Settings::Index::PlayerThemeIndex);
        const int color = g_Settings.GetInt(Settings::Index::PlayerColorIndex);
        EXPECT_GE(theme, 0);
        EXPECT_LE(theme, 100);
        EXPECT_GE(color, 0);
        EXPECT_LE(color, 9);
        EXPECT_EQ(37, g_Settings.GetInt(Settings::Index::PlayerPictureIndex));
        // The theme is saved before the colour is touched, so the two defaults are not gathered
        // into one save at the end. The picture is absent because it was set.
        EXPECT_EQ((std::vector<std::string>{"set " + std::to_string(Settings::Index::PlayerThemeIndex), "save",
                                            "set " + std::to_string(Settings::Index::PlayerColorIndex), "save"}),
                  order.events);
        EXPECT_EQ(deterministicBefore, uint32_t(g_Core.GetDeterministicRandomStream().GetSeed()))
            << "the cosmetic stream, not the game's";

        // All set: nothing changes, nothing is saved.
        startUp();
        EXPECT_TRUE(order.events.empty());
        capture.TakeAll();
    }

    // The running game on g_Game: its start, the statistics block of a
    // game without a local player, and the quit.
    class GameSetupRunningGameTest : public GameSetupTest
    {
    protected:
        // Tests on this fixture work with g_Game.gameSetup and not with the base fixture's setup,
        // since starting and quitting go through the program's own game.
        GameSetupRunningGameTest()
        {
            g_Game.commandSystem.StartUp();
        }

        // This runs before the base destructor, so the recording front end and HUD are still
        // installed on g_Game while the game is released.
        ~GameSetupRunningGameTest() override
        {
            if (g_Game.m_IsGameCreated)
            {
                g_Game.ReleaseGame(false);
            }
            g_GameLoadingSystem.Stop();
            g_Game.commandSystem.ShutDown();
            // Asked only after the release above, as the contents are to be freed here only when
            // the galaxy is not started up.
            if (!g_Game.galaxy.IsStartedUp())
            {
                g_Game.galaxy.FreeContents();
            }
            // Quitting an ordinary game leaves it paused with a count of 1, which would otherwise
            // carry over into the next test on the same global.
            g_Game.m_PauseCount = 0;
        }

        // A game of the local player and computers, started by the setup.
        void StartGame(int tutorialType)
        {
            // The argument selects the kind of game: the tests pass -1 for an ordinary one and 0
            // for a tutorial. Nothing is asserted here, so a test that depends on the start checks
            // isSimulationStarted itself.
            PlayerSetup players;
            players.SetUpRandomizerPreview(u"Pilot", 0, 0, 0);
            players.SetType(PlayerSetupType::SinglePlayerSkirmish);
            GalaxySetup galaxy;
            galaxy.tutorialType = tutorialType;
            g_Game.gameSetup.SetupAndStartGame(galaxy, players);
            capture.TakeAll();
        }
    };

    TEST_F(GameSetupRunningGameTest, NoLocalPlayerGivesAnAllZeroStatisticsBlock)
    {
        // The block is written out as packet fields and the header is cut off again, so the
        // comparison covers the bytes that would be sent and not the object's layout in memory.
        const auto bytesOf = [](const OrvixStatisticsBlock& block) {
            const Packet packet = MakeFieldPacket(0, PACKET_HEADER_SIZE + OrvixStatisticsBlock::SIZE, block);
            return std::vector<uint8_t>(packet.GetBytes() + PACKET_HEADER_SIZE, packet.GetBytes() + packet.GetSize());
        };
        const std::vector<uint8_t> zeros(OrvixStatisticsBlock::SIZE, 0);
        OrvixStatisticsBlock block;
        // The block is filled with something other than zero first. Were it left fresh, a builder
        // that returned without writing would pass.
        block.isValid = true;
        block.values[3] = 5.0f;
        g_Game.gameSetup.BuildLocalPlayerStats(block);
        EXPECT_EQ(zeros, bytesOf(block)) << "no game";

        StartGame(-1);
        ASSERT_TRUE(g_Game.isSimulationStarted);
        // With the active index at -1 the game runs but has no local player, which is a different
        // path from having no game at all. The block is made dirty again for it.
        g_Game.galaxy.GetPlayerSystem()->SetActivePlayerIndex(-1);
        block.isValid = true;
        g_Game.gameSetup.BuildLocalPlayerStats(block);
        EXPECT_EQ(zeros, bytesOf(block)) << "a game without a local player";
    }

    TEST_F(GameSetupRunningGameTest, TheStartLeavesTheFrontEndAndClosesTheOpenSlots)
    {
        PlayerSetup players;
        players.SetUpRandomizerPreview(u"Pilot", 0, 0, 0);
        players.SetType(PlayerSetupType::SinglePlayerSkirmish);
        // StartGame offers no access to the slots, so the start is written out here with slot 9
        // opened before the setup sees it.
        players.GetSlot(9).status = PlayerSetupSlotStatus::Available;
        g_Game.gameSetup.SetupAndStartGame(GalaxySetup(), players);
        EXPECT_TRUE(g_Game.isSimulationStarted);
        EXPECT_LE(1, frontEnd.leaves);
        EXPECT_EQ(PlayerSetupSlotStatus::Closed, g_Game.gameSetup.playerSetup.GetSlot(9).status);
        // The setup and the game are asked separately, because closing the slot in one of them
        // would not be enough.
        EXPECT_EQ(PlayerSetupSlotStatus::Closed, g_Game.GetPlayerSetup()->GetSlot(9).status);
        capture.TakeAll();
    }

    // A tutorial's end asks to quit from inside its tick: the game ends
    // after the frame's steps and the front end comes back.
    TEST_F(GameSetupRunningGameTest, QuittingATutorialReturnsToTheFrontEnd)
    {
        StartGame(0);
        ASSERT_TRUE(g_Game.isSimulationStarted);
        // This only records a request. Ending the game at once would destroy it while its own tick
        // is still running, so the next check expects it to exist.
        GalaxyTutorialView().QuitGame();
        EXPECT_TRUE(g_Game.m_IsGameCreated) << "not inside the tick";
        frontEnd.isScreenShown = false;
        // An update with no elapsed time is enough, because the request is carried out at the end
        // of the frame's steps and does not depend on time passing.
        g_Game.Update(0.0f);
        EXPECT_FALSE(g_Game.m_IsGameCreated);
        EXPECT_EQ(1, frontEnd.enters);
        EXPECT_EQ(std::vector<int>{GameSetup::SinglePlayerSetup}, frontEnd.screens);
        EXPECT_EQ(1, hud.hides);
        // The request is used up by the quit; if it stayed set, the next game would be ended by
        // its first update.
        EXPECT_FALSE(g_Game.gameSetup.IsQuitRequested());
        capture.TakeAll();
    }

    TEST_F(GameSetupRunningGameTest, QuittingAnOrdinaryGameKeepsItPausedBehindTheStatistics)
    {
        StartGame(-1);
        g_Game.gameSetup.QuitGame();
        // Unlike the tutorial, the game stays created: the statistics are still to be read from
        // it, and closing their screen is what releases it.
        EXPECT_TRUE(g_Game.m_IsGameCreated);
        EXPECT_EQ(1, g_Game.m_PauseCount);
        EXPECT_TRUE(frontEnd.screens.empty());
        EXPECT_EQ(1, hud.hides);
        capture.TakeAll();
    }

    // The statistics screen's close: the lobby screen while logged in to
    // the lobby service, else the main menu; either way the game goes.
    TEST_F(GameSetupRunningGameTest, ClosingTheStatisticsGoesToTheLobbyWhenLoggedInElseToTheMainMenu)
    {
        LoggedInLobby lobby;
        ASSERT_EQ(OrvixClientLoginStatus::LoggedIn, lobby.GetLoginStatus());
        // The program's own network is kept so that it can be put back at the end. g_Game outlives
        // the fixture and must not go on pointing at the test's network.
        GameSetupNetwork& gameNetwork = g_Game.gameSetup.GetNetwork();
        g_Game.gameSetup.SetNetwork(network.get());
        const struct
        {
            OrvixClient* lobby;
            int screen;
        } CASES[] = {{nullptr, GameStatsScreenAnswers::MAIN_MENU_SCREEN}, {&lobby, GameSetup::OrvixLobby}};
        for (const auto& c : CASES)
        {
            network->lobby = c.lobby;
            // Closing the statistics releases the game, so every case starts a new one.
            StartGame(-1);
            StatsScreen screen(g_Game.GetStatsScreenAnswers());
            g_Game.gameSetup.QuitGame();
            frontEnd.screens.clear();
            screen.isVisible = true;
            screen.tabWindow.OnButtonPressed(&screen.tabWindow.closeButton, 1);
            EXPECT_FALSE(screen.isVisible);
            EXPECT_EQ(std::vector<int>{c.screen}, frontEnd.screens);
            EXPECT_FALSE(g_Game.m_IsGameCreated) << "released";
            capture.TakeAll();
        }
        g_Game.gameSetup.SetNetwork(&gameNetwork);
        // The lobby client is a local object of this test while the network lives on until the
        // fixture's destructor, so the pointer is cleared first.
        network->lobby = nullptr;
    }
}

namespace Kvar::Test
{
    // The setup panels see the game setup through its adapter: the local
    // name, and the network through which the host's status press on
    // another human's slot disconnects that player, which frees the slot.
    TEST_F(GameSetupTest, TheHostsStatusPressOnAnotherHumanDisconnectsThatPlayer)
    {
        g_Settings.SetInt(Settings::Index::GameHostPort, 0);
        setup.HostGame(GalaxySetup(), HostSetup(), u"secret", GAME_NAME, GameConnectionType::LANHostNewGame, false,
                       false);
        ASSERT_TRUE(PumpUntil([&] { return network->client.GetPlayerId() > 0; }));
        JoiningClientImpl answers;
        GameClient& joining = AddJoiningClient(answers, network->server.GetListenPort());
        joining.JoinGame(GAME_NAME, u"secret", u"WingmanA", 0, false, 0, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return !answers.results.empty(); }));
        // A few more turns let the join settle on the host before the slot is looked up.
        net.PumpFor(4, [&] { network->Poll(); });
        const int slot = setup.playerSetup.GetSlotIndexOfNetworkPlayer(joining.GetPlayerId());
        ASSERT_NE(-1, slot);

        GameSetupPanelServices services(setup);
        EXPECT_EQ(std::u16string(setup.GetLocalPlayerName()), services.GetLocalPlayerName());
        EXPECT_EQ(&setup.GetNetwork(), &services.GetNetwork());
        // The table edits the setup's own slots and not a copy, so the checks below can read the
        // result from setup.playerSetup.
        PlayerSetupWindow table(setup.playerSetup, services);
        table.OnItemPressed(PlayerSetupWindow::ItemKind::Status, slot, ButtonPressSource::CURSOR_BUTTON_0);
        // Nothing is pumped between the press and this check: the server's disconnection reports
        // back to the setup within the call, and the slot is open again when it returns. The
        // player's own machine learns of it later, hence the wait further down.
        EXPECT_EQ(PlayerSetupSlotStatus::Available, setup.playerSetup.GetSlot(slot).status) << "the player left";
        EXPECT_EQ(-1, setup.playerSetup.GetSlotIndexOfNetworkPlayer(joining.GetPlayerId()));
        EXPECT_TRUE(PumpUntil([&] { return joining.GetConnectStatus() == ClientConnectStatus::Disconnected; }));

        // The client is destroyed while its receiver is still alive. The reference named joining
        // is dead from here on and must not be used below.
        joiningClients.clear();
        network->client.Disconnect();
        network->server.Shutdown();
        net.PumpFor(2);
        capture.TakeAll();
    }

    // The LAN screens' seam over the real setup: a client joining by address
    // hears the host's game (which asks a password) and, joining with it, is
    // taken into the LAN lobby; ending the connections frees the machine.
    TEST_F(GameSetupTest, ALanClientByAddressHearsTheHostsGameAndJoinsItsLobby)
    {
        GameBroadcastClient discovery;
        GameLanScreenSetup lan(setup, g_Game.commandSystem, discovery);
        EXPECT_FALSE(lan.IsBusy());
        // The server is set up directly instead of through HostGame, so this machine's client
        // stays free to play the joining side in the same process.
        ASSERT_TRUE(network->server.Setup(0, GAME_NAME, u"secret"));
        EXPECT_TRUE(lan.IsBusy()) << "a server runs";
        lan.ConnectToHost(LoopbackSockets::ADDRESS, network->server.GetListenPort());
        EXPECT_EQ(GameConnectionType::LANJoin, setup.GetGameConnectionType());
        // The host's answer passes from the client to the setup and from there to the front end,
        // whose counter ends the wait. The password question can be answered only after that.
        ASSERT_TRUE(PumpUntil([&] { return frontEnd.gameInfos > 0; }));
        EXPECT_EQ(1, frontEnd.gameInfos);
        EXPECT_TRUE(lan.IsClientConnected());
        EXPECT_TRUE(lan.DoesHostAskPassword());
        lan.JoinGameServer(u"secret");
        ASSERT_TRUE(PumpUntil([&] { return !frontEnd.screens.empty(); }));
        EXPECT_EQ(std::vector<int>{GameSetup::MultiPlayerGameLobby}, frontEnd.screens) << Narrow(Message());

        // One call has to end both the client and the server, as IsBusy would remain true while
        // the server runs.
        lan.EndConnections();
        net.PumpFor(4, [&] { network->Poll(); });
        EXPECT_FALSE(lan.IsBusy());
        capture.TakeAll();
    }
}

namespace Kvar::Test
{
    // The lobby pages' seam hosts through the setup with the connection type
    // of the kind it created, and reads no save outside the save types.
    TEST_F(GameSetupTest, TheLobbyPagesHostTheKindTheyCreated)
    {
        GameLobbyScreenSetup pages(setup, g_Game.gameSaveSystem);
        g_Settings.SetInt(Settings::Index::GameHostPort, 0);
        const struct
        {
            int kind;
            GameConnectionType type;
        } cases[] = {{OrvixGameSetup::NewGame, GameConnectionType::OrvixHostNewGame},
                     {OrvixGameSetup::SavedGame, GameConnectionType::OrvixHostSavedGame}};
        for (const auto& c : cases)
        {
            frontEnd.screens.clear();
            pages.HostOrvixGame(GalaxySetup(), HostSetup(), u"secret", GAME_NAME, c.kind, false);
            // The type is checked before anything is pumped, since it must already be right when
            // the connection events begin to arrive.
            EXPECT_EQ(c.type, setup.GetGameConnectionType());
            ASSERT_TRUE(PumpUntil([&] { return !frontEnd.screens.empty(); }));
            EXPECT_EQ(GameSetup::OrvixGameLobby, frontEnd.screens.back());
            // Leaving also shuts the server down, which lets the next kind host again with the
            // same setup.
            pages.LeaveGame();
            EXPECT_FALSE(network->server.IsSetup());
            capture.TakeAll();
        }
        PlayerSetup header;
        // These two values lie just outside the valid types, one below the first and one past the
        // last, so both ends of the range check are covered.
        for (int type : {-1, int(GameSaveType::EnumSize)})
        {
            EXPECT_FALSE(pages.ReadSavedGamePlayerSetup(type, u"Campaign", header)) << type;
        }
        capture.TakeAll();
    }
}
