// A game between three headless players carried by the lobby's relay: the
// test process runs the lobby server and pumps it while the players play.

#include "HeadlessGameRun.h"

#include "Support/LoopbackSockets.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestLobbyServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Pumps the lobby server and reads the players until done, at most
        // the players' own time limit; a player that failed ends the wait.
        bool ServeUntil(TestLobbyServer& server, LoopbackSockets& net, std::vector<HeadlessPlayerProcess*> players,
                        const std::function<bool()>& done)
        {
            const auto start = std::chrono::steady_clock::now();
            const auto limit = std::chrono::duration<double>(HeadlessPlayerProcess::TIME_LIMIT_SECONDS);
            while (!done())
            {
                if (std::chrono::steady_clock::now() - start > limit)
                {
                    return false;
                }
                net.System().Pump();
                server.Update();
                for (HeadlessPlayerProcess* player : players)
                {
                    player->Process().Poll(0.001);
                    if (player->Process().HasEnded() && player->Process().GetExitCode() != 0)
                    {
                        return done();
                    }
                }
            }
            return true;
        }

        std::string WriteScript(const TempFolder& folder, const std::string& name, const std::string& text)
        {
            folder.WriteBytes(name, text);
            return folder.Native(name);
        }
    }

    // Host and two players through the relay, each issuing commands: the
    // game starts, runs to its end on all three, and every checksum agrees.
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
        TempFolder scripts;
        const std::vector<std::string> common = {"--game", "Relayed", "--data", data.GetFolder(), "--ticks", "400",
                                                 "--report-every", "50", "--idle-ms", "2"};
        const auto arguments = [&](std::vector<std::string> own) {
            own.insert(own.end(), common.begin(), common.end());
            return own;
        };

        HeadlessPlayerProcess host, a, b;
        ASSERT_TRUE(host.Start(arguments({"--lobby-host", std::to_string(lobbyPort), "--account", "AccountH",
                                          "--name", "Hostess", "--players", "3", "--script",
                                          WriteScript(scripts, "host.txt", "150 pause 5\n")}),
                               0, {{"KVAR_LOBBY_PASSWORD", "PasswordH"}}));
        ASSERT_TRUE(ServeUntil(server, net, {&host}, [&] { return server.GetCustomGames().size() == 1; }))
            << host.GetOutput() << host.Process().GetErrors();
        ASSERT_TRUE(a.Start(arguments({"--lobby-join", std::to_string(lobbyPort), "--account", "AccountA", "--name",
                                       "PilotA", "--script", WriteScript(scripts, "a.txt", "250 pause 5\n")}),
                            0, {{"KVAR_LOBBY_PASSWORD", "PasswordA"}}));
        ASSERT_TRUE(ServeUntil(server, net, {&host, &a},
                               [&] { return a.GetOutput().find("lobby slot 1\n") != std::string::npos; }))
            << a.GetOutput() << a.Process().GetErrors();
        ASSERT_TRUE(b.Start(arguments({"--lobby-join", std::to_string(lobbyPort), "--account", "AccountB", "--name",
                                       "PilotB", "--script", WriteScript(scripts, "b.txt", "300 pause 5\n")}),
                            0, {{"KVAR_LOBBY_PASSWORD", "PasswordB"}}));

        const bool isOver = ServeUntil(server, net, {&host, &a, &b}, [&] {
            return host.Process().HasEnded() && a.Process().HasEnded() && b.Process().HasEnded();
        });
        for (HeadlessPlayerProcess* player : {&host, &a, &b})
        {
            SCOPED_TRACE(player->GetOutput() + player->Process().GetErrors().substr(0, 4000));
            ASSERT_TRUE(isOver);
            EXPECT_EQ(0, player->Process().GetExitCode());
            // Each plays the slot it joined: the host the first, then in the order they came.
            const std::string slot = " slot " + std::to_string(player == &host ? 0 : player == &a ? 1 : 2) + "\n";
            EXPECT_NE(std::string::npos, player->GetOutput().find(slot));
            EXPECT_TRUE(player->HasSaid("finished 400"));
        }
        for (HeadlessPlayerProcess* player : {&host, &a, &b})
        {
            EXPECT_NE(std::string::npos, player->GetOutput().find(" resume\n"));
        }
        EXPECT_EQ(8, CountAgreeingTicks({host.GetChecksums(), a.GetChecksums(), b.GetChecksums()}));
        server.DisconnectAllAcceptedSockets();
        net.PumpFor(3, [&] { server.Update(); });
        TakeLogLinesExpectingNoFault(reports);
    }
}
