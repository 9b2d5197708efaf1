/*
 * Runs a GameServer against clients over loopback sockets and checks who gets in, which data is
 * passed on, what is dropped and when a connection is closed. Poll updates the server and both
 * kinds of client in turn, and PumpUntil repeats it until a condition holds. The server reports to
 * RecordingServerImpl and a GameClient to a RecordingClientImpl, whose lists and counters the
 * tests then compare, while RawConnection gives a test control over the single packets. Tests that
 * depend on time set a FakeClock by hand, so a delay runs out only where the test moves the clock.
 */
#include "Engine/Network/Client.h"
#include "Engine/Network/EndPoint.h"
#include "Engine/Network/Socket.h"
#include "Game/Debug/NetworkFakeLag.h"
#include "Game/Network/GameClient.h"
#include "Game/Network/GameClientImpl.h"
#include "Game/Network/GameServer.h"
#include "Game/Network/GameServerImpl.h"
#include "Support/FakeClock.h"
#include "Support/LoopbackSockets.h"
#include "Support/ReportCapture.h"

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
        // Stands in for the network system (G8), which implements both ends.
        class RecordingServerImpl : public GameServerImpl
        {
        public:
            void OnShutdown() override { events.push_back("shutdown"); }
            void OnJoinRequest(Socket*, const char16_t* playerName, bool, bool* accept) override
            {
                *accept = acceptJoins;
                // Recorded whatever the answer is, so the list tells which joins got as far as
                // asking the host at all.
                requests.push_back(playerName);
            }
            void CanPlayerRejoin(Socket*, int playerId, const JoinSecret& secret, bool* accept) override
            {
                rejoinSecrets.push_back({playerId, secret});
                *accept = acceptRejoins;
            }
            void OnReceiveCommandData(int playerId, const void* data, int size) override
            {
                // The copy is built from pointer and size, not as a C string, so zero bytes inside
                // the data are kept and empty data gives an empty string.
                commands.push_back({playerId, std::string(static_cast<const char*>(data), size_t(size))});
            }
            void OnPlayerJoined(int playerId, const char16_t*, bool, int, int, int) override
            {
                joined.push_back(playerId);
            }
            void OnPlayerDisconnected(int playerId) override { left.push_back(playerId); }

            // Both answers start as yes; a test changes them only for the refusal it wants to see,
            // and before the request is sent.
            bool acceptJoins = true;
            bool acceptRejoins = true;
            std::vector<std::string> events;
            std::vector<std::u16string> requests;
            std::vector<std::pair<int, JoinSecret>> rejoinSecrets;
            std::vector<std::pair<int, std::string>> commands;
            std::vector<int> joined;
            std::vector<int> left;
        };

        class RecordingClientImpl : public GameClientImpl
        {
        public:
            void OnConnected() override { ++connects; }
            void OnDisconnected(SocketError error) override { disconnects.push_back(error); }
            void OnQueryGameInfoReceived() override { ++infos; }
            void OnJoinGameResult(JoinGameResult result) override { results.push_back(result); }
            void OnReceiveCommandData(const void* data, int size) override
            {
                commands.emplace_back(static_cast<const char*>(data), size_t(size));
            }

            int connects = 0;
            int infos = 0;
            std::vector<SocketError> disconnects;
            std::vector<JoinGameResult> results;
            std::vector<std::string> commands;
        };

        // A connection that sends hand-made packets and keeps what comes back.
        class RawConnection : public Client
        {
        public:
            RawConnection() : Client(u"Raw") {}
            // Disconnects while this class is still whole. In the base destructor the virtual
            // callbacks would no longer reach the overrides here, and the members they write to
            // would be gone.
            ~RawConnection() override { Disconnect(SocketError::None, u""); }
            void Send(const Packet& packet) { SendPacket(GetSocket(), packet); }
            void OnConnected() override
            {
                // The hook runs inside the connect callback, so a test can send its first packets
                // at once, before the next pump.
                if (onConnected)
                {
                    onConnected(*this);
                }
            }
            void OnDisconnected(SocketError, const char16_t*) override { ++disconnects; }
            void OnReceivePacket(const PacketReader& packet) override
            {
                // Steps back over the header, which lies directly before the body, and keeps both.
                // The stored bytes are then a complete packet that a new PacketReader can parse,
                // as LastJoinAnswer does.
                packets.emplace_back(packet.GetBody() - PACKET_HEADER_SIZE, packet.GetBody() + packet.GetBodySize());
            }
            // Searches from the newest packet back, because answers to other requests may have
            // come in after the join answer. The size is checked along with the id before the body
            // is read.
            GamePackets::JoinGameAnswer LastJoinAnswer() const
            {
                for (auto i = packets.rbegin(); i != packets.rend(); ++i)
                {
                    const PacketReader reader(i->data(), int(i->size()));
                    if (reader.GetId() == int(GamePacketId::JoinGame) && reader.HasSize(GamePackets::JOIN_ANSWER_SIZE))
                    {
                        return GamePackets::ReadJoinGameAnswer(reader);
                    }
                }
                // The -1 marks that no answer was found. A real GameNotFound answer carries player
                // id 0, so a test that compares both values can tell the two apart.
                return {JoinGameResult::GameNotFound, -1};
            }

            std::vector<std::vector<uint8_t>> packets;
            int disconnects = 0;
            std::function<void(RawConnection&)> onConnected;
        };

        class FixedFakeLag : public NetworkFakeLag
        {
        public:
            // Read from public fields, in milliseconds, so a test can set the lag of each
            // direction by itself.
            float GetLagToServerMilliseconds() const override { return toServer; }
            float GetLagToClientsMilliseconds() const override { return toClients; }
            float toServer = 0.0f;
            float toClients = 0.0f;
        };

        // Gives a request that differs from an acceptable one only in what the test passes: the
        // version defaults to the current one and the name is fixed, so a refusal can be put down
        // to the password or the version.
        GamePackets::JoinGameRequest Request(const char16_t* password, int version = GamePackets::PROTOCOL_VERSION)
        {
            GamePackets::JoinGameRequest request;
            request.protocolVersion = version;
            request.password = password;
            request.playerName = u"RaceA Pilot";
            return request;
        }

        class GameConnectionTest : public testing::Test
        {
        protected:
            GameConnectionTest() : server(&serverImpl) {}

            // The connections go first, then the server, and a last pump lets the socket system
            // work off the closing. The reports are taken at the very end so that lines written
            // during this teardown are checked too. The server is shut down only if it is set up,
            // since a test may never have used it.
            ~GameConnectionTest() override
            {
                raws.clear();
                clients.clear();
                if (server.IsSetup())
                {
                    server.Shutdown();
                }
                net.System().Pump();
                TakeLogLinesExpectingNoFault(reports);
            }

            // The loops walk the vectors directly, so no callback that runs in here may add to or
            // clear clients or raws: a push_back could move the elements and leave the iterator
            // dangling.
            void Poll()
            {
                server.Update();
                for (auto& client : clients)
                {
                    client->Update();
                }
                for (auto& raw : raws)
                {
                    raw->Receive();
                }
            }

            // Gives up and returns false after a bounded number of pumps, so a condition that
            // never holds fails the test and doesn't hang it.
            bool PumpUntil(const std::function<bool()>& done) { return net.PumpUntil(done, [&] { Poll(); }); }

            // Returns with the connection established and, if verify is set, with the server's
            // verification answer as its first stored packet. The reference stays good while raws
            // grows, because the vector holds pointers, and ends when raws is cleared.
            RawConnection& AddRaw(bool verify = true)
            {
                raws.push_back(std::make_unique<RawConnection>());
                RawConnection& raw = *raws.back();
                raw.Connect(server.GetListenPort(), LoopbackSockets::ADDRESS);
                // EXPECT and not ASSERT: gtest's fatal checks return without a value, which a
                // function returning a reference does not allow.
                EXPECT_TRUE(PumpUntil([&] { return raw.GetConnectStatus() == ClientConnectStatus::Connected; }));
                if (verify)
                {
                    raw.Send(GamePackets::MakeVerifyConnection(GamePackets::PROTOCOL_VERSION));
                    EXPECT_TRUE(PumpUntil([&] { return !raw.packets.empty(); }));
                }
                return raw;
            }

            // Counts the packets before sending, so that an earlier answer does not end the wait.
            // A close ends it as well, since the server closes the connection after a wrong
            // password. If the close came without a new answer, the result is the connection's
            // previous one, or the -1 fallback when it had none.
            GamePackets::JoinGameAnswer Join(RawConnection& raw, const GamePackets::JoinGameRequest& request)
            {
                const size_t before = raw.packets.size();
                raw.Send(GamePackets::MakeJoinGame(request));
                EXPECT_TRUE(PumpUntil([&] { return raw.packets.size() > before || raw.disconnects > 0; }));
                return raw.LastJoinAnswer();
            }

            // From here on Poll updates the client too. It is created unconnected; the test
            // connects it and waits for what it needs.
            GameClient& AddClient(RecordingClientImpl& impl)
            {
                clients.push_back(std::make_unique<GameClient>(&impl));
                return *clients.back();
            }

            // Members are destroyed in reverse order, so the server goes before the impl it points
            // to, and both go before the sockets and the report capture they use.
            ReportCapture reports;
            LoopbackSockets net;
            RecordingServerImpl serverImpl;
            GameServer server;
            std::vector<std::unique_ptr<RawConnection>> raws;
            std::vector<std::unique_ptr<GameClient>> clients;
        };
    }

    TEST_F(GameConnectionTest, AdmissionChecksRunInOrderAndIdsStartAtOneForEachHosting)
    {
        // Port 0 lets the system pick a free one, which is why connections ask the server for
        // GetListenPort.
        ASSERT_TRUE(server.Setup(0, u"A Game Name Of 25 Letters", u"pass"));

        RawConnection& first = AddRaw();
        // The rows run in order over one connection and build on each other. The first has the
        // right password and a willing host, so only its version 11 can be the reason for the
        // refusal. The host's refusal in the second uses up no id, as the third still gets 1. The
        // fourth is refused because the third has already joined on this socket.
        const struct
        {
            const char* name;
            GamePackets::JoinGameRequest request;
            bool accept;
            JoinGameResult result;
            int playerId;
        } CASES[] = {
            {"another version", Request(u"pass", 11), true, JoinGameResult::GameNotFound, 0},
            {"refused by the host", Request(u"pass"), false, JoinGameResult::Rejected, 0},
            {"admitted", Request(u"pass"), true, JoinGameResult::Success, 1},
            {"the same socket again", Request(u"pass"), true, JoinGameResult::AlreadyJoined, 0},
        };
        for (const auto& c : CASES)
        {
            serverImpl.acceptJoins = c.accept;
            const GamePackets::JoinGameAnswer answer = Join(first, c.request);
            EXPECT_EQ(c.result, answer.result) << c.name;
            EXPECT_EQ(c.playerId, answer.playerId) << c.name;
        }
        EXPECT_EQ(std::vector<int>{1}, serverImpl.joined);

        // Nine more fill the game; the eleventh finds it full.
        for (int i = 2; i <= 10; ++i)
        {
            // Every connection stays open in raws, so the players add up: id 1 from the table and
            // 2 to 10 from here make ten.
            EXPECT_EQ(i, Join(AddRaw(), Request(u"pass")).playerId);
        }
        EXPECT_EQ(JoinGameResult::GameIsFull, Join(AddRaw(), Request(u"pass")).result);
        EXPECT_EQ(10, server.GetPlayerCount());

        // The game's description: the name cut to 20, a password is set.
        RawConnection& asking = *raws.back();
        // The connection refused for a full game is still open and verified, so it may ask for the
        // description. Unlike a wrong password, a full game does not close it.
        asking.Send(GamePackets::MakeQueryGameInfo(GamePackets::PROTOCOL_VERSION));
        // Three packets: the answer to the verification, the refused join and then the
        // description.
        ASSERT_TRUE(PumpUntil([&] { return asking.packets.size() >= 3; }));
        const auto& answerBytes = asking.packets.back();
        const auto info = GamePackets::ReadQueryGameInfoAnswer(PacketReader(answerBytes.data(), int(answerBytes.size())));
        EXPECT_EQ(u"A Game Name Of 25 Le", std::u16string(info.gameName.Get()));
        EXPECT_TRUE(info.hasPassword);
        EXPECT_EQ(10, info.maxPlayerCount);
        // The debug text shows the whole name of 25 letters, so the cut applies to the packet
        // alone. Of the password it tells only that one is set.
        EXPECT_EQ(u"GameName:A Game Name Of 25 Letters  Password:set  PlayerCount:10",
                  std::u16string(server.GetDebugText().Get()));

        raws.clear();
        server.Shutdown();
        // One report for each of the ten players, whether the server noticed the closed socket or
        // the shutdown first. The eleventh connection never joined and gives none.
        EXPECT_EQ(10u, serverImpl.left.size());
        ASSERT_TRUE(server.Setup(0, u"Again", u""));
        EXPECT_EQ(1, Join(AddRaw(), Request(u"")).playerId);
    }

    TEST_F(GameConnectionTest, AWrongPasswordClosesTheConnectionAndGuessingWaitsLonger)
    {
        FakeClock clock;
        ASSERT_TRUE(server.Setup(0, u"Guarded", u"right"));

        RawConnection& guesser = AddRaw();
        // The first failure starts a delay of one second, counted from the clock's starting time.
        EXPECT_EQ(JoinGameResult::InvalidPassword, Join(guesser, Request(u"wrong")).result);
        EXPECT_TRUE(PumpUntil([&] { return guesser.disconnects == 1; }));
        EXPECT_EQ(0, server.GetAcceptedSocketCount());

        // Within the delay even the right password is refused.
        EXPECT_EQ(JoinGameResult::InvalidPassword, Join(AddRaw(), Request(u"right")).result);
        // The one second is over, so this guess is judged again and counts as the second failure.
        // The delay is now two seconds and ends at 1500 + 2000 = 3500.
        clock.SetRealTime(1500);
        EXPECT_EQ(JoinGameResult::InvalidPassword, Join(AddRaw(), Request(u"wrong")).result);
        // The second failure waits two seconds, not one.
        clock.SetRealTime(3000);
        // Every attempt here comes over a new connection, so the wait does not belong to the
        // connection that guessed wrong.
        EXPECT_EQ(JoinGameResult::InvalidPassword, Join(AddRaw(), Request(u"right")).result);
        // Just past 3500. The refused attempt at 3000 did not start the delay anew, or the wait
        // would last until 5000 and this join would fail.
        clock.SetRealTime(3600);
        EXPECT_EQ(JoinGameResult::Success, Join(AddRaw(), Request(u"right")).result);
        // Of the five joins only the last got to the host's own decision: the password and the
        // delay are checked before the host is asked.
        EXPECT_EQ(std::vector<std::u16string>{u"RaceA Pilot"}, serverImpl.requests);
        EXPECT_EQ(u"GameName:Guarded  Password:set  PlayerCount:1", std::u16string(server.GetDebugText().Get()));
    }

    TEST_F(GameConnectionTest, OnlyVerifiedConnectionsJoinAndOnlyPlayersSendCommandData)
    {
        FakeClock clock;
        ASSERT_TRUE(server.Setup(0, u"Open", u""));

        // Not verified: the join is dropped without an answer.
        RawConnection& silent = AddRaw(false);
        silent.Send(GamePackets::MakeJoinGame(Request(u"")));
        const uint8_t command[] = {'c', 'm', 'd'};
        std::unique_ptr<Packet> data(CreatePacket(int(GamePacketId::CommandData), command, 3));
        silent.Send(*data);
        // Nothing is expected to happen, so there is no event to wait for. A fixed number of pumps
        // gives a wrong answer the time to show up.
        net.PumpFor(10, [&] { Poll(); });
        EXPECT_TRUE(silent.packets.empty());
        EXPECT_TRUE(serverImpl.commands.empty());

        // Verified but not joined: command data is still dropped.
        RawConnection& verified = AddRaw();
        verified.Send(*data);
        net.PumpFor(10, [&] { Poll(); });
        EXPECT_TRUE(serverImpl.commands.empty());
        EXPECT_EQ(1, Join(verified, Request(u"")).playerId);
        // The very packet that was dropped twice now gets through, so what counts is the state of
        // the connection and not the content.
        verified.Send(*data);
        ASSERT_TRUE(PumpUntil([&] { return !serverImpl.commands.empty(); }));
        EXPECT_EQ((std::pair<int, std::string>{1, "cmd"}), serverImpl.commands[0]);

        // The connection that never verified is closed after ten seconds.
        clock.SetRealTime(10001);
        EXPECT_TRUE(PumpUntil([&] { return silent.disconnects == 1; }));
        // The joined player is as old as the time limit too, yet keeps its connection.
        EXPECT_EQ(0, verified.disconnects);
        EXPECT_EQ(u"GameName:Open  Password:none  PlayerCount:1", std::u16string(server.GetDebugText().Get()));
    }

    // A connection that keeps sending what is not taken (here empty command
    // data before it joined) fills no log: its first few drops get a line
    // each, one line says the rest are counted, and it is closed at the
    // bound. A player beside it is not touched.
    TEST_F(GameConnectionTest, DroppedPacketsAreToldBoundedAndTheirSenderIsClosed)
    {
        ASSERT_TRUE(server.Setup(0, u"Open", u""));
        RawConnection& player = AddRaw();
        ASSERT_EQ(1, Join(player, Request(u"")).playerId);
        RawConnection& flooder = AddRaw();
        // Discards the lines written while both connected, so the count below starts with the
        // first dropped packet.
        reports.TakeAll();
        // C++ has no arrays of length zero, so there is one byte to point at, while the packet is
        // made with size 0.
        const uint8_t none[1] = {0};
        std::unique_ptr<Packet> empty(CreatePacket(int(GamePacketId::CommandData), none, 0));
        const auto sendAndSeeAnswered = [&](int count) {
            for (int i = 0; i < count; ++i)
            {
                flooder.Send(*empty);
            }
            // The answer to a query comes after every frame sent before it.
            const size_t before = flooder.packets.size();
            flooder.Send(GamePackets::MakeQueryGameInfo(GamePackets::PROTOCOL_VERSION));
            return PumpUntil([&] { return flooder.packets.size() > before || flooder.disconnects > 0; });
        };
        // One short of the bound. The query that follows is answered, not dropped, so it does not
        // add to the count and the connection stays open.
        ASSERT_TRUE(sendAndSeeAnswered(GameServer::MAX_DROPPED_PACKETS - 1));
        EXPECT_EQ(0, flooder.disconnects);
        std::vector<std::u16string> lines = reports.TakeTexts();
        // One line for each of the first LOGGED_DROPPED_PACKETS drops and one more that announces
        // the counting; all later drops are silent.
        ASSERT_EQ(size_t(GameServer::LOGGED_DROPPED_PACKETS + 1), lines.size());
        EXPECT_NE(std::u16string::npos, lines[0].find(u"dropped command data of a connection that has not joined"))
            << Narrow(lines[0]);
        EXPECT_NE(std::u16string::npos, lines.back().find(u"counts further dropped packets"));

        // This single packet brings the count to MAX_DROPPED_PACKETS, which closes the connection.
        flooder.Send(*empty);
        ASSERT_TRUE(PumpUntil([&] { return flooder.disconnects == 1; }));
        lines = reports.TakeTexts();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(std::u16string::npos,
                  lines[0].find(u"packets dropped")) << Narrow(lines[0]);
        EXPECT_EQ(0, player.disconnects);
        EXPECT_EQ(1, server.GetPlayerCount());
    }

    TEST_F(GameConnectionTest, ClientsJoinExchangeCommandDataAndKeepTheFirstVerifiedEndPoint)
    {
        FakeClock clock;
        ASSERT_TRUE(server.Setup(0, u"Skirmish", u"pw"));
        const int port = server.GetListenPort();

        RecordingClientImpl twoWaysImpl;
        GameClient& twoWays = AddClient(twoWaysImpl);
        // The same listener is given as both end points, so two connections compete. The wait ends
        // when the description has come in and the server is back to one accepted socket, which
        // means the surplus one has been closed.
        twoWays.Connect(port, LoopbackSockets::ADDRESS, port, LoopbackSockets::ADDRESS);
        ASSERT_TRUE(PumpUntil([&] { return twoWaysImpl.infos == 1 && server.GetAcceptedSocketCount() == 1; }));
        EXPECT_EQ(1, twoWaysImpl.connects);
        // Closing the surplus connection is the client's own affair: its impl hears of one connect
        // and no disconnect.
        EXPECT_TRUE(twoWaysImpl.disconnects.empty());
        EXPECT_EQ(ClientConnectStatus::Connected, twoWays.GetConnectStatus());
        EXPECT_EQ(u"Skirmish", std::u16string(twoWays.GetQueryGameInfo().gameName.Get()));

        twoWays.JoinGame(u"Skirmish", u"pw", u"RaceB Pilot", 6112, false, 1, 2, 3);
        ASSERT_TRUE(PumpUntil([&] { return !twoWaysImpl.results.empty(); }));
        EXPECT_EQ(std::vector<JoinGameResult>{JoinGameResult::Success}, twoWaysImpl.results);
        EXPECT_EQ(GameClientJoinGameStatus::Joined, twoWays.GetJoinGameStatus());
        EXPECT_EQ(1, twoWays.GetPlayerId());

        // The host keeps the digest of the secret, never the secret.
        Sha256Digest digest{};
        ASSERT_TRUE(server.GetPlayerSecretDigest(1, &digest));
        EXPECT_EQ(CalculateSha256(twoWays.GetJoinSecret().data(), twoWays.GetJoinSecret().size()), digest);

        twoWays.SendCommandData("up", 2);
        server.SendCommandData("down", 4);
        // The two directions are independent and may finish in either order, so the wait asks for
        // both.
        ASSERT_TRUE(PumpUntil([&] { return !serverImpl.commands.empty() && !twoWaysImpl.commands.empty(); }));
        EXPECT_EQ((std::pair<int, std::string>{1, "up"}), serverImpl.commands[0]);
        EXPECT_EQ(std::vector<std::string>{"down"}, twoWaysImpl.commands);

        // Pings every five seconds set the latency.
        clock.SetRealTime(5001);
        // Only the server is updated here, so the ping goes out with the clock at 5001. Its answer
        // is read after the clock was set to 5251, and 250 ms give a latency of 0.25 seconds. With
        // a full Poll the answer could be read before the clock moves.
        server.Update();
        clock.SetRealTime(5251);
        ASSERT_TRUE(PumpUntil([&] { return server.GetPlayerLatency(1) > 0.0f; }));
        EXPECT_FLOAT_EQ(0.25f, server.GetPlayerLatency(1));

        // A rejoin carries the secret itself.
        twoWays.Disconnect();
        // Waits until the server has seen the player leave, so the rejoin below does not meet the
        // old connection still in the game.
        ASSERT_TRUE(PumpUntil([&] { return server.GetPlayerCount() == 0; }));
        EXPECT_EQ(std::vector<SocketError>{SocketError::None}, twoWaysImpl.disconnects);
        EXPECT_EQ(GameClientJoinGameStatus::NotJoined, twoWays.GetJoinGameStatus());
        twoWays.Connect(port, LoopbackSockets::ADDRESS);
        ASSERT_TRUE(PumpUntil([&] { return twoWays.GetConnectStatus() == ClientConnectStatus::Connected; }));
        // The client still has its secret from the first join, although it was disconnected in
        // between, and sends it together with player id 1.
        twoWays.RejoinGame(6112, 1);
        ASSERT_TRUE(PumpUntil([&] { return twoWaysImpl.results.size() == 2; }));
        EXPECT_EQ(JoinGameResult::Success, twoWaysImpl.results[1]);
        ASSERT_EQ(1u, serverImpl.rejoinSecrets.size());
        EXPECT_EQ(twoWays.GetJoinSecret(), serverImpl.rejoinSecrets[0].second);
        twoWays.Disconnect();
    }

    TEST_F(GameConnectionTest, FakeLagHoldsCommandDataForAllButTheFirstPlayerInOrder)
    {
        FakeClock clock;
        FixedFakeLag lag;
        // Only the way to the clients is delayed; command data from them would not be held.
        lag.toClients = 500.0f;
        server.SetFakeLag(&lag);
        ASSERT_TRUE(server.Setup(0, u"Laggy", u""));

        RecordingClientImpl impls[3];
        for (RecordingClientImpl& impl : impls)
        {
            GameClient& client = AddClient(impl);
            client.Connect(server.GetListenPort(), LoopbackSockets::ADDRESS);
            // The clock has not been moved yet, so a packet held by the lag would not come out.
            // That all three get the description and their join results shows that these are not
            // delayed.
            ASSERT_TRUE(PumpUntil([&] { return impl.infos == 1; }));
            client.JoinGame(u"Laggy", u"", u"Pilot", 0, false, 0, 0, 0);
            ASSERT_TRUE(PumpUntil([&] { return !impl.results.empty(); }));
        }

        // With 500 ms of lag, this one is due at about 500 and the next, sent at 100, at about
        // 600. The first player gets both without any wait.
        server.SendCommandData("one", 3);
        clock.SetRealTime(100);
        server.SendCommandData("two", 3);
        ASSERT_TRUE(PumpUntil([&] { return impls[0].commands.size() == 2; }));
        net.PumpFor(5, [&] { Poll(); });
        EXPECT_TRUE(impls[1].commands.empty());
        EXPECT_TRUE(impls[2].commands.empty());

        // Past the first due time but before the second, so exactly one command may come out; each
        // keeps its own due time.
        clock.SetRealTime(501);
        ASSERT_TRUE(PumpUntil([&] { return impls[2].commands.size() == 1; }));
        clock.SetRealTime(601);
        ASSERT_TRUE(PumpUntil([&] { return impls[1].commands.size() == 2 && impls[2].commands.size() == 2; }));
        for (const RecordingClientImpl& impl : impls)
        {
            EXPECT_EQ((std::vector<std::string>{"one", "two"}), impl.commands);
        }
    }

    TEST_F(GameConnectionTest, AFailedListenShutsDownBeforeItSetsUp)
    {
        ASSERT_TRUE(server.Setup(0, u"First", u""));
        RecordingServerImpl otherImpl;
        {
            GameServer other(&otherImpl);
            // The port is already taken by the fixture's server, so listening fails and Setup has
            // to leave the object as if it had never been called.
            EXPECT_FALSE(other.Setup(server.GetListenPort(), u"Second", u""));
            EXPECT_FALSE(other.IsSetup());
            EXPECT_EQ(0, other.GetAcceptedSocketCount());
            EXPECT_EQ(u"NotSetup", std::u16string(other.GetDebugText().Get()));
        }
        // Checked after the block, when the server object is gone: the failed Setup reported one
        // shutdown and the destructor added no second one.
        EXPECT_EQ(std::vector<std::string>{"shutdown"}, otherImpl.events);
    }

    TEST_F(GameConnectionTest, ConnectionsThatHaveNotJoinedHoldLittleAndTheSurplusIsRefused)
    {
        // With the clock standing still, no time limit can run out during the many pumps below, so
        // each close before the clock is moved has another reason.
        FakeClock clock;
        // Hundreds of connections on a busy machine: each wait ends on its
        // event, long before this bound.
        constexpr int GENEROUS_PUMPS = 10 * LoopbackSockets::MAX_PUMPS;
        ASSERT_TRUE(server.Setup(0, u"Crowded", u""));

        // Two players who go on playing through it all.
        RecordingClientImpl players[2];
        for (RecordingClientImpl& impl : players)
        {
            GameClient& client = AddClient(impl);
            client.Connect(server.GetListenPort(), LoopbackSockets::ADDRESS);
            ASSERT_TRUE(PumpUntil([&] { return impl.infos == 1; }));
            client.JoinGame(u"Crowded", u"", u"Pilot", 0, false, 0, 0, 0);
            ASSERT_TRUE(PumpUntil([&] { return !impl.results.empty(); }));
        }
        std::vector<std::string> sent;
        // Sends one command down and one up from each player, then waits for the totals since the
        // start, not for the last command. A command lost or doubled in an earlier round keeps the
        // numbers from matching and fails the round.
        const auto playRound = [&] {
            sent.push_back("round " + std::to_string(sent.size()));
            server.SendCommandData(sent.back().data(), int(sent.back().size()));
            for (auto& client : clients)
            {
                client->SendCommandData("up", 2);
            }
            const size_t ups = 2 * sent.size();
            return PumpUntil([&] {
                return players[0].commands.size() == sent.size() && players[1].commands.size() == sent.size() &&
                       serverImpl.commands.size() == ups;
            });
        };

        // What every accepted connection holds, after every read.
        const int64_t playersBound = 2 * 2 * int64_t(SocketDataBuffer::KEPT_CAPACITY);
        // The casts make the products 64 bits wide before they are added. The limit for
        // connections that have not joined is fixed, however many try to connect.
        const int64_t bound =
            GameServer::MAX_UNJOINED_CONNECTIONS * int64_t(GameServer::UNJOINED_CONNECTION_BYTES) + playersBound;
        int64_t mostHeld = 0;
        const auto pollAndWeigh = [&] {
            Poll();
            // Keeps the peak, not the last value, so a short rise between two checks of a
            // condition is not overlooked.
            mostHeld = std::max(mostHeld, server.GetConnectionBufferBytes());
        };

        // Each connects, verifies at once and then does its part; a batch
        // stays within the listener's backlog.
        const std::vector<uint8_t> large(64 * 1024, 'x');
        // Opens count connections in batches of eight and plays a round after each batch, so 200
        // connections give 25 rounds. A failed ASSERT in here leaves only this lambda, not the
        // test.
        const auto attack = [&](int count, const std::function<void(RawConnection&)>& then) {
            constexpr int BATCH = 8;
            for (int first = 0; first < count; first += BATCH)
            {
                // An index and not an iterator, since the push_back calls below may move the
                // elements. The wait then looks at this batch alone.
                const size_t begin = raws.size();
                for (int i = first; i < count && i < first + BATCH; ++i)
                {
                    raws.push_back(std::make_unique<RawConnection>());
                    // The callback holds then by reference and runs during a later pump. The wait
                    // for the whole batch must therefore stay inside this lambda, where then still
                    // exists.
                    raws.back()->onConnected = [&](RawConnection& raw) {
                        raw.Send(GamePackets::MakeVerifyConnection(GamePackets::PROTOCOL_VERSION));
                        then(raw);
                    };
                    raws.back()->Connect(server.GetListenPort(), LoopbackSockets::ADDRESS);
                }
                // Done when each one was answered or closed.
                ASSERT_TRUE(net.PumpUntil(
                    [&] {
                        return std::all_of(raws.begin() + long(begin), raws.end(),
                                           [](const auto& raw) { return !raw->packets.empty() || raw->disconnects > 0; });
                    },
                    pollAndWeigh, GENEROUS_PUMPS));
                ASSERT_TRUE(playRound());
            }
        };

        // 200 stream frames of 64 KiB after their verification, 4 each.
        attack(200, [&](RawConnection& raw) {
            std::unique_ptr<Packet> frame(CreatePacket(int(GamePacketId::CommandData), large.data(), int(large.size())));
            for (int i = 0; i < 4; ++i)
            {
                raw.Send(*frame);
            }
        });
        EXPECT_LE(mostHeld, bound);
        const auto allClosed = [&] {
            return std::all_of(raws.begin(), raws.end(), [](const auto& raw) { return raw->disconnects == 1; });
        };
        // Two sockets remain, those of the players. Each of the others must have been told of its
        // close exactly once.
        ASSERT_TRUE(net.PumpUntil([&] { return server.GetAcceptedSocketCount() == 2 && allClosed(); }, pollAndWeigh,
                                  GENEROUS_PUMPS));

        // 200 verify and idle: the first ones fill what may wait to join,
        // the others are refused as they come.
        raws.clear();
        attack(200, [](RawConnection&) {});
        // A few more pumps, so that a close still on its way is counted.
        net.PumpFor(5, pollAndWeigh);
        EXPECT_EQ(2 + GameServer::MAX_UNJOINED_CONNECTIONS, server.GetAcceptedSocketCount());
        // Every connection of this group is either waiting or refused, so the two numbers add up
        // to 200.
        EXPECT_EQ(200 - GameServer::MAX_UNJOINED_CONNECTIONS,
                  std::count_if(raws.begin(), raws.end(), [](const auto& raw) { return raw->disconnects == 1; }));
        EXPECT_LE(mostHeld, bound);

        // The waiting ones are closed once their time to join is over.
        clock.SetRealTime(uint32_t(GameServer::JOIN_TIMEOUT_SECONDS * 1000) + 1);
        ASSERT_TRUE(net.PumpUntil([&] { return server.GetAcceptedSocketCount() == 2 && allClosed(); }, pollAndWeigh,
                                  GENEROUS_PUMPS));
        ASSERT_TRUE(playRound());

        // The players heard every round, in order, and the host every move.
        EXPECT_EQ(sent, players[0].commands);
        EXPECT_EQ(sent, players[1].commands);
        EXPECT_EQ(2 * sent.size(), serverImpl.commands.size());
        EXPECT_EQ(2, server.GetPlayerCount());

        const std::vector<std::u16string> lines = TakeLogLinesExpectingNoFault(reports);
        // One line for each way of being closed in this test: a frame too long, no room left to
        // wait, and time run out. The 65544 is the 65536 bytes of data plus 8.
        EXPECT_TRUE(ContainsLine(lines, u"received a frame length of 65544: closing"));
        EXPECT_TRUE(ContainsLine(lines, u"GameServer refused a connection from 127.0.0.1"));
        EXPECT_TRUE(ContainsLine(lines, u": not joined in time"));
    }

    namespace
    {
        // A host that answers joins nobody asked for and never describes its game.
        class UnaskedJoinHost : public Server
        {
        protected:
            // Each verification gets two packets, the answer to it and right behind it a join
            // success with id 7. A join request gets the same success. Queries are ignored, so the
            // client never learns about the game.
            void OnReceivePacket(Socket* socket, const PacketReader& packet) override
            {
                if (packet.GetId() == int(GamePacketId::VerifyConnection) || packet.GetId() == int(GamePacketId::JoinGame))
                {
                    if (packet.GetId() == int(GamePacketId::VerifyConnection))
                    {
                        SendPacket(socket, GamePackets::MakeVerifyConnection(GamePackets::VERIFICATION_ANSWER));
                    }
                    SendPacket(socket, GamePackets::MakeJoinGameAnswer({JoinGameResult::Success, 7}));
                }
            }
        };
    }

    TEST_F(GameConnectionTest, AJoinAnswerTheClientDidNotWaitForIsDropped)
    {
        UnaskedJoinHost host;
        ASSERT_TRUE(host.Setup(0));
        RecordingClientImpl impl;
        GameClient& client = AddClient(impl);
        client.Connect(host.GetListenPort(), LoopbackSockets::ADDRESS);
        // The host is not the fixture's server, which stays unused here, so this test pumps its
        // own pair.
        const auto poll = [&] {
            host.Update();
            client.Update();
        };
        // Taking the log lines empties the capture, so the count has to live outside the lambda
        // and grow from call to call.
        int dropped = 0;
        const auto droppedAnswers = [&] {
            for (const std::u16string& line : TakeLogLinesExpectingNoFault(reports))
            {
                dropped += line.find(u"dropped a join answer it did not wait for") != std::u16string::npos ? 1 : 0;
            }
            return dropped;
        };
        ASSERT_TRUE(net.PumpUntil([&] { return droppedAnswers() == 1; }, poll));
        EXPECT_EQ(1, impl.connects);
        // Asked now, but the game's description never came.
        client.JoinGame(u"Any", u"", u"Pilot", 0, false, 0, 0, 0);
        ASSERT_TRUE(net.PumpUntil([&] { return droppedAnswers() == 2; }, poll));
        // The second success came after the client had asked, yet without the description it is
        // not accepted either: no result is reported, the join is still pending and the id 7 is
        // not taken over.
        EXPECT_TRUE(impl.results.empty());
        EXPECT_EQ(GameClientJoinGameStatus::Joining, client.GetJoinGameStatus());
        EXPECT_EQ(0, client.GetPlayerId());
        // Taken down by hand, as the fixture's destructor does not know this host. The client goes
        // first, while the host and the impl still exist.
        clients.clear();
        host.DisconnectAllAcceptedSockets();
        host.ReleaseListener();
    }
}
