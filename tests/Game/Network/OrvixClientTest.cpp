/*
 * Runs OrvixClient objects against a TestLobbyServer over loopback sockets and checks what they
 * report, send and remember. The fixture owns the server, the log capture and the players, and a
 * Player ties a client to a RecordingOrvixImpl that writes its callbacks down as text. Poll gives
 * the server and then the clients their turn, and PumpUntil repeats that until a condition holds.
 * A client connects, logs in and selects a character before it uses channels or games, and LogIn
 * bundles those steps. The tests then compare recorded lines, packets received by the server and
 * log lines, and the fixture checks the log once more at the end.
 */
#include "Engine/Core/Settings.h"
#include "Engine/Network/Socket.h"
#include "Engine/Network/UPnP.h"
#include "Game/HUD/HudChatLines.h"
#include "Game/Network/ChatFormatter.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Network/GameClient.h"
#include "Game/Network/GameClientImpl.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Network/OrvixClientImpl.h"
#include "Game/Window/Screens/OrvixLobbyScreens.h"
#include "Support/FakeClock.h"
#include "Support/LoopbackSockets.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestLobbyServer.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // A null pointer becomes "(null)", which keeps it apart from an empty string in the
        // recorded lines. A lost connection, for example, reports its channel players with a null
        // name.
        std::u16string Str(const char16_t* text) { return text != NULL ? std::u16string(text) : u"(null)"; }
        std::u16string Num(int value)
        {
            // Decimal digits and the minus sign are plain ASCII, so widening character by
            // character is enough. A bool passed in comes out as 1 or 0.
            const std::string narrow = std::to_string(value);
            return std::u16string(narrow.begin(), narrow.end());
        }

        // Stands in for the network system (G8): every call is one line with
        // its arguments, so a test reads the order and a secret cannot hide.
        class RecordingOrvixImpl : public OrvixClientImpl
        {
        public:
            // Records the port but leaves out the address.
            void OnConnecting(int port, uint32_t) override { Add(u"OnConnecting " + Num(port)); }
            void OnConnected() override { Add(u"OnConnected"); }
            void OnDisconnected(SocketError error, const char16_t* text) override
            {
                // With an empty text the line ends in a space, as in "OnDisconnected 0 ", and
                // expected strings have to include it.
                Add(u"OnDisconnected " + Num(int(error)) + u" " + Str(text));
            }
            void OnInvalidVersion() override { Add(u"OnInvalidVersion"); }
            void OnLoginSent(const char16_t* accountName) override { Add(u"OnLoginSent " + Str(accountName)); }
            void OnLoginResponse(int result) override { Add(u"OnLoginResponse " + Num(result)); }
            void OnCharacterListChanged() override { Add(u"OnCharacterListChanged"); }
            void OnAddCharacterResponse(int result) override { Add(u"OnAddCharacterResponse " + Num(result)); }
            void OnSelectedCharacterChanged() override { Add(u"OnSelectedCharacterChanged"); }
            void OnFriendListChanged() override { Add(u"OnFriendListChanged"); }
            void OnAddFriendResponse(int result) override { Add(u"OnAddFriendResponse " + Num(result)); }
            void OnSetupMatchedGameServer(int value) override { Add(u"OnSetupMatchedGameServer " + Num(value)); }
            void OnWaitForMatchedGameServer(int value) override { Add(u"OnWaitForMatchedGameServer " + Num(value)); }
            void OnMatchedGameResult(int value) override { Add(u"OnMatchedGameResult " + Num(value)); }
            void OnFindMatchedGameCancelled() override { Add(u"OnFindMatchedGameCancelled"); }
            void OnChatChannelJoined(const char16_t* channel) override { Add(u"OnChatChannelJoined " + Str(channel)); }
            void OnChatChannelLeft(const char16_t* channel) override { Add(u"OnChatChannelLeft " + Str(channel)); }
            void OnChatChannelPlayerListChanged(const char16_t* name, bool added) override
            {
                // The last number is 1 for a player who came and 0 for one who went.
                Add(u"OnChatChannelPlayerListChanged " + Str(name) + u" " + Num(added));
            }
            void OnChatMessage(const char16_t* sender, const char16_t* text, int kind) override
            {
                Add(u"OnChatMessage " + Str(sender) + u" " + Str(text) + u" " + Num(kind));
            }
            void OnCustomGameCancelled() override { Add(u"OnCustomGameCancelled"); }
            void OnCustomGameListChanged() override { Add(u"OnCustomGameListChanged"); }
            void OnCustomGameInfoChanged(int index) override { Add(u"OnCustomGameInfoChanged " + Num(index)); }
            void OnCreateCustomGameResponse(int result, bool flag) override
            {
                Add(u"OnCreateCustomGameResponse " + Num(result) + u" " + Num(flag));
            }
            void OnJoinCustomGameResponse(int result, bool flag) override
            {
                Add(u"OnJoinCustomGameResponse " + Num(result) + u" " + Num(flag));
            }
            void OnConnectToGameHost(const char16_t* text, bool via, int publicPort, uint32_t publicAddress,
                                     int privatePort, uint32_t) override
            {
                Add(u"OnConnectToGameHost " + Str(text) + u" " + Num(via) + u" " + Num(publicPort) + u" " +
                    Str(IpAddressToString(publicAddress).Get()) + u" " + Num(privatePort));
            }
            int GetGameHostTestPort() override
            {
                // Recorded because the host test checks both when the client asks for the port and
                // how often.
                Add(u"GetGameHostTestPort");
                return 0;
            }
            void OnPlayerInfo(const OrvixPlayerInfo& info) override
            {
                Add(u"OnPlayerInfo " + Str(info.name.Get()) + u" " + Str(info.channelName.Get()) + u" " +
                    Str(info.gameName.Get()));
            }
            void OnPlayerStatus(const OrvixPlayerInfo& previous, const OrvixPlayerInfo& current, bool flag) override
            {
                // The previous state comes first, with name and channel joined by a slash.
                // "OnPlayerStatus / Buddy/ 0" therefore has an empty previous entry: the player
                // was not known before.
                Add(u"OnPlayerStatus " + Str(previous.name.Get()) + u"/" + Str(previous.channelName.Get()) + u" " +
                    Str(current.name.Get()) + u"/" + Str(current.channelName.Get()) + u" " + Num(flag));
            }
            void OnHostGameRequest(bool* accept, int requestId, const char16_t* text, bool flag, int value1,
                                   int value2, int value3) override
            {
                Add(u"OnHostGameRequest " + Num(requestId) + u" " + Str(text) + u" " + Num(flag) + u" " +
                    Num(value1) + u" " + Num(value2) + u" " + Num(value3));
                *accept = acceptJoins;
            }
            void OnHostGameResult(int value1, const char16_t* text, int value2) override
            {
                Add(u"OnHostGameResult " + Num(value1) + u" " + Str(text) + u" " + Num(value2));
            }
            void OnProxyData(const void* data, int size) override
            {
                // Copied with the given size, so the bytes outlive the call and a zero byte among
                // them would not cut them short.
                proxyData.emplace_back(static_cast<const char*>(data), size_t(size));
                Add(u"OnProxyData " + Num(size));
            }
            void OnProxyDisconnected() override { Add(u"OnProxyDisconnected"); }
            void OnProxyPlayerDisconnected(int playerId) override { Add(u"OnProxyPlayerDisconnected " + Num(playerId)); }

            bool Has(const std::u16string& call) const
            {
                // Searches the whole history for the exact text, including lines that Take has
                // already returned. A condition on a line that came earlier is therefore true at
                // once.
                return std::find(calls.begin(), calls.end(), call) != calls.end();
            }
            // Also counts over the whole history, so an expected number has to include what
            // happened earlier in the test.
            int Count(const std::u16string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
            // The calls since the last take.
            std::vector<std::u16string> Take()
            {
                // taken_ marks where the last take ended, and the lines themselves stay in calls
                // for Has and Count. If four lines were taken and two came since, this returns
                // those two.
                std::vector<std::u16string> taken(calls.begin() + long(taken_), calls.end());
                taken_ = calls.size();
                return taken;
            }

            bool acceptJoins = true;
            std::vector<std::u16string> calls;
            std::vector<std::string> proxyData;

        private:
            void Add(const std::u16string& call) { calls.push_back(call); }
            size_t taken_ = 0;
        };

        // Collects what the client would show in the lobby: the seconds left when a join comes too
        // soon, and the chat lines, which include the flood warning.
        class RecordingLobbyScreens : public OrvixLobbyScreens
        {
        public:
            void ShowJoinTooSoonMessage(int seconds) override { tooSoon.push_back(seconds); }
            void AddChatLine(const char16_t* sender, const char16_t* text, int kind) override
            {
                // The bars keep empty parts visible: a warning without a sender reads "|Slow
                // down|7".
                lines.push_back(Str(sender) + u"|" + Str(text) + u"|" + Num(kind));
            }
            std::vector<int> tooSoon;
            std::vector<std::u16string> lines;
        };

        class RecordingHudChat : public HudChatLines
        {
        public:
            void AddMessage(const char16_t* text, ChatTextContext::Enum context) override
            {
                // The context is stored by its name, so an expected line reads "[Server] Slow
                // down|OrvixServerMessage".
                lines.push_back(Str(text) + u"|" + Str(ChatTextContextToString(context)));
            }
            std::vector<std::u16string> lines;
        };

        // A port mapper whose request the test holds open.
        class HeldPortMapper : public UPnP
        {
        public:
            using UPnP::SetBusy;
        };

        // The client holds a pointer to impl, so impl is declared first and destroyed last. The
        // fixture allocates each Player separately, which keeps that pointer valid while the list
        // grows.
        struct Player
        {
            Player() : client(&impl) {}
            RecordingOrvixImpl impl;
            OrvixClient client;
        };

        class OrvixClientTest : public testing::Test
        {
        protected:
            // The settings come up first because PointSettingsHere changes them, and the lines
            // they log are taken away so that tests start with an empty log.
            OrvixClientTest()
            {
                g_Settings.SetUp();
                reports.TakeAll(); // the settings file's lines
                // The characters are given out of order on purpose for the checks: the client's
                // list is expected as Alpha, Mid, Zed.
                server.AddAccount({u"AccountA", u"PasswordA", {u"Zed", u"Alpha", u"Mid"}, {u"Buddy", u"Amigo"}, {}});
                server.AddAccount({u"AccountB", u"PasswordB", {u"Other"}, {}, {}});
                OrvixPackets::ServerSettings settings;
                settings.value = 1.5f;
                // A client without server settings shows -1 in this place, so the 1 lets Connect
                // see that the server's answer has arrived.
                settings.values[0] = 1;
                server.SetServerSettings(settings);
                // The server has to be listening before the settings are pointed at it, or the
                // clients would have nowhere to connect.
                EXPECT_NE(0, server.Start());
                server.PointSettingsHere();
            }

            ~OrvixClientTest() override
            {
                // The clients go first, then the server drops its side, and a few steps let it
                // finish while the capture is still there. The settings are shut down last.
                // Members are destroyed only after this body has run.
                players.clear();
                server.DisconnectAllAcceptedSockets();
                net.PumpFor(3, [&] { server.Update(); });
                TakeLogLinesExpectingNoFault(reports);
                g_Settings.SetDefaults(Settings::Group::All);
                g_Settings.ShutDown();
            }

            OrvixClient& AddPlayer()
            {
                // The returned reference stays valid when more players are added, because the
                // vector moves the pointers and not the players. Clearing players ends it.
                players.push_back(std::make_unique<Player>());
                return players.back()->client;
            }

            RecordingOrvixImpl& Impl(int i) { return players[size_t(i)]->impl; }
            OrvixClient& Client(int i) { return players[size_t(i)]->client; }

            void Poll()
            {
                // The server handles what has arrived, then the clients read and update. All of
                // them take a turn because what one client does, such as a chat message, is often
                // awaited at another.
                server.Update();
                for (auto& player : players)
                {
                    player->client.Receive();
                    player->client.Update();
                }
            }

            // Passes the result on, so false tells the caller that the pumping ended without the
            // condition being met.
            bool PumpUntil(const std::function<bool()>& done) { return net.PumpUntil(done, [&] { Poll(); }); }

            // Connects and waits for the server's settings (its answer to Version).
            void Connect(int i)
            {
                Client(i).ConnectToLobbyServer();
                // An ASSERT in a helper ends the helper and not the test, so after a failure here
                // the caller still goes on to its next check.
                ASSERT_TRUE(PumpUntil([&] { return Client(i).GetServerSettings().values[0] == 1; }));
            }

            void LogIn(int i, const char16_t* account, const char16_t* password, const char16_t* character)
            {
                // The steps build on each other: the login is sent over a connection that has its
                // settings, and the character is selected from a logged-in account. Each wait ends
                // before the next request goes out.
                Connect(i);
                Client(i).Login(account, password);
                ASSERT_TRUE(PumpUntil([&] { return Client(i).GetLoginStatus() == OrvixClientLoginStatus::LoggedIn; }));
                Client(i).SelectCharacter(character);
                ASSERT_TRUE(PumpUntil([&] { return Client(i).GetSelectedCharacterName() == std::u16string(character); }));
            }

            void JoinChannel(int i, const char16_t* channel)
            {
                Client(i).JoinChatChannel(channel);
                // Waits until the client itself holds the channel name, so a caller can send chat
                // straight afterwards.
                ASSERT_TRUE(PumpUntil([&] { return Client(i).GetChatChannel() == std::u16string(channel); }));
            }

            int ReceivedCount(int id) const
            {
                // Counts without regard to the session that sent the packet. Tests therefore use
                // one sender or compare with a count taken just before.
                int count = 0;
                for (const auto& packet : server.GetReceived())
                {
                    count += packet.id == id ? 1 : 0;
                }
                return count;
            }

            // The order of these members is a rule. The capture comes first so that it outlasts
            // the others, the folder exists before the variable that names it, and the sockets
            // exist before the server and the players that use them.
            ReportCapture reports;
            TempFolder userFolder;
            ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};
            LoopbackSockets net;
            TestLobbyServer server;
            std::vector<std::unique_ptr<Player>> players;
        };

        OrvixCustomGameInfo Game(const char16_t* name, const char16_t* password, bool viaServer)
        {
            // The port and the scenario are the same for all games built here; the name, the
            // password and the way of hosting vary. With viaServer the game's traffic runs through
            // the lobby server and not directly to the host.
            OrvixCustomGameInfo info;
            info.hostOnProxyServer = viaServer;
            info.hostPort = 6112;
            info.gameName = name;
            info.password = password;
            info.scenarioOrSaveName = u"Ring";
            return info;
        }
    }

    // The stages run in one test because each needs the state the last one left: settings, login,
    // character, channel, game, join and departure. The second player connects later, so the first
    // one has session 0.
    TEST_F(OrvixClientTest, AScriptedConversationFromVersionToAJoinedCustomGame)
    {
        AddPlayer();
        AddPlayer();
        Connect(0);
        // Version is all the client has sent by the time the settings arrive.
        EXPECT_EQ(std::vector<int>{int(OrvixClientPacketID::Version)}, server.GetReceivedIds(0));
        EXPECT_EQ(1.5f, Client(0).GetServerSettings().value);

        // A failed login, then a successful one with its two batches.
        Client(0).Login(u"AccountA", u"wrong");
        // The status changes with the call itself, before the server has answered. The refusal
        // below puts it back and leaves no account name behind.
        EXPECT_EQ(OrvixClientLoginStatus::LoggingIn, Client(0).GetLoginStatus());
        ASSERT_TRUE(PumpUntil([&] { return Impl(0).Has(u"OnLoginResponse 1"); }));
        EXPECT_EQ(OrvixClientLoginStatus::NotLoggedIn, Client(0).GetLoginStatus());
        EXPECT_EQ(std::u16string(), Client(0).GetAccountName());
        // Drops the lines of the failed attempt, so the next take shows the successful login alone
        // and its order can be compared in full.
        Impl(0).Take();
        Client(0).Login(u"AccountA", u"PasswordA");
        ASSERT_TRUE(PumpUntil([&] { return Impl(0).Has(u"OnFriendListChanged"); }));
        EXPECT_EQ((std::vector<std::u16string>{u"OnLoginSent AccountA", u"OnLoginResponse 0", u"OnCharacterListChanged",
                                               u"OnFriendListChanged"}),
                  Impl(0).Take());
        ASSERT_EQ(3, Client(0).GetCharacters().Size());
        EXPECT_EQ(std::u16string(u"Alpha"), Client(0).GetCharacters()[0].Get());
        EXPECT_EQ(std::u16string(u"Mid"), Client(0).GetCharacters()[1].Get());
        EXPECT_EQ(std::u16string(u"Zed"), Client(0).GetCharacters()[2].Get());
        EXPECT_TRUE(Client(0).IsFriend(u"Amigo"));
        // Friend names are compared with their case.
        EXPECT_FALSE(Client(0).IsFriend(u"amigo"));
        // Being logged in is not enough for a game: no character is selected yet.
        EXPECT_FALSE(Client(0).CanJoinOrvixCustomGame());

        Client(0).SelectCharacter(u"Mid");
        Client(0).AddFriend(u"Newcomer");
        ASSERT_TRUE(PumpUntil([&] { return Client(0).IsFriend(u"Newcomer"); }));
        EXPECT_EQ((std::vector<std::u16string>{u"OnSelectedCharacterChanged", u"OnAddFriendResponse 0",
                                               u"OnFriendListChanged"}),
                  Impl(0).Take());
        // With a character selected and no game under way, hosting is allowed.
        EXPECT_TRUE(Client(0).CanSetupOrvixCustomGame());

        // A channel with players and chat.
        LogIn(1, u"AccountB", u"PasswordB", u"Other");
        JoinChannel(1, u"Lobby");
        Impl(1).Take();
        JoinChannel(0, u"Lobby");
        // The two clients learn of each other by separate messages, so the wait covers both: the
        // full list here and the newcomer there.
        ASSERT_TRUE(PumpUntil([&] { return Client(0).GetChannelPlayers().Size() == 2 && Impl(1).Has(u"OnChatChannelPlayerListChanged Mid 1"); }));
        // The client's own name is in the list but gets no notice; the single player line is about
        // Other, who was there first.
        EXPECT_EQ((std::vector<std::u16string>{u"OnChatChannelJoined Lobby", u"OnChatChannelPlayerListChanged Other 1"}),
                  Impl(0).Take());
        EXPECT_EQ(std::u16string(u"Mid"), Client(0).GetChannelPlayers()[0].Get());
        Client(0).SendChatMessage(u"Hello all", u"", 1);
        ASSERT_TRUE(PumpUntil([&] { return Impl(1).Has(u"OnChatMessage Mid Hello all 1"); }));
        // The sender hears its own message through the server too, so a client does not have to
        // show it on sending.
        EXPECT_TRUE(PumpUntil([&] { return Impl(0).Has(u"OnChatMessage Mid Hello all 1"); }));

        // A custom game created, listed, its status changed, and joined.
        Client(0).CreateCustomGame(Game(u"Nebula Cup", u"GamePw", false));
        // Set by the call itself; the server's answer is awaited only after this.
        EXPECT_EQ(OrvixGameStatus::PlayingCustomGameAsHost, Client(0).GetGameStatus());
        ASSERT_TRUE(PumpUntil([&] { return Impl(0).Has(u"OnCreateCustomGameResponse 0 0"); }));
        Client(1).RequestCustomGameList(u"");
        // One request brings two notices. Stopping at the first could read the list before the
        // game is in it.
        ASSERT_TRUE(PumpUntil([&] { return Impl(1).Count(u"OnCustomGameListChanged") == 2; }));
        ASSERT_EQ(1, Client(1).GetCustomGames().Size());
        EXPECT_EQ(std::u16string(u"Nebula Cup"), Client(1).GetCustomGames()[0].gameName.Get());
        OrvixCustomGameStatus status;
        status.isSetup = true;
        status.humanCount = 1;
        status.availableCount = 3;
        Client(0).ChangeCustomGameStatus(status);
        // The number is the position in the receiver's own game list, where the game is the single
        // entry.
        ASSERT_TRUE(PumpUntil([&] { return Impl(1).Has(u"OnCustomGameInfoChanged 0"); }));
        EXPECT_EQ(3, Client(1).GetCustomGames()[0].status.availableCount);

        Client(1).JoinCustomGame(u"Nebula Cup", u"GamePw");
        // As with hosting, the status changes on sending and does not wait for the answer.
        EXPECT_EQ(OrvixGameStatus::PlayingCustomGameAsClient, Client(1).GetGameStatus());
        ASSERT_TRUE(PumpUntil([&] { return Impl(1).Has(u"OnConnectToGameHost Nebula Cup 0 6112 127.0.0.1 6112"); }));
        EXPECT_TRUE(Impl(1).Has(u"OnJoinCustomGameResponse 0 0"));

        // Player information and a ping answered with its value.
        Client(1).RequestPlayerInfo(u"Mid");
        ASSERT_TRUE(PumpUntil([&] { return Impl(1).Has(u"OnPlayerInfo Mid Lobby Nebula Cup"); }));
        // 42.5 can be held exactly as a float, so the echoed value may be compared for equality.
        server.Ping(0, 42.5f);
        ASSERT_TRUE(PumpUntil([&] { return !server.GetPingAnswers().empty(); }));
        EXPECT_EQ(42.5f, server.GetPingAnswers()[0]);
        EXPECT_EQ(std::u16string(u"Account:AccountA  SelectedPlayer:Mid  ChatChannel:Lobby  GameStatus:PlayingCustomGameAsHost"),
                  Client(0).GetDebugText().Get());

        // The host leaves: the joined player's game is cancelled.
        Client(0).QuitCustomGameWithoutStats();
        // The host's own status ends at once, whereas the joined player learns of it through the
        // server and has to be waited for.
        EXPECT_EQ(OrvixGameStatus::None, Client(0).GetGameStatus());
        ASSERT_TRUE(PumpUntil([&] { return Impl(1).Has(u"OnCustomGameCancelled"); }));
        EXPECT_EQ(OrvixGameStatus::None, Client(1).GetGameStatus());
        const auto* quit = server.FindLastReceived(int(OrvixClientPacketID::QuitCustomGame));
        ASSERT_NE(nullptr, quit);
        // Quitting without statistics still sends a body of full length: the first 8 bytes are the
        // header, and the 732 after it are all zero.
        EXPECT_EQ(std::vector<uint8_t>(732, 0), std::vector<uint8_t>(quit->bytes.begin() + 8, quit->bytes.end()));
        TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(OrvixClientTest, LosingTheConnectionClearsTheLoginStateInOrder)
    {
        AddPlayer();
        AddPlayer();
        // Player 1 logs in first and takes session 0, so player 0 gets session 1. The disconnect
        // below depends on this order.
        LogIn(1, u"AccountB", u"PasswordB", u"Other");
        JoinChannel(1, u"Lobby");
        LogIn(0, u"AccountA", u"PasswordA", u"Mid");
        JoinChannel(0, u"Lobby");
        ASSERT_TRUE(PumpUntil([&] { return Client(0).GetChannelPlayers().Size() == 2; }));
        Impl(0).Take();

        server.DisconnectSession(1);
        ASSERT_TRUE(PumpUntil([&] { return Client(0).GetConnectStatus() == ClientConnectStatus::Disconnected; }));
        // The order is what this test protects: first the login state is cleared, then the
        // channel, and OnDisconnected comes last, so whoever handles it finds the client already
        // empty. The null name with 0 stands for the whole player list.
        EXPECT_EQ((std::vector<std::u16string>{u"OnSelectedCharacterChanged", u"OnCharacterListChanged",
                                               u"OnFriendListChanged", u"OnChatChannelLeft Lobby",
                                               u"OnChatChannelPlayerListChanged (null) 0", u"OnDisconnected 0 "}),
                  Impl(0).Take());
        EXPECT_EQ(OrvixClientLoginStatus::NotLoggedIn, Client(0).GetLoginStatus());
        EXPECT_EQ(0, Client(0).GetCharacters().Size());
        // Back to the value from before any settings came, which is also what lets a later Connect
        // wait for new ones.
        EXPECT_EQ(-1, Client(0).GetServerSettings().values[0]);
        EXPECT_EQ(std::u16string(u"Disconnected"), Client(0).GetDebugText().Get());
        // The one who stays sees the player go.
        EXPECT_TRUE(PumpUntil([&] { return Impl(1).Has(u"OnChatChannelPlayerListChanged Mid 0"); }));
        TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(OrvixClientTest, InvalidVersionTellsTheImplementationThenDisconnects)
    {
        AddPlayer();
        Connect(0);
        server.SendToSession(0, OrvixPackets::MakeEmptyPacket(int(OrvixServerPacketID::InvalidVersion)));
        ASSERT_TRUE(PumpUntil([&] { return Impl(0).Has(u"OnDisconnected 0 "); }));
        const auto calls = Impl(0).Take();
        ASSERT_GE(calls.size(), 2u);
        // OnDisconnected is the last line, so the version notice has to be the one right before
        // it. The size check above keeps this index in range.
        EXPECT_EQ(u"OnInvalidVersion", calls[calls.size() - 2]);
        EXPECT_EQ(ClientConnectStatus::Disconnected, Client(0).GetConnectStatus());
        TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(OrvixClientTest, BadPacketsAreDroppedAndListsKeepTheirBounds)
    {
        AddPlayer();
        LogIn(0, u"AccountA", u"PasswordA", u"Mid");
        // Empties the log so that the lines checked further down come from the bad packets alone.
        TakeLogLinesExpectingNoFault(reports);
        Impl(0).Take();

        // Too short for its layout, a size field that lies, an unknown id.
        server.SendToSession(0, Packet(int(OrvixServerPacketID::CharacterList), 10));
        Packet lying(int(OrvixServerPacketID::LoginResponse), 4);
        // The size field lies at offset 4 and now claims 99, although the packet was made with a
        // body of 4 bytes.
        lying.WriteInt32(4, 99);
        server.SendToSession(0, lying);
        server.SendToSession(0, Packet(77, 0));
        // A status for a game that is not listed changes nothing.
        OrvixPackets::CustomGameInfoChangeBody unlisted;
        unlisted.gameName = u"Nowhere";
        server.SendToSession(0, OrvixPackets::MakeServerPacket(OrvixServerPacketID::CustomGameInfo, unlisted));
        // Eight more characters: the tenth fits, the eleventh does not.
        for (int i = 0; i < 8; ++i)
        {
            OrvixPackets::NameListBody entry;
            const std::u16string name = u"Extra" + Num(i);
            entry.name = name.c_str();
            // Only the eighth entry closes the batch, so eight packets cause a single notice. That
            // entry is also the one with no room left, and it must still end the batch.
            entry.op = i == 7 ? OrvixListOp::AddAndEnd : OrvixListOp::Add;
            server.SendToSession(0, OrvixPackets::MakeServerPacket(OrvixServerPacketID::CharacterList, entry));
        }
        ASSERT_TRUE(PumpUntil([&] { return Impl(0).Has(u"OnCharacterListChanged"); }));
        EXPECT_EQ(std::vector<std::u16string>{u"OnCharacterListChanged"}, Impl(0).Take());
        // Three characters from the login and Extra0 to Extra6 make ten. Extra7 would be the
        // eleventh and is dropped with a log line.
        EXPECT_EQ(OrvixClient::MAX_CHARACTERS, Client(0).GetCharacters().Size());
        // The list stays sorted as entries are added: the Extra names go between Alpha and Mid, so
        // Zed moves to the last place, index 9.
        EXPECT_EQ(std::u16string(u"Zed"), Client(0).GetCharacters()[9].Get());
        const auto lines = TakeLogLinesExpectingNoFault(reports);
        EXPECT_TRUE(ContainsLine(lines, u"OrvixClient dropped a short packet: 5"));
        EXPECT_TRUE(ContainsLine(lines, u"OrvixClient dropped a packet whose size is not its length"));
        EXPECT_TRUE(ContainsLine(lines, u"OrvixClient received unknown packet: 77"));
        EXPECT_TRUE(ContainsLine(lines, u"OrvixClient ignored an entry of its full character list (10): Extra7"));
        // None of the dropped packets costs the client its login or its connection.
        EXPECT_EQ(OrvixClientLoginStatus::LoggedIn, Client(0).GetLoginStatus());

        // A player status adds a player once, then updates it.
        OrvixPackets::PlayerStatusBody status;
        status.info.name = u"Buddy";
        status.info.isLoggedIn = true;
        server.SendToSession(0, OrvixPackets::MakeServerPacket(OrvixServerPacketID::PlayerStatus, status));
        status.info.channelName = u"Lobby";
        status.flag = true;
        server.SendToSession(0, OrvixPackets::MakeServerPacket(OrvixServerPacketID::PlayerStatus, status));
        ASSERT_TRUE(PumpUntil([&] { return Impl(0).Has(u"OnPlayerStatus Buddy/ Buddy/Lobby 1"); }));
        EXPECT_EQ((std::vector<std::u16string>{u"OnPlayerStatus / Buddy/ 0", u"OnPlayerStatus Buddy/ Buddy/Lobby 1"}),
                  Impl(0).Take());
        // Both packets name Buddy, so the second one updates the existing entry and adds no other.
        EXPECT_EQ(1, Client(0).GetPlayers().Size());
        ASSERT_NE(nullptr, Client(0).FindPlayerInfo(u"Buddy"));
        EXPECT_EQ(std::u16string(u"Lobby"), Client(0).FindPlayerInfo(u"Buddy")->channelName.Get());
        TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(OrvixClientTest, ChatFloodingIsWarnedThenDisconnected)
    {
        FakeClock clock;
        TestStringTable strings({{"IDSOrvixFloodWarning", "Slow down"},
                                 {"IDSChatFormatOrvixReceivedServerMessage", "[Server] %s"}});
        RecordingLobbyScreens screens;
        RecordingHudChat hud;
        // warnedFrom is the first attempt to be refused and disconnectedAt the one that closes the
        // connection. In the lobby 15 attempts pass, 16 and 17 are warned and 18 disconnects; in
        // game 20 pass, 21 and 22 are warned and 23 disconnects.
        const struct
        {
            bool isInGame;
            int warnedFrom;
            int disconnectedAt;
        } CASES[] = {{false, 16, 18}, {true, 21, 23}};
        for (const auto& c : CASES)
        {
            SCOPED_TRACE(c.isInGame ? "in game" : "in the lobby");
            // A new client for each case, so attempts from the lobby case do not count in the game
            // case.
            players.clear();
            screens.lines.clear();
            hud.lines.clear();
            OrvixClient& client = AddPlayer();
            client.SetLobbyScreens(&screens);
            client.SetHudChat(&hud);
            Connect(0);
            for (int i = 1; i <= c.disconnectedAt; ++i)
            {
                // One attempt per second spans 23 seconds at most, so all of them still count when
                // the limit is reached.
                clock.SetRealTime(uint32_t(1000 * i));
                EXPECT_EQ(i < c.warnedFrom, client.CheckChatFlood(c.isInGame)) << i;
                EXPECT_EQ(i < c.disconnectedAt, client.IsConnected()) << i;
            }
            // The attempt that disconnects brings no warning of its own: 18 - 16 and 23 - 21 both
            // give 2.
            const int warnings = c.disconnectedAt - c.warnedFrom;
            // The notice sound was asked for in game; no sound data is loaded
            // here, so the sound system says so (once per name).
            int soundRequests = 0;
            // Goes through the raw reports because the missing sound may itself be reported as an
            // error. Any other error still fails the case.
            for (const CapturedReport& report : reports.TakeAll())
            {
                const bool isSound = report.text == u"Sound not found: UI_COMMON_DEFAULTNOTICE";
                soundRequests += isSound ? 1 : 0;
                EXPECT_TRUE(isSound || !report.isError) << Narrow(report.text);
            }
            EXPECT_EQ(c.isInGame, soundRequests > 0);
            if (c.isInGame)
            {
                // In game the warning goes through the server message format and gains its prefix.
                // In the lobby it arrives as bare text without a sender.
                EXPECT_EQ(std::vector<std::u16string>(size_t(warnings), u"[Server] Slow down|OrvixServerMessage"),
                          hud.lines);
                EXPECT_TRUE(screens.lines.empty());
            }
            else
            {
                EXPECT_EQ(std::vector<std::u16string>(size_t(warnings), u"|Slow down|7"), screens.lines);
                EXPECT_TRUE(hud.lines.empty());
            }
            // More than a minute after the last attempt, every one has left the window.
            clock.SetRealTime(uint32_t(1000 * (c.disconnectedAt + 61)));
            // In the lobby case the last attempt was at 18 seconds and this one is at 79. It
            // passes although the client is disconnected: the check looks at recent attempts, not
            // at the connection.
            EXPECT_TRUE(client.CheckChatFlood(c.isInGame));
            // Gives the server time to drop the session, so the next case starts with none open.
            PumpUntil([&] { return server.GetSessionCount() == 0; });
            // Both listeners are locals of this test, while the clients belong to the fixture and
            // outlive them, so the pointers are cleared here.
            client.SetLobbyScreens(NULL);
            client.SetHudChat(NULL);
        }
        TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(OrvixClientTest, LobbyChatMessagesBeyondTheLimitNeverReachTheServer)
    {
        FakeClock clock;
        TestStringTable strings({{"IDSOrvixFloodWarning", "Slow down"}, {"IDSNothing", ""}});
        AddPlayer();
        LogIn(0, u"AccountA", u"PasswordA", u"Mid");
        JoinChannel(0, u"Lobby");
        for (int i = 0; i < 17; ++i)
        {
            // All 17 are sent at the same clock time. The first 15 go out, and 16 and 17 are held
            // back with a warning, which is why the client is still connected afterwards.
            Client(0).SendChatMessage(u"spam", u"", 0);
        }
        EXPECT_TRUE(Client(0).IsConnected());
        ASSERT_TRUE(PumpUntil([&] { return Impl(0).Count(u"OnChatMessage Mid spam 0") == 15; }));
        // More steps after the fifteenth message would let a sixteenth show up, if one had been
        // sent.
        net.PumpFor(5, [&] { Poll(); });
        EXPECT_EQ(15, ReceivedCount(int(OrvixClientPacketID::ChatMessage)));
        // The eighteenth attempt is the one that disconnects, as in the lobby row of the flood
        // test.
        Client(0).SendChatMessage(u"spam", u"", 0);
        EXPECT_EQ(ClientConnectStatus::Disconnected, Client(0).GetConnectStatus());
        TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(OrvixClientTest, AJoinSoonAfterLeavingAGameIsRefusedWithTheSecondsLeft)
    {
        FakeClock clock;
        RecordingLobbyScreens screens;
        AddPlayer();
        Client(0).SetLobbyScreens(&screens);
        LogIn(0, u"AccountA", u"PasswordA", u"Mid");
        // No game was left yet: a join at once goes out.
        Client(0).JoinCustomGame(u"Nowhere", u"");
        // No game has this name, so the server answers 1 and the client falls back to having no
        // game.
        ASSERT_TRUE(PumpUntil([&] { return Impl(0).Has(u"OnJoinCustomGameResponse 1 0"); }));
        EXPECT_EQ(OrvixGameStatus::None, Client(0).GetGameStatus());

        clock.SetRealTime(100000);
        // The quit starts the waiting time even though no game is being played, which spares the
        // test from hosting one first.
        Client(0).QuitCustomGameWithoutStats();
        // The wait lasts 10000 ms from the quit at 100000, and the seconds shown are the whole
        // seconds left plus one. At 103500, 6500 ms are left, so 6 + 1 = 7; at 110000 nothing is
        // left and it still shows 1. The join goes out from 110001.
        const struct
        {
            uint32_t time;
            int seconds; // 0: the join goes out
        } CASES[] = {{100000, 11}, {103500, 7}, {109999, 1}, {110000, 1}, {110001, 0}};
        for (const auto& c : CASES)
        {
            clock.SetRealTime(c.time);
            // Earlier joins are in the server's record as well, so the check is about the
            // difference.
            const int sentBefore = ReceivedCount(int(OrvixClientPacketID::JoinCustomGame));
            screens.tooSoon.clear();
            Client(0).JoinCustomGame(u"Nowhere", u"");
            if (c.seconds > 0)
            {
                EXPECT_EQ(std::vector<int>{c.seconds}, screens.tooSoon) << c.time;
                EXPECT_EQ(OrvixGameStatus::None, Client(0).GetGameStatus()) << c.time;
                // Gives a join that was sent by mistake time to reach the server before the count
                // is compared.
                net.PumpFor(5, [&] { Poll(); });
                EXPECT_EQ(sentBefore, ReceivedCount(int(OrvixClientPacketID::JoinCustomGame))) << c.time;
            }
            else
            {
                EXPECT_TRUE(screens.tooSoon.empty());
                EXPECT_TRUE(PumpUntil([&] { return ReceivedCount(int(OrvixClientPacketID::JoinCustomGame)) == sentBefore + 1; }));
            }
        }
        Client(0).SetLobbyScreens(NULL);
        TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(OrvixClientTest, TheGameHostTestWaitsForThePortMapperAndClosesTheServersConnection)
    {
        HeldPortMapper portMapper;
        // Held busy before the test is requested, so the first part can show that the request
        // waits.
        portMapper.SetBusy(true);
        AddPlayer();
        Client(0).SetPortMapper(&portMapper);
        LogIn(0, u"AccountA", u"PasswordA", u"Mid");
        Client(0).RequestGameHostTest();
        ASSERT_TRUE(PumpUntil([&] { return Client(0).IsGameHostTestRequested(); }));
        // Several steps with the mapper still busy: the request is noted, but neither the test nor
        // the question for its port may begin.
        net.PumpFor(10, [&] { Poll(); });
        EXPECT_FALSE(Client(0).IsGameHostTestRunning());
        EXPECT_FALSE(Impl(0).Has(u"GetGameHostTestPort"));

        portMapper.SetBusy(false);
        ASSERT_TRUE(PumpUntil([&] { return Client(0).IsGameHostTestRunning(); }));
        // While the host test runs the client may not set up a game of its own, but joining
        // someone else's stays allowed.
        EXPECT_FALSE(Client(0).CanSetupOrvixCustomGame());
        EXPECT_TRUE(Client(0).CanJoinOrvixCustomGame());
        ASSERT_TRUE(PumpUntil([&] { return !Client(0).IsGameHostTestRunning(); }));
        // The server made one connection, the client was the side that closed it, no message
        // passed over it and no attempt failed.
        EXPECT_EQ(1, server.GetHostTestConnections());
        EXPECT_EQ(1, server.GetHostTestClosedByClient());
        EXPECT_EQ(0, server.GetHostTestMessages());
        EXPECT_EQ(0, server.GetHostTestFailures());
        // Asked once for the whole run, when the test really starts and not when it is requested.
        EXPECT_EQ(1, Impl(0).Count(u"GetGameHostTestPort"));
        EXPECT_TRUE(Client(0).CanSetupOrvixCustomGame());
        // The mapper is a local of this test and the client outlives it, so the pointer is cleared
        // first.
        Client(0).SetPortMapper(NULL);
        TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(OrvixClientTest, GameTrafficIsRelayedBetweenAHostAndItsAdmittedPlayers)
    {
        AddPlayer();
        AddPlayer();
        AddPlayer();
        LogIn(0, u"AccountA", u"PasswordA", u"Mid");
        LogIn(1, u"AccountB", u"PasswordB", u"Other");
        // Added while the server is running; it is enough that the account exists before its
        // login.
        server.AddAccount({u"AccountC", u"PasswordC", {u"Third"}, {}, {}});
        LogIn(2, u"AccountC", u"PasswordC", u"Third");
        Client(0).CreateCustomGame(Game(u"Relayed", u"", true));
        // The second number is the flag for hosting through the server. The direct game in the
        // first test gets 0 there.
        ASSERT_TRUE(PumpUntil([&] { return Impl(0).Has(u"OnCreateCustomGameResponse 0 1"); }));

        Client(1).SendProxyJoinGame(u"Relayed", u"Other", true, 1, 2, 3);
        // The player is admitted under ID 2, the same number the host saw in its request. The
        // disconnect at the end of the test uses it.
        ASSERT_TRUE(PumpUntil([&] { return Impl(1).Has(u"OnHostGameResult 2 Relayed 0"); }));
        EXPECT_TRUE(Impl(0).Has(u"OnHostGameRequest 2 Other 1 1 2 3"));
        // Changed between the two joins, so the host admits Other and refuses Third, whose result
        // carries 0 in place of a player ID.
        Impl(0).acceptJoins = false;
        Client(2).SendProxyJoinGame(u"Relayed", u"Third", false, 0, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return Impl(2).Has(u"OnHostGameResult 0 Relayed 3"); }));

        const char fromHost[] = "host-commands";
        // 13 is the length of the text without its closing zero, so the received string compares
        // equal to the literal.
        Client(0).SendProxyData(fromHost, 13);
        ASSERT_TRUE(PumpUntil([&] { return Impl(1).Has(u"OnProxyData 13"); }));
        EXPECT_EQ(std::vector<std::string>{"host-commands"}, Impl(1).proxyData);
        const char fromPlayer[] = "player";
        Client(1).SendProxyData(fromPlayer, 6);
        ASSERT_TRUE(PumpUntil([&] { return Impl(0).Has(u"OnProxyData 6"); }));
        EXPECT_EQ(std::vector<std::string>{"player"}, Impl(0).proxyData);
        // Extra steps, so relayed data that went to the refused player by mistake would have
        // arrived before the check.
        net.PumpFor(5, [&] { Poll(); });
        EXPECT_TRUE(Impl(2).proxyData.empty());

        // Names the player by the ID from the join result; that player then hears that the relay
        // is over.
        Client(0).SendProxyDisconnectPlayer(2);
        ASSERT_TRUE(PumpUntil([&] { return Impl(1).Has(u"OnProxyDisconnected"); }));
        TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(OrvixClientTest, AGameClientCarriedByTheLobbyJoinsThroughTheRelay)
    {
        // Keeps the disconnects and ignores the other callbacks, since the answers of a carried
        // game are read from the lobby client's recorder.
        class RecordingGameClientImpl : public GameClientImpl
        {
        public:
            void OnConnected() override {}
            void OnDisconnected(SocketError error) override { disconnects.push_back(error); }
            void OnQueryGameInfoReceived() override {}
            void OnJoinGameResult(JoinGameResult) override {}
            void OnReceiveCommandData(const void*, int) override {}
            std::vector<SocketError> disconnects;
        } gameImpl;
        AddPlayer();
        AddPlayer();
        LogIn(0, u"AccountA", u"PasswordA", u"Mid");
        LogIn(1, u"AccountB", u"PasswordB", u"Other");
        Client(0).CreateCustomGame(Game(u"Relayed", u"", true));
        ASSERT_TRUE(PumpUntil([&] { return Impl(0).Has(u"OnCreateCustomGameResponse 0 1"); }));
        TakeLogLinesExpectingNoFault(reports);

        GameClient game(&gameImpl);
        // With a connected lobby client set, the game client counts as connected at once, without
        // a Connect of its own.
        game.SetOrvixClient(&Client(1));
        EXPECT_EQ(ClientConnectStatus::Connected, game.GetConnectStatus());
        EXPECT_EQ(&Client(1), game.GetOrvixClientIfConnected());
        game.JoinGame(u"Relayed", u"", u"Other", 6112, true, 4, 5, 6);
        // Joined right after the call, before the host has answered. That answer reaches the lobby
        // client's implementation, as the wait below shows.
        EXPECT_EQ(GameClientJoinGameStatus::Joined, game.GetJoinGameStatus());
        ASSERT_TRUE(PumpUntil([&] { return Impl(1).Has(u"OnHostGameResult 2 Relayed 0"); }));
        EXPECT_TRUE(Impl(0).Has(u"OnHostGameRequest 2 Other 1 4 5 6"));
        const std::u16string serverEnd = u"127.0.0.1:" + Num(server.GetListenPort());
        // The player ID is still 0 here, although the relay has assigned 2: that number was given
        // to the lobby client's implementation.
        EXPECT_EQ(u"PlayerId:0  ConnectedTo:" + serverEnd, std::u16string(game.GetDebugText().Get()));

        // Carried games send command data through the lobby client, never here.
        game.SendCommandData("x", 1);
        game.Connect(1, LoopbackSockets::ADDRESS);
        // Both calls belong to a direct connection. Each fails the same check and is reported, so
        // the line is expected twice.
        reports.Expect({u"orvixClientForGameServerHostedOnOrvix == NULL", u"orvixClientForGameServerHostedOnOrvix == NULL"});

        // Reports an ordinary end, forgets the join and lets go of the lobby client, so the game
        // client counts as disconnected again.
        game.Disconnect();
        EXPECT_EQ(std::vector<SocketError>{SocketError::None}, gameImpl.disconnects);
        EXPECT_EQ(GameClientJoinGameStatus::NotJoined, game.GetJoinGameStatus());
        EXPECT_EQ(ClientConnectStatus::Disconnected, game.GetConnectStatus());
        EXPECT_EQ(nullptr, game.GetOrvixClientIfConnected());
        TakeLogLinesExpectingNoFault(reports);
    }

    TEST_F(OrvixClientTest, NoPasswordAppearsInALogLineACallOrAStoredList)
    {
        // Three different strings for the account, the game and the new password, so a failure
        // shows which of them got out.
        const std::u16string secrets[] = {u"AcctSecret1", u"GameSecret2", u"NewSecret3"};
        server.AddAccount({u"Careful", secrets[0], {u"Hidden"}, {}, {}});
        AddPlayer();
        AddPlayer();
        std::vector<std::u16string> everything = TakeLogLinesExpectingNoFault(reports);
        Client(0).ChangePassword(secrets[2].c_str()); // not even connected
        // Taken raw, because a failed check is expected here. The report holds the text of the
        // condition and not the password passed in, and it joins the lines searched at the end.
        const std::vector<CapturedReport> refused = reports.TakeAll();
        ASSERT_EQ(1u, refused.size());
        EXPECT_EQ(u"GetConnectStatus() == ClientConnectStatus::Connected", refused[0].text);
        everything.push_back(refused[0].text);
        LogIn(0, u"Careful", secrets[0].c_str(), u"Hidden");
        LogIn(1, u"AccountB", u"PasswordB", u"Other");
        Client(0).CreateCustomGame(Game(u"Guarded", secrets[1].c_str(), false));
        ASSERT_TRUE(PumpUntil([&] { return Impl(0).Has(u"OnCreateCustomGameResponse 0 0"); }));
        // A server that lists a password anyway: the client keeps none.
        OrvixPackets::CustomGameListBody leaked{Game(u"Leaky", secrets[1].c_str(), false), OrvixListOp::AddAndEnd};
        // Player 1 logged in second and so has session 1.
        server.SendToSession(1, OrvixPackets::MakeServerPacket(OrvixServerPacketID::CustomGameList, leaked));
        ASSERT_TRUE(PumpUntil([&] { return Impl(1).Has(u"OnCustomGameListChanged"); }));
        ASSERT_EQ(1, Client(1).GetCustomGames().Size());
        EXPECT_TRUE(Client(1).GetCustomGames()[0].password.IsEmpty());
        // The text of the password is gone, but the fact that there is one is kept, so a lobby can
        // still mark the game as protected.
        EXPECT_TRUE(Client(1).GetCustomGames()[0].hasPassword);
        Client(1).RequestCustomGameList(u"");
        // One notice from the leaked list and two from this request make 3. The size alone would
        // prove nothing, as it was 1 before too; the new list has replaced the old one.
        ASSERT_TRUE(PumpUntil([&] { return Client(1).GetCustomGames().Size() == 1 && Impl(1).Count(u"OnCustomGameListChanged") == 3; }));
        // The server's own list marks the protected game; the flag never goes back out.
        EXPECT_TRUE(Client(1).GetCustomGames()[0].hasPassword);
        EXPECT_TRUE(Client(1).GetCustomGames()[0].password.IsEmpty());
        Client(1).JoinCustomGame(u"Guarded", secrets[1].c_str());
        ASSERT_TRUE(PumpUntil([&] { return Impl(1).Has(u"OnJoinCustomGameResponse 0 0"); }));
        Client(0).ChangePassword(secrets[2].c_str());
        // The change is looked up in the server's account, which proves that the new password
        // arrived there.
        ASSERT_TRUE(PumpUntil([&] { return server.FindAccount(u"Careful")->password == secrets[2]; }));

        // The secrets did travel where the protocol puts them...
        ASSERT_NE(nullptr, server.FindLastReceived(int(OrvixClientPacketID::Login)));
        // ...and nowhere else.
        const std::vector<std::u16string> lines = TakeLogLinesExpectingNoFault(reports);
        everything.insert(everything.end(), lines.begin(), lines.end());
        for (int i = 0; i < 2; ++i)
        {
            // Takes the complete call history of both players, whatever was taken from it before.
            everything.insert(everything.end(), Impl(i).calls.begin(), Impl(i).calls.end());
            everything.push_back(Client(i).GetDebugText().Get());
            everything.push_back(Client(i).GetAccountName());
            for (const OrvixCustomGameInfo& game : Client(i).GetCustomGames())
            {
                everything.push_back(game.gameName.Get());
                everything.push_back(game.password.Get());
                EXPECT_TRUE(game.password.IsEmpty());
            }
        }
        for (const std::u16string& secret : secrets)
        {
            for (const std::u16string& line : everything)
            {
                // Looks for the secret anywhere within a line, so one that is part of a longer
                // message is found as well.
                EXPECT_EQ(std::u16string::npos, line.find(secret)) << Narrow(line);
            }
        }
    }
}

namespace Kvar::Test
{
    // The lobby side of a typed line: the ignore command toggles the name
    // with one local line each time and sends nothing; a message goes to the
    // server only while the client is connected, and shows nothing locally.
    TEST_F(OrvixClientTest, ATypedLobbyLineIgnoresLocallyAndSendsOnlyWhileConnected)
    {
        TestStringTable strings({{"IDSChatFormatIgnoreNameAdded", "Ignoring %s"},
                                 {"IDSChatFormatIgnoreNameRemoved", "Hearing %s"}});
        AddPlayer();
        LogIn(0, u"AccountA", u"PasswordA", u"Mid");
        JoinChannel(0, u"Lobby");
        IgnoreSystem ignored;
        // Runs one typed line and returns the text to show locally. handled starts as true, so
        // "(not handled)" means that the call cleared it and there is nothing to show.
        auto process = [&](ChatCommandType::Enum type, const char16_t* name, const char16_t* message) {
            ChatCommand line;
            line.type = type;
            line.name = name;
            line.message = message;
            bool handled = true;
            ChatFormatter::FormattedText formatted;
            ChatFormatter::ProcessOrvixChatCommand(handled, formatted, line, ignored, &Client(0));
            return handled ? std::u16string(formatted.text.Get()) : std::u16string(u"(not handled)");
        };
        const int chat = int(OrvixClientPacketID::ChatMessage);

        EXPECT_EQ(u"Ignoring Pest", process(ChatCommandType::Ignore, u"Pest", u""));
        EXPECT_TRUE(ignored.IsIgnored(u"Pest"));
        EXPECT_EQ(u"Hearing Pest", process(ChatCommandType::Ignore, u"Pest", u""));
        // The second use of the command took the name out again and left no entry behind.
        EXPECT_EQ(0, ignored.GetIgnoredNameCount());

        EXPECT_EQ(u"(not handled)", process(ChatCommandType::Message, u"", u"hello"));
        EXPECT_EQ(u"(not handled)", process(ChatCommandType::Whisper, u"Other", u""));
        ASSERT_TRUE(PumpUntil([&] { return Impl(0).Has(u"OnChatMessage Mid hello 0"); }));
        net.PumpFor(5, [&] { Poll(); });
        // Two lines were typed but one packet arrived: the whisper had no text and sent nothing.
        EXPECT_EQ(1, ReceivedCount(chat));

        // Ended from the client's side, so the lines below are typed without a connection.
        Client(0).Disconnect(SocketError::None, u"");
        EXPECT_EQ(u"(not handled)", process(ChatCommandType::Message, u"", u"lost"));
        EXPECT_EQ(u"(not handled)", process(ChatCommandType::Friends, u"", u"lost"));
        net.PumpFor(5, [&] { Poll(); });
        // Still the one packet from before: neither of the two lines typed after the disconnect
        // was sent or kept for later.
        EXPECT_EQ(1, ReceivedCount(chat));
        TakeLogLinesExpectingNoFault(reports);
    }
}
