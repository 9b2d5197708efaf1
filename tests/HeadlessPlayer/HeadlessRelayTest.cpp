// A game between three headless players carried by the lobby's relay: the
// test process runs the lobby server and pumps it while the players play.

#include "HeadlessGameRun.h"

#include "Support/LoopbackSockets.h"
#include "Support/ReportCapture.h"
#include "Support/TestLobbyServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    // Host and two players through the relay, each issuing commands: the
    // game starts, runs to its end on all three, and every checksum agrees.
    // A pause is a toggle, and a relay host runs hundreds of ticks ahead of
    // its players: two players' pauses close together in their ticks could
    // reach the host while the other's still holds and undo it. The second
    // player pauses long after the first, whose pause stops the host's grants
    // (and so the second player) until it is resumed.
    TEST(HeadlessRelay, AGameThroughTheLobbysRelayAgreesOnEveryChecksum)
    {
        ReportCapture reports;
        LoopbackSockets net;
        TestLobbyServer server;
        server.AddAccount({u"AccountH", u"PasswordH", {u"Hostess"}, {}, {}});
        server.AddAccount({u"AccountA", u"PasswordA", {u"PilotA"}, {}, {}});
        server.AddAccount({u"AccountB", u"PasswordB", {u"PilotB"}, {}, {}});
        const int lobbyPort = server.Start();
        ASSERT_NE(0, lobbyPort);
        const HeadlessGameData data;
        const std::vector<std::string> common = {"--game", "Relayed", "--data", data.GetFolder(), "--ticks", "1500",
                                                 "--report-every", "125", "--idle-ms", "2"};
        const auto arguments = [&](std::vector<std::string> own) {
            own.insert(own.end(), common.begin(), common.end());
            return own;
        };

        HeadlessPlayerProcess host, a, b;
        ASSERT_TRUE(host.Start(arguments({"--lobby-host", std::to_string(lobbyPort), "--account", "AccountH",
                                          "--name", "Hostess", "--players", "3", "--script",
                                          data.WriteScript("host.txt", "60 pause 5\n")}),
                               0, {{"KVAR_LOBBY_PASSWORD", "PasswordH"}}));
        // The test's process serves the lobby while it watches the players.
        const auto serve = [&] {
            net.System().Pump();
            server.Update();
        };
        ASSERT_TRUE(WatchPlayers({&host}, [&] { return server.GetCustomGames().size() == 1; },
                                 HeadlessPlayerProcess::TIME_LIMIT_SECONDS, serve))
            << host.GetOutput() << host.Process().GetErrors();
        ASSERT_TRUE(a.Start(arguments({"--lobby-join", std::to_string(lobbyPort), "--account", "AccountA", "--name",
                                       "PilotA", "--script", data.WriteScript("a.txt", "100 pause 5\n")}),
                            0, {{"KVAR_LOBBY_PASSWORD", "PasswordA"}}));
        ASSERT_TRUE(WatchPlayers({&host, &a}, [&] { return a.GetOutput().find("lobby slot 1\n") != std::string::npos; },
                                 HeadlessPlayerProcess::TIME_LIMIT_SECONDS, serve))
            << a.GetOutput() << a.Process().GetErrors();
        ASSERT_TRUE(b.Start(arguments({"--lobby-join", std::to_string(lobbyPort), "--account", "AccountB", "--name",
                                       "PilotB", "--script", data.WriteScript("b.txt", "1000 pause 5\n")}),
                            0, {{"KVAR_LOBBY_PASSWORD", "PasswordB"}}));

        const bool isOver = WatchPlayers({&host, &a, &b}, [&] { return HaveAllEnded({&host, &a, &b}); },
                                         HeadlessPlayerProcess::TIME_LIMIT_SECONDS, serve);
        ASSERT_TRUE(isOver) << host.Describe() << a.Describe() << b.Describe();
        for (HeadlessPlayerProcess* player : {&host, &a, &b})
        {
            SCOPED_TRACE(player->Describe());
            EXPECT_EQ(0, player->Process().GetExitCode());
            // Each plays the slot it joined: the host the first, then in the order they came.
            const std::string slot = " slot " + std::to_string(player == &host ? 0 : player == &a ? 1 : 2) + "\n";
            EXPECT_NE(std::string::npos, player->GetOutput().find(slot));
            EXPECT_TRUE(player->HasSaid("finished 1500"));
        }
        for (HeadlessPlayerProcess* player : {&host, &a, &b})
        {
            EXPECT_NE(std::string::npos, player->GetOutput().find(" resume\n"));
        }
        // The host heard every pause and resume, its players' through the
        // relay, and told everyone of each: the host stayed until its
        // relayed players had left.
        EXPECT_TRUE(host.HasSaid("pause messages sent 6")) << host.Describe();
        EXPECT_EQ(12, CountAgreeingTicks({Checksums(host.GetOutput()), Checksums(a.GetOutput()), Checksums(b.GetOutput())}));
        server.DisconnectAllAcceptedSockets();
        net.PumpFor(3, [&] { server.Update(); });
        TakeLogLinesExpectingNoFault(reports);
    }
}
