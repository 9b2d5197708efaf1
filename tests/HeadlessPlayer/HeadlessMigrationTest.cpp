// A directly hosted game of three headless players whose host is killed:
// the planned successor serves on its own port, the other player rejoins,
// strangers are refused, and the two survivors play on in agreement. With
// migration switched off, or cancelled by the users, each survivor plays on
// alone with the other humans handed to the computer.

#include "HeadlessGameRun.h"

#include "Engine/Core/Settings.h"
#include "Engine/Network/EndPoint.h"
#include "Game/Network/GameClient.h"
#include "Support/JoinAnswerRecorder.h"
#include "Support/LoopbackSockets.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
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

        // A directly hosted game of three with the game's password, 400
        // ticks long: the host, the planned successor (the first to join)
        // and the other player, each on a port of its own.
        class GameOfThree
        {
        public:
            const HeadlessGameData data;
            HeadlessPlayerProcess host, successor, other;
            // The host serves where the system chooses (its "hosting" line
            // says where); the others' ports are announced before they serve.
            int hostPort = 0;
            int successorPort = FreeLoopbackPort();
            int otherPort = FreeLoopbackPort();

            // Each player's own arguments follow its role's; writeSettings
            // goes to every player's settings file. Returns once all three
            // reported tick 100.
            void PlayTo100(LoopbackSockets& net, const std::vector<std::string>& hostOwn,
                           const std::vector<std::string>& successorOwn, const std::vector<std::string>& otherOwn,
                           const std::function<void(Settings&)>& writeSettings = {})
            {
                ASSERT_NO_FATAL_FAILURE(Start(net, hostOwn, successorOwn, otherOwn, writeSettings));
                // The host too: its simulation may trail the ticks it granted.
                ASSERT_NO_FATAL_FAILURE(WaitUntilAllSay(net, "tick 100 checksum"));
            }

            // The three players join; the game starts once all are in.
            void Start(LoopbackSockets& net, const std::vector<std::string>& hostOwn,
                       const std::vector<std::string>& successorOwn, const std::vector<std::string>& otherOwn,
                       const std::function<void(Settings&)>& writeSettings = {})
            {
                ASSERT_TRUE(successorPort != 0 && otherPort != 0);
                const std::vector<std::pair<std::string, std::string>> password = {{"KVAR_GAME_PASSWORD", "Kestrel"}};
                const auto arguments = [&](std::vector<std::string> role, const std::vector<std::string>& own) {
                    role.insert(role.end(), {"--data", data.GetFolder(), "--ticks", "400", "--report-every", "25",
                                             "--idle-ms", "2"});
                    role.insert(role.end(), own.begin(), own.end());
                    return role;
                };
                const auto pump = [&] { net.System().Pump(); };
                ASSERT_TRUE(host.Start(arguments({"--host", "--players", "3", "--name", "Hostess"}, hostOwn),
                                       HeadlessPlayerProcess::ANY_PORT, password, writeSettings));
                ASSERT_TRUE(WatchPlayers({&host}, [&] { return Says(host, "lobby slot 0\n"); }, WAIT, pump))
                    << host.GetOutput();
                hostPort = HostingPort(host.GetOutput());
                const std::string join = std::to_string(hostPort);
                ASSERT_TRUE(successor.Start(arguments({"--join", join, "--name", "PilotA"}, successorOwn),
                                            successorPort, password, writeSettings));
                ASSERT_TRUE(
                    WatchPlayers({&host, &successor}, [&] { return Says(successor, "lobby slot 1\n"); }, WAIT, pump))
                    << successor.GetOutput();
                ASSERT_TRUE(other.Start(arguments({"--join", join, "--name", "PilotB"}, otherOwn), otherPort, password,
                                        writeSettings));
            }

            // Each player stands still as soon as it reported tick 100 (each
            // was started with "--stop-at 100", so it stops itself there
            // however busy the machine is). The host too: left running while
            // the others stand, it would grant on until they lagged past the
            // tolerance, the whole game here, and a survivor would run out
            // those grants to the end instead of waiting for the others.
            void StopAllAt100(LoopbackSockets& net)
            {
                ASSERT_TRUE(WatchPlayers(
                    {&host, &successor, &other},
                    [&] {
                        return host.Process().IsStopped() && successor.Process().IsStopped() &&
                               other.Process().IsStopped() && Says(host, "tick 100 checksum") &&
                               Says(successor, "tick 100 checksum") && Says(other, "tick 100 checksum");
                    },
                    WAIT, [&] { net.System().Pump(); }))
                    << host.Describe() << successor.Describe() << other.Describe();
            }

            void WaitUntilAllSay(LoopbackSockets& net, const std::string& text)
            {
                ASSERT_TRUE(WatchPlayers(
                    {&host, &successor, &other},
                    [&] { return Says(host, text) && Says(successor, text) && Says(other, text); }, WAIT,
                    [&] { net.System().Pump(); }))
                    << text << "\n" << host.Describe() << successor.Describe() << other.Describe();
            }

            // Ticks 0 to 100, reported by all three before the host died,
            // with one checksum each. Games played on alone part after that.
            int CountAgreeingTicksWhileHosted() const
            {
                std::vector<std::map<int, unsigned>> checksums;
                for (const HeadlessPlayerProcess* player : {&host, &successor, &other})
                {
                    std::map<int, unsigned> hosted = Checksums(player->GetOutput());
                    hosted.erase(hosted.upper_bound(100), hosted.end());
                    checksums.push_back(hosted);
                }
                return CountAgreeingTicks(checksums);
            }

            // The host pauses the game at tick 100 for good and is killed once
            // all three stand still: the game runs fast, and the survivors
            // must play most of it after the loss. They play on to their ends.
            void KillPausedHostAndFinish(LoopbackSockets& net)
            {
                ASSERT_NO_FATAL_FAILURE(WaitUntilAllSay(net, "paused "));
                ASSERT_TRUE(host.Process().Signal(SIGKILL));
                const bool isOver = WatchPlayers({&successor, &other}, [&] { return HaveAllEnded({&successor, &other}); },
                                                 WAIT, [&] { net.System().Pump(); });
                ASSERT_TRUE(isOver) << successor.Describe() << other.Describe();
            }
        };

        // A survivor that went on alone: the others went to the computer
        // here and no disconnect command went to anyone; it finished the
        // game, its last save included, and said so.
        void ExpectPlayedOnAlone(const HeadlessPlayerProcess& player, const std::string& computerPlayers)
        {
            SCOPED_TRACE(player.Describe());
            EXPECT_EQ(0, player.Process().GetExitCode());
            EXPECT_EQ(1u, LinesAfter(player.GetOutput(), "alone ").size());
            EXPECT_FALSE(Says(player, "disconnected"));
            const std::vector<std::string> finished = LinesAfter(player.GetOutput(), "finished ");
            ASSERT_EQ(1u, finished.size());
            EXPECT_GE(std::stoi(finished.front()), 400);
            EXPECT_TRUE(player.HasSaid("disconnect commands sent 0"));
            EXPECT_TRUE(player.HasSaid("computer players " + computerPlayers));
            EXPECT_EQ(1u, LinesAfter(player.GetOutput(), "saved Late ").size());
        }
    }

    TEST(HeadlessMigration, TheSuccessorOfAKilledHostServesTheOtherPlayerAndRefusesStrangers)
    {
        ReportCapture reports;
        LoopbackSockets net;
        const auto pump = [&] { net.System().Pump(); };
        GameOfThree game;
        HeadlessPlayerProcess& host = game.host;
        HeadlessPlayerProcess& successor = game.successor;
        HeadlessPlayerProcess& other = game.other;
        const int successorPort = game.successorPort;
        // A longer game than the host can have granted before it dies: the
        // successor cannot play to the end alone while the strangers come.
        ASSERT_NO_FATAL_FAILURE(game.Start(net, {"--save-at", "25", "Early", "--stop-at", "100", "--ticks", "1200"},
                                           {"--save-at", "50", "Middle", "--stop-at", "100", "--ticks", "1200"},
                                           {"--save-at", "75", "Late", "--stop-at", "100", "--ticks", "1200"}));
        ASSERT_NO_FATAL_FAILURE(game.StopAllAt100(net));

        // The other player stands still while the host dies, so the
        // successor is still waiting for it when the strangers come.
        ASSERT_TRUE(host.Process().Signal(SIGKILL));
        ASSERT_TRUE(successor.Process().Signal(SIGCONT));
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
            ASSERT_TRUE(WatchPlayers({&successor}, [&] { return impl.result != -1; }, WAIT, poll))
                << successor.Describe();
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
            EXPECT_GE(std::stoi(finished.front()), 1200);
        }
        // The lost host's player went to the computer with one command,
        // sent by the new host.
        EXPECT_TRUE(successor.HasSaid("disconnect commands sent 1"));
        EXPECT_TRUE(other.HasSaid("disconnect commands sent 0"));
        EXPECT_TRUE(successor.HasSaid("computer players 0")) << successor.Describe();
        EXPECT_TRUE(other.HasSaid("computer players 0")) << other.Describe();
        EXPECT_EQ(1200 / 25, CountAgreeingTicks({Checksums(successor.GetOutput()), Checksums(other.GetOutput())}));
        // The host's own reports, up to its end, agree with theirs too.
        EXPECT_LE(3, CountAgreeingTicks({Checksums(host.GetOutput()), Checksums(successor.GetOutput()), Checksums(other.GetOutput())}));
        TakeLogLinesExpectingNoFault(reports);
    }

    // The host is killed while it writes a grant of ticks to its players:
    // one survivor has it, the other not. The grant carries the successor's
    // save; the survivors must still run the same commands at the same
    // ticks, whichever of them the grant reached.
    TEST(HeadlessMigration, SurvivorsOfAHostLostMidGrantPlayOnTogether)
    {
        // The other player joined after the successor: the second written to.
        for (const int reached : {1, 2})
        {
            SCOPED_TRACE(reached == 1 ? "the grant reached the successor" : "the grant reached the other player");
            ReportCapture reports;
            LoopbackSockets net;
            const auto pump = [&] { net.System().Pump(); };
            GameOfThree game;
            HeadlessPlayerProcess& successor = game.successor;
            HeadlessPlayerProcess& other = game.other;
            // The host waits for a player 50 ticks behind, as any host does
            // for one past its tolerance: with the usual 500 a host on a busy
            // machine granted the whole game before the successor reached its
            // save, and the grant carrying it never came.
            ASSERT_NO_FATAL_FAILURE(game.Start(net, {"--lose-host-mid-grant", "50", std::to_string(reached)},
                                               {"--save-at", "110", "Mid"}, {}, [](Settings& settings) {
                                                   settings.SetInt(Settings::Index::LaggingPlayersToleranceForDropping,
                                                                   50);
                                               }));
            ASSERT_TRUE(WatchPlayers({&successor, &other}, [&] { return HaveAllEnded({&successor, &other}); }, WAIT,
                                     pump))
                << game.host.Describe() << successor.Describe() << other.Describe();
            ASSERT_TRUE(WatchPlayers({&game.host}, [&] { return HaveAllEnded({&game.host}); }, WAIT, pump));
            ASSERT_EQ(1u, LinesAfter(game.host.GetOutput(), "host lost mid-grant ").size()) << game.host.Describe();
            for (HeadlessPlayerProcess* player : {&successor, &other})
            {
                SCOPED_TRACE(player->Describe());
                EXPECT_EQ(0, player->Process().GetExitCode());
                EXPECT_TRUE(Says(*player, "migration ended"));
                EXPECT_FALSE(Says(*player, "alone "));
                const std::vector<std::string> finished = LinesAfter(player->GetOutput(), "finished ");
                ASSERT_EQ(1u, finished.size());
                EXPECT_GE(std::stoi(finished.front()), 400);
            }
            // The save the lost grant carried ran on both machines. A host
            // killed with a player's messages unread resets that connection,
            // and the player loses what it had not read yet: when that took
            // the grant from the one it reached, neither saves.
            const std::vector<std::string> granted =
                LinesAfter(successor.Process().GetErrors(), "player 3 was granted through tick ");
            ASSERT_EQ(1u, granted.size()) << successor.Process().GetErrors();
            int otherThrough = 0, successorThrough = 0;
            ASSERT_EQ(2, std::sscanf(granted.front().c_str(), "%d, this machine through %d", &otherThrough,
                                     &successorThrough));
            const bool isHeld = reached == 1 ? successorThrough > otherThrough : otherThrough > successorThrough;
            const std::vector<std::string> saved = LinesAfter(successor.GetOutput(), "saved Mid ");
            EXPECT_EQ(isHeld ? 1u : 0u, saved.size()) << successor.Describe();
            const std::string saveFile = "Mid.save";
            EXPECT_EQ(isHeld, !other.FindUserFile(saveFile).empty()) << saveFile;
            EXPECT_EQ(isHeld, !successor.FindUserFile(saveFile).empty()) << saveFile;
            EXPECT_TRUE(successor.HasSaid("disconnect commands sent 1")) << successor.Describe();
            EXPECT_TRUE(successor.HasSaid("computer players 0")) << successor.Describe();
            EXPECT_TRUE(other.HasSaid("computer players 0")) << other.Describe();
            EXPECT_EQ(400 / 25, CountAgreeingTicks({Checksums(successor.GetOutput()), Checksums(other.GetOutput())}));
            TakeLogLinesExpectingNoFault(reports);
        }
    }

    // The other player never comes back (frozen for good when the host
    // died, with nobody at a network page to drop it): the successor waits
    // no longer than its bound, then hands it to the computer with the lost
    // host's player and plays on to the end.
    TEST(HeadlessMigration, ASurvivorThatNeverRejoinsIsDroppedAfterTheBound)
    {
        ReportCapture reports;
        LoopbackSockets net;
        const auto pump = [&] { net.System().Pump(); };
        GameOfThree game;
        HeadlessPlayerProcess& successor = game.successor;
        ASSERT_NO_FATAL_FAILURE(game.Start(net, {"--stop-at", "100", "--ticks", "600"}, {"--stop-at", "100", "--ticks", "600"},
                                           {"--stop-at", "100", "--ticks", "600"}));
        ASSERT_NO_FATAL_FAILURE(game.StopAllAt100(net));
        ASSERT_TRUE(game.host.Process().Signal(SIGKILL));
        ASSERT_TRUE(successor.Process().Signal(SIGCONT));
        ASSERT_TRUE(WatchPlayers({&successor}, [&] { return HaveAllEnded({&successor}); }, WAIT, pump))
            << successor.Describe();
        EXPECT_EQ(0, successor.Process().GetExitCode()) << successor.Describe();
        EXPECT_TRUE(Says(successor, "migration ended")) << successor.Describe();
        const std::vector<std::string> finished = LinesAfter(successor.GetOutput(), "finished ");
        ASSERT_EQ(1u, finished.size()) << successor.Describe();
        EXPECT_GE(std::stoi(finished.front()), 600);
        EXPECT_TRUE(successor.HasSaid("disconnect commands sent 2")) << successor.Describe();
        EXPECT_TRUE(successor.HasSaid("computer players 0 2")) << successor.Describe();
        EXPECT_NE(std::string::npos, successor.Process().GetErrors().find("migration gave up waiting"));
        ASSERT_TRUE(game.other.Process().Signal(SIGKILL));
        TakeLogLinesExpectingNoFault(reports);
    }

    // Migration switched off in every player's settings: losing the host,
    // each survivor at once hands the other humans to the computer on its
    // own machine, starts no migration and plays on alone to the end.
    TEST(HeadlessMigration, SwitchedOffEachSurvivorPlaysOnAloneWithTheOthersHandedToTheComputer)
    {
        ReportCapture reports;
        LoopbackSockets net;
        GameOfThree game;
        const std::vector<std::string> pause = {"--script", game.data.WriteScript("pause.txt", "100 pause 100000\n")};
        const std::vector<std::string> save = {"--save-at", "300", "Late"};
        ASSERT_NO_FATAL_FAILURE(game.PlayTo100(net, pause, save, save, [](Settings& settings) {
            settings.SetBool(Settings::Index::IsGameServerMigrationEnabled, false);
        }));
        ASSERT_NO_FATAL_FAILURE(game.KillPausedHostAndFinish(net));
        ExpectPlayedOnAlone(game.successor, "0 2");
        ExpectPlayedOnAlone(game.other, "0 1");
        for (const HeadlessPlayerProcess* player : {&game.successor, &game.other})
        {
            EXPECT_FALSE(Says(*player, "migration")) << player->Describe();
        }
        EXPECT_EQ(5, game.CountAgreeingTicksWhileHosted());
        TakeLogLinesExpectingNoFault(reports);
    }

    // Both survivors' users cancel the migration as soon as it begins: the
    // successor closes the server it opened and nobody rejoins; each hands
    // the other humans to the computer on its own machine and plays on
    // alone, its own later commands (a save) still carried out.
    TEST(HeadlessMigration, CancelledEachSurvivorPlaysOnAloneWithTheOthersHandedToTheComputer)
    {
        ReportCapture reports;
        LoopbackSockets net;
        GameOfThree game;
        const std::vector<std::string> pause = {"--script", game.data.WriteScript("pause.txt", "100 pause 100000\n")};
        const std::string script = game.data.WriteScript("cancel.txt", "0 cancel 0\n300 save Late\n");
        ASSERT_NO_FATAL_FAILURE(game.PlayTo100(net, pause, {"--script", script}, {"--script", script}));
        ASSERT_NO_FATAL_FAILURE(game.KillPausedHostAndFinish(net));
        ExpectPlayedOnAlone(game.successor, "0 2");
        ExpectPlayedOnAlone(game.other, "0 1");
        for (const HeadlessPlayerProcess* player : {&game.successor, &game.other})
        {
            SCOPED_TRACE(player->Describe());
            const std::vector<std::string> started = LinesAfter(player->GetOutput(), "migration started ");
            ASSERT_EQ(1u, started.size());
            // The planned successor knew it was one.
            EXPECT_EQ(player == &game.successor ? " 1" : " 0", started.front().substr(started.front().find(' ')));
            EXPECT_EQ(std::vector<std::string>({"cancel", "save"}), Commands(player->GetOutput()));
            EXPECT_EQ(1u, LinesAfter(player->GetOutput(), "migration ended ").size());
        }
        EXPECT_EQ(5, game.CountAgreeingTicksWhileHosted());
        TakeLogLinesExpectingNoFault(reports);
    }
}
