// Players who leave a directly hosted game, however they leave: killed
// (SIGKILL: the system closes the connection), quitting in good order, lost
// while the game is paused, frozen for good with the connection open (the
// host drops it once it held the game past the bound), or lost on the setup
// screen. The host drops the
// connection, hands a player of the running game to the computer for
// everyone and grants ticks again without waiting for it; the others play on
// to the end and agree on every checksum.

#include "HeadlessGameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        constexpr double LEAVE_WAIT = HeadlessPlayerProcess::TIME_LIMIT_SECONDS;

        // Long enough that a host still waiting for the lost player would
        // stall well before the end: it grants a lost player's machine at
        // most "LaggingPlayersToleranceForDropping" (500) ticks.
        std::vector<std::string> LeaveCommon()
        {
            return {"--ticks", "1200", "--report-every", "100", "--idle-ms", "5"};
        }

        // A host and its joiners, each on a port of its own: the host
        // serves where the system chooses, and says where.
        class LeavingGame
        {
        public:
            const HeadlessGameData data;

            // Starts the host of players humans; false (with a failure) when
            // it does not serve.
            bool Host(HeadlessPlayerProcess& host, int humans, std::vector<std::string> own = {})
            {
                std::vector<std::string> arguments = {"--host", "--name", "Hosty", "--players", std::to_string(humans),
                                                      "--data", data.GetFolder()};
                const std::vector<std::string> common = LeaveCommon();
                arguments.insert(arguments.end(), common.begin(), common.end());
                arguments.insert(arguments.end(), own.begin(), own.end());
                EXPECT_TRUE(host.Start(arguments, HeadlessPlayerProcess::ANY_PORT));
                EXPECT_TRUE(WatchPlayers({&host}, [&] { return (m_Port = HostingPort(host.GetOutput())) != 0; },
                                         LEAVE_WAIT))
                    << host.Describe();
                return m_Port != 0;
            }

            void Join(HeadlessPlayerProcess& player, const std::string& who, std::vector<std::string> own = {})
            {
                std::vector<std::string> arguments = {"--join", std::to_string(m_Port), "--name", who, "--data",
                                                      data.GetFolder()};
                const std::vector<std::string> common = LeaveCommon();
                arguments.insert(arguments.end(), common.begin(), common.end());
                arguments.insert(arguments.end(), own.begin(), own.end());
                EXPECT_TRUE(player.Start(arguments));
            }

        private:
            int m_Port = 0;
        };

        // The slot the player says it plays; -1 before the start.
        int StartedSlot(const HeadlessPlayerProcess& player)
        {
            const std::vector<std::string> started = LinesAfter(player.GetOutput(), "started players ");
            int humans = 0, slot = -1;
            return !started.empty() && std::sscanf(started.front().c_str(), "%d slot %d", &humans, &slot) == 2 ? slot
                                                                                                                : -1;
        }

        // The players that stayed played to the end, each heard of the loss
        // of the slot, and all agree on every tick they reported; only the
        // host sent the disconnect command.
        void ExpectPlayedOnWithout(HeadlessPlayerProcess& host, HeadlessPlayerProcess& survivor,
                                   const HeadlessPlayerProcess& lost, int lostSlot)
        {
            for (HeadlessPlayerProcess* player : {&host, &survivor})
            {
                ASSERT_EQ(0, player->Process().GetExitCode()) << player->Describe() << lost.Describe();
                EXPECT_EQ(std::vector<std::string>{"1200"}, LinesAfter(player->GetOutput(), "finished "))
                    << player->Describe();
                EXPECT_EQ(std::vector<std::string>{std::string(1, ' ').append(std::to_string(lostSlot))},
                          LinesAfter(player->GetOutput(), "computer players"))
                    << player->Describe();
            }
            EXPECT_TRUE(host.HasSaid("disconnect commands sent 1")) << host.Describe();
            EXPECT_TRUE(survivor.HasSaid("disconnect commands sent 0")) << survivor.Describe();
            const std::map<int, unsigned> expected = Checksums(host.GetOutput());
            EXPECT_EQ(12u, expected.size()) << "ticks 0 to 1100\n" << host.Describe();
            EXPECT_EQ(expected, Checksums(survivor.GetOutput())) << survivor.Describe();
            // What the lost player reported before it went agrees as well.
            EXPECT_EQ(int(Checksums(lost.GetOutput()).size()),
                      CountAgreeingTicks({Checksums(lost.GetOutput()), expected}))
                << lost.Describe();
        }
    }

    // A client of a running game of three goes: killed outright, quitting
    // in good order, or killed while the host has the game paused. The host
    // and the other client go on to the end without it.
    TEST(HeadlessLeave, APlayerWhoLeavesARunningGameNeverStopsTheOthers)
    {
        struct Case
        {
            const char* name;
            // The host's and the leaver's scripts; empty: none.
            const char* hostScript;
            const char* leaverScript;
            // Whether it is time to see the leaver off (it leaves by itself
            // when this is empty); then how.
            std::function<bool(const HeadlessPlayerProcess& host, const HeadlessPlayerProcess& leaver)> isDue;
            int signal = SIGKILL;
        };
        const auto afterTick200 = [](const HeadlessPlayerProcess&, const HeadlessPlayerProcess& leaver) {
            return LastReportedTick(leaver.GetOutput()) >= 200;
        };
        // A loaded client may still be starting when the host pauses: the
        // kill waits for its start as well.
        const auto whilePaused = [](const HeadlessPlayerProcess& host, const HeadlessPlayerProcess& leaver) {
            return HasLine(host.GetOutput(), "paused ") && StartedSlot(leaver) != -1;
        };
        const std::vector<Case> cases = {
            {"killed", "", "", afterTick200},
            {"quits", "", "200 leave\n", {}},
            // The pause outlasts a late start and a kill seen at once by
            // far: 1000 frames of at least 5 ms.
            {"killed while paused", "200 pause 1000\n", "", whilePaused},
            // Frozen, its connection open: nothing tells the host it went.
            {"frozen", "", "", afterTick200, SIGSTOP},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            LeavingGame game;
            std::vector<std::string> hostOwn, leaverOwn;
            if (*c.hostScript != 0)
            {
                hostOwn = {"--script", game.data.WriteScript("host.script", c.hostScript)};
            }
            if (*c.leaverScript != 0)
            {
                leaverOwn = {"--script", game.data.WriteScript("leaver.script", c.leaverScript)};
            }
            HeadlessPlayerProcess host, leaver, survivor;
            ASSERT_TRUE(game.Host(host, 3, hostOwn));
            game.Join(leaver, "PilotA", leaverOwn);
            game.Join(survivor, "PilotB");
            const std::vector<HeadlessPlayerProcess*> all = {&host, &leaver, &survivor};
            if (c.isDue)
            {
                ASSERT_TRUE(WatchPlayers(all, [&] { return c.isDue(host, leaver); }, LEAVE_WAIT))
                    << host.Describe() << leaver.Describe();
                ASSERT_FALSE(HasLine(host.GetOutput(), "resumed ")) << "the kill came after the pause\n"
                                                                     << host.Describe();
                ASSERT_TRUE(leaver.Process().Signal(c.signal));
                if (c.signal == SIGKILL)
                {
                    ASSERT_TRUE(leaver.Process().Wait(LEAVE_WAIT));
                }
            }
            // A killed player ends the watch of all three: only the stayers are watched.
            const std::vector<HeadlessPlayerProcess*> stayers = {&host, &survivor};
            EXPECT_TRUE(WatchPlayers(c.isDue ? stayers : all, [&] { return HaveAllEnded(c.signal == SIGSTOP ? stayers : all); },
                                     LEAVE_WAIT))
                << host.Describe() << survivor.Describe();
            if (c.signal == SIGSTOP)
            {
                EXPECT_NE(std::string::npos, host.Process().GetErrors().find("reported no progress for"))
                    << host.Describe();
                ASSERT_TRUE(leaver.Process().Signal(SIGKILL));
                ASSERT_TRUE(leaver.Process().Wait(LEAVE_WAIT));
            }
            const int lostSlot = StartedSlot(leaver);
            ASSERT_NE(-1, lostSlot) << leaver.Describe();
            if (c.isDue)
            {
                EXPECT_EQ(128 + SIGKILL, leaver.Process().GetExitCode()) << leaver.Describe();
            }
            else
            {
                EXPECT_EQ(0, leaver.Process().GetExitCode()) << leaver.Describe();
                EXPECT_EQ(std::vector<std::string>{"leave"}, Commands(leaver.GetOutput())) << leaver.Describe();
                EXPECT_FALSE(HasLine(leaver.GetOutput(), "finished")) << leaver.Describe();
            }
            ExpectPlayedOnWithout(host, survivor, leaver, lostSlot);
        }
    }

    // A joiner killed on the setup screen frees its slot: the next joiner
    // takes it, the game starts with the players who are there, and nobody
    // is handed to the computer.
    TEST(HeadlessLeave, APlayerLostOnTheSetupScreenFreesItsSlot)
    {
        LeavingGame game;
        HeadlessPlayerProcess host, lost, a, b;
        ASSERT_TRUE(game.Host(host, 3));
        game.Join(lost, "PilotLost");
        // Two of three: the host waits, so the kill surely comes before any start.
        ASSERT_TRUE(WatchPlayers({&host, &lost}, [&] { return HasLine(lost.GetOutput(), "lobby slot "); }, LEAVE_WAIT))
            << lost.Describe();
        ASSERT_TRUE(lost.Process().Signal(SIGKILL));
        ASSERT_TRUE(WatchPlayers(
            {&host}, [&] { return host.GetOutput().find("lobby players 2\nlobby players 1\n") != std::string::npos; },
            LEAVE_WAIT))
            << host.Describe();

        game.Join(a, "PilotA");
        game.Join(b, "PilotB");
        const std::vector<HeadlessPlayerProcess*> all = {&host, &a, &b};
        EXPECT_TRUE(WatchPlayers(all, [&] { return HaveAllEnded(all); }, LEAVE_WAIT)) << host.Describe();
        const std::map<int, unsigned> expected = Checksums(host.GetOutput());
        EXPECT_EQ(12u, expected.size()) << host.Describe();
        std::vector<int> slots;
        for (HeadlessPlayerProcess* player : all)
        {
            ASSERT_EQ(0, player->Process().GetExitCode()) << player->Describe();
            EXPECT_EQ(expected, Checksums(player->GetOutput())) << player->Describe();
            EXPECT_TRUE(player->HasSaid("disconnect commands sent 0")) << player->Describe();
            EXPECT_TRUE(player->HasSaid("computer players")) << player->Describe();
            EXPECT_TRUE(HasLine(player->GetOutput(), "started players 3 slot ")) << player->Describe();
            slots.push_back(StartedSlot(*player));
        }
        EXPECT_EQ((std::vector<int>{0, 1, 2}), (std::vector<int>{slots[0], std::min(slots[1], slots[2]),
                                                                  std::max(slots[1], slots[2])}))
            << "the lost player's slot went to a joiner";
    }
}
