// A directly hosted game of three headless players whose host is killed:
// the planned successor serves on its own port, the other player rejoins,
// strangers are refused, and the two survivors play on in agreement.

#include "HeadlessGameRun.h"

#include "Engine/Network/EndPoint.h"
#include "Game/Network/GameClient.h"
#include "Support/JoinAnswerRecorder.h"
#include "Support/LoopbackSockets.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        constexpr double WAIT = HeadlessPlayerProcess::TIME_LIMIT_SECONDS;

        bool Says(const HeadlessPlayerProcess& player, const std::string& text)
        {
            return player.GetOutput().find(text) != std::string::npos;
        }
    }

    TEST(HeadlessMigration, TheSuccessorOfAKilledHostServesTheOtherPlayerAndRefusesStrangers)
    {
        ReportCapture reports;
        LoopbackSockets net;
        const HeadlessGameData data;
        const int hostPort = FreeLoopbackPort();
        const int successorPort = FreeLoopbackPort();
        const int otherPort = FreeLoopbackPort();
        ASSERT_TRUE(hostPort != 0 && successorPort != 0 && otherPort != 0);
        const std::vector<std::pair<std::string, std::string>> password = {{"KVAR_GAME_PASSWORD", "Kestrel"}};
        const std::vector<std::string> common = {"--data", data.GetFolder(), "--ticks", "400", "--report-every",
                                                 "25", "--idle-ms", "2"};
        const auto arguments = [&](std::vector<std::string> own) {
            own.insert(own.end(), common.begin(), common.end());
            return own;
        };
        const auto pump = [&] { net.System().Pump(); };

        // The host, then the successor (the first to join), then the other.
        HeadlessPlayerProcess host, successor, other;
        ASSERT_TRUE(host.Start(arguments({"--host", "--players", "3", "--name", "Hostess", "--save-at", "25", "Early"}),
                               hostPort, password));
        ASSERT_TRUE(WatchPlayers({&host}, [&] { return Says(host, "lobby slot 0\n"); }, WAIT, pump)) << host.GetOutput();
        ASSERT_TRUE(successor.Start(arguments({"--join", std::to_string(hostPort), "--name", "PilotA",
                                               "--save-at", "50", "Middle"}),
                                    successorPort, password));
        ASSERT_TRUE(WatchPlayers({&host, &successor}, [&] { return Says(successor, "lobby slot 1\n"); }, WAIT, pump))
            << successor.GetOutput();
        ASSERT_TRUE(other.Start(arguments({"--join", std::to_string(hostPort), "--name", "PilotB", "--save-at",
                                           "75", "Late"}),
                                otherPort, password));
        ASSERT_TRUE(WatchPlayers({&host, &successor, &other},
                                 [&] {
                                     // The host too: its simulation may trail the ticks it granted.
                                     return Says(host, "tick 100 checksum") && Says(other, "tick 100 checksum") &&
                                            Says(successor, "tick 100 checksum");
                                 },
                                 WAIT, pump))
            << host.GetOutput() << successor.GetOutput() << other.GetOutput();

        // The other player stands still while the host dies, so the
        // successor is still waiting for it when the strangers come.
        ASSERT_TRUE(other.Process().Signal(SIGSTOP));
        ASSERT_TRUE(host.Process().Signal(SIGKILL));
        ASSERT_TRUE(WatchPlayers({&successor}, [&] { return Says(successor, "migration started"); }, WAIT, pump))
            << successor.GetOutput();
        EXPECT_NE(std::string::npos, successor.GetOutput().find(" 1\n", successor.GetOutput().find("migration started")))
            << "the planned successor knows it";

        // A stranger naming the missing player (it cannot have its secret),
        // and one naming the successor's own player, connected already.
        for (const int playerId : {3, 2})
        {
            SCOPED_TRACE(playerId);
            JoinAnswerRecorder impl;
            GameClient stranger(&impl);
            const auto poll = [&] {
                net.System().Pump();
                stranger.Update();
            };
            ASSERT_TRUE(WatchPlayers(
                {&successor},
                [&] {
                    if (stranger.GetConnectStatus() == ClientConnectStatus::Disconnected)
                    {
                        stranger.Connect(successorPort, LoopbackSockets::ADDRESS);
                    }
                    return stranger.GetConnectStatus() == ClientConnectStatus::Connected;
                },
                WAIT, poll));
            stranger.RejoinGame(7009, playerId);
            ASSERT_TRUE(WatchPlayers({&successor}, [&] { return impl.result != -1; }, WAIT, poll));
            EXPECT_EQ(int(JoinGameResult::Rejected), impl.result);
            stranger.Disconnect();
            net.PumpFor(3, poll);
        }
        EXPECT_FALSE(Says(successor, "migration ended"));

        // The other player wakes, finds its host gone, rejoins the
        // successor with its own secret; the two finish the game together.
        ASSERT_TRUE(other.Process().Signal(SIGCONT));
        const bool isOver =
            WatchPlayers({&successor, &other}, [&] { return HaveAllEnded({&successor, &other}); }, WAIT, pump);
        ASSERT_TRUE(isOver) << successor.Describe() << other.Describe();
        for (HeadlessPlayerProcess* player : {&successor, &other})
        {
            SCOPED_TRACE(player->Describe());
            EXPECT_EQ(0, player->Process().GetExitCode());
            EXPECT_TRUE(Says(*player, "migration started"));
            EXPECT_TRUE(Says(*player, "migration ended"));
            // Once the new host grants again a frame may run more than one
            // tick, so the end can come a tick or two past the count.
            const std::vector<std::string> finished = LinesAfter(player->GetOutput(), "finished ");
            ASSERT_EQ(1u, finished.size());
            EXPECT_GE(std::stoi(finished.front()), 400);
        }
        // The lost host's player went to the computer with one command,
        // sent by the new host.
        EXPECT_TRUE(successor.HasSaid("disconnect commands sent 1"));
        EXPECT_TRUE(other.HasSaid("disconnect commands sent 0"));
        EXPECT_EQ(16, CountAgreeingTicks({Checksums(successor.GetOutput()), Checksums(other.GetOutput())}));
        // The host's own reports, up to its end, agree with theirs too.
        EXPECT_LE(3, CountAgreeingTicks({Checksums(host.GetOutput()), Checksums(successor.GetOutput()), Checksums(other.GetOutput())}));
        TakeLogLinesExpectingNoFault(reports);
    }
}
