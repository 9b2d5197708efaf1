// The pacing of a networked game on the real MultiPlayerUpdate, the players'
// real client states (PlayerSimulation) and a real setup: how many granted
// ticks a frame runs, the starved frames' network page, the lagging players,
// the host's queue limit, the client information every 5 s of real time and
// how a latency is shown.

#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"

#include "Engine/Archive/BitStreamArchive.h"
#include "Game/Core/SimulationInterfaceHooks.h"
#include "Game/Network/CommandNetwork.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Network/LatencyDisplay.h"
#include "Game/Network/MultiPlayerUpdate.h"
#include "Game/Player/PlayerSimulation.h"
#include "Game/Window/HUDColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        class PacingTestPage final : public SimulationInterfaceHooks
        {
        public:
            void OpenStarvingNetworkPage() override { calls.push_back("open"); }
            void CloseStarvingNetworkPage() override { calls.push_back("close"); }

            std::vector<std::string> calls;
        };

        // The host's side: its server is set up and every message to the
        // clients is kept.
        class PacingTestNetwork final : public CommandNetwork, public GameNetwork
        {
        public:
            bool IsServerSetUp() const override { return true; }
            void SendToAllClients(const uint8_t* bytes, int size) override { sent.emplace_back(bytes, bytes + size); }
            float GetPlayerLatency(int playerIndex) const override { return latencies[playerIndex]; }
            bool IsPlayerMigrating(int playerIndex) const override { return playerIndex == 2; }
            void DropStalledPlayer(int playerIndex) override { dropped.push_back(playerIndex); }

            std::vector<std::vector<uint8_t>> sent;
            std::vector<int> dropped;
            float latencies[PlayerSetup::SLOT_COUNT] = {};
        };

        // Slot 0 is this machine's human (network player 1), 1 and 3 other
        // machines' humans, 2 a computer player.
        class MultiPlayerUpdateTest : public ::testing::Test
        {
        protected:
            MultiPlayerUpdateTest()
            {
                const int status[] = {PlayerSetupSlotStatus::Human, PlayerSetupSlotStatus::Human,
                                      PlayerSetupSlotStatus::AI, PlayerSetupSlotStatus::Human};
                for (int slot = 0; slot < 4; ++slot)
                {
                    setup.GetSlot(slot).status = status[slot];
                    setup.GetSlot(slot).networkPlayerID = status[slot] == PlayerSetupSlotStatus::Human ? slot + 1 : 1;
                    players.states[slot] = &states[slot];
                }
                players.setup = &setup;
                players.localNetworkPlayerID = 1;
                players.localPlayerIndex = 0;
            }

            // Each player's last report: the tick, and how far behind the host it was.
            void Report(int slot, int tick, int hostTick, float tickTime = 0.01f)
            {
                states[slot].SetLastKnownTick(tick, tickTime, hostTick);
            }

            MultiPlayerUpdate pacing;
            PlayerSetup setup;
            PlayerSimulation states[4];
            MultiPlayerUpdate::Players players;
            PacingTestPage page;
            PacingTestNetwork network;
            Kvar::Test::ReportCapture capture;
        };
    }

    TEST_F(MultiPlayerUpdateTest, AFrameRunsTwoTicksAboveTwentyQueuedThenOne)
    {
        for (int grant = 0; grant < 4; ++grant)
        {
            pacing.OnGranted();
        }
        pacing.serverUpdateTicksQueued += 1; // 21
        EXPECT_EQ(2, pacing.GetNumTicksToRun(page));
        EXPECT_EQ(19, pacing.serverUpdateTicksQueued);
        EXPECT_EQ(1, pacing.GetNumTicksToRun(page));
        EXPECT_EQ(18, pacing.serverUpdateTicksQueued);
        EXPECT_EQ(20, pacing.totalServerUpdateTicksQueued);
        EXPECT_TRUE(pacing.m_HasRunTicks);
        ASSERT_EQ(2, pacing.m_TicksRunHistory.Size());
        EXPECT_EQ(MultiPlayerUpdate::TwoTicks, pacing.m_TicksRunHistory[0]);
        EXPECT_EQ(MultiPlayerUpdate::OneTick, pacing.m_TicksRunHistory[1]);
        capture.ExpectNone();
    }

    TEST_F(MultiPlayerUpdateTest, StarvedFramesOpenTheNetworkPageOnceAndTheNextTickClosesIt)
    {
        for (int frame = 0; frame < 100; ++frame)
        {
            EXPECT_EQ(0, pacing.GetNumTicksToRun(page));
        }
        EXPECT_TRUE(page.calls.empty());
        EXPECT_EQ(0, pacing.GetNumTicksToRun(page)); // the 101st
        EXPECT_EQ(0, pacing.GetNumTicksToRun(page));
        EXPECT_EQ(std::vector<std::string>{"open"}, page.calls);
        EXPECT_TRUE(pacing.m_IsNetworkPageShown);
        EXPECT_EQ(102, pacing.m_StarvedFrameCount);

        pacing.OnGranted();
        EXPECT_EQ(1, pacing.GetNumTicksToRun(page));
        EXPECT_EQ((std::vector<std::string>{"open", "close"}), page.calls);
        EXPECT_EQ(0, pacing.m_StarvedFrameCount);
        EXPECT_EQ(MultiPlayerUpdate::NoTick, pacing.m_TicksRunHistory[0]);

        pacing.Reset();
        EXPECT_EQ(0, pacing.m_TicksRunHistory.Size());
        EXPECT_FALSE(pacing.m_IsNetworkPageShown);
        EXPECT_FALSE(pacing.m_HasRunTicks);
        EXPECT_EQ(0, pacing.totalServerUpdateTicksQueued);
        capture.ExpectNone();
    }

    TEST_F(MultiPlayerUpdateTest, ALaggingPlayerStopsGrantsUntilItHasCaughtUpCompletely)
    {
        Report(0, 1000, 1000);
        Report(3, 1000, 1000);
        Report(1, 969, 1000); // 31 behind
        pacing.UpdateLaggingPlayers(players, 30);
        EXPECT_TRUE(pacing.m_IsAnyPlayerLagging);
        EXPECT_TRUE(states[1].IsLagging());
        EXPECT_FALSE(states[3].IsLagging());

        Report(1, 990, 1000); // within the tolerance, not caught up
        pacing.UpdateLaggingPlayers(players, 30);
        EXPECT_TRUE(pacing.m_IsAnyPlayerLagging);

        Report(1, 1000, 1000);
        pacing.UpdateLaggingPlayers(players, 30);
        EXPECT_FALSE(pacing.m_IsAnyPlayerLagging);
        EXPECT_FALSE(states[1].IsLagging());

        // The computer player's slot is never judged.
        Report(2, 0, 1000);
        pacing.UpdateLaggingPlayers(players, 30);
        EXPECT_FALSE(states[2].IsLagging());
        EXPECT_FALSE(pacing.m_IsAnyPlayerLagging);
        capture.ExpectNone();
    }

    // A human whose connection dropped stops reporting; the computer plays
    // the slot everywhere, so neither the lag check nor the queue limit
    // waits for it, even when it was lagging as it went.
    TEST_F(MultiPlayerUpdateTest, AHumanWhoseConnectionDroppedIsNeverWaitedFor)
    {
        Report(0, 2000, 2000);
        Report(3, 2000, 2000);
        Report(1, 1000, 1500); // 1000 behind the host's report, 500 behind when it came
        pacing.UpdateLaggingPlayers(players, 500);
        ASSERT_TRUE(pacing.m_IsAnyPlayerLagging);
        network.latencies[1] = 2.0f; // 100 ticks one way
        EXPECT_EQ(100 + 5, pacing.GetMaxServerTicksQueued(players, network));

        setup.GetSlot(1).networkPlayerID = PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;
        pacing.UpdateLaggingPlayers(players, 500);
        EXPECT_FALSE(pacing.m_IsAnyPlayerLagging);
        EXPECT_EQ(5, pacing.GetMaxServerTicksQueued(players, network));
        // The one still connected is judged as before.
        Report(0, 2700, 2700);
        Report(3, 2100, 2700);
        pacing.UpdateLaggingPlayers(players, 500);
        EXPECT_TRUE(pacing.m_IsAnyPlayerLagging);
        EXPECT_TRUE(states[3].IsLagging());
        capture.ExpectNone();
    }

    // A player that lags holds every machine; one whose report stands still
    // for the bound (its machine frozen, its connection stuck in a frame
    // that never ends) is dropped, once. One that reports progress, however
    // slowly, and one that does not lag are never dropped.
    TEST_F(MultiPlayerUpdateTest, APlayerLaggingWithoutProgressPastTheBoundIsDroppedOnce)
    {
        Kvar::Test::FakeClock clock;
        const auto step = [&](double seconds) {
            clock.SetRealTime(uint32_t(seconds * 1000.0));
            pacing.UpdateLaggingPlayers(players, 500);
            pacing.DropStalledPlayers(players, network);
        };
        const double bound = MultiPlayerUpdate::STALLED_PLAYER_SECONDS;
        Report(0, 2000, 2000);
        Report(3, 2000, 2000);
        Report(1, 1400, 2000);
        step(1.0);
        ASSERT_TRUE(states[1].IsLagging());
        step(1.0 + bound - 1.0);
        EXPECT_TRUE(network.dropped.empty());

        Report(1, 1500, 2000); // progress: the bound starts again
        step(1.0 + bound + 1.0);
        step(1.0 + 2 * bound);
        EXPECT_TRUE(network.dropped.empty());
        step(1.0 + 2 * bound + 2.0);
        EXPECT_EQ(std::vector<int>{1}, network.dropped);
        step(1.0 + 2 * bound + 3.0);
        EXPECT_EQ(std::vector<int>{1}, network.dropped);

        // Slot 3 stands still too, but never lags.
        EXPECT_FALSE(states[3].IsLagging());
        std::vector<std::u16string> lines;
        for (const std::u16string& line : capture.TakeTexts())
        {
            if (line.find(u"progress") != std::u16string::npos)
            {
                lines.push_back(line);
            }
        }
        EXPECT_EQ(std::vector<std::u16string>{
                      u"The player of slot 1 reported no progress for 31 s and holds the game: dropped.\n"},
                  lines);
    }

    // A new host heard nothing of the others: their last reports went to the
    // lost host, some after it was gone, and the next comes only with ticks
    // granted. Each is judged again once it reported here.
    TEST_F(MultiPlayerUpdateTest, ANewHostJudgesAPlayerOnlyOnceItReportedThere)
    {
        Report(0, 9400, 9400);
        pacing.UpdateLaggingPlayers(players, 500);
        ASSERT_TRUE(pacing.m_IsAnyPlayerLagging) << "never heard of: far behind";

        pacing.OnBecameHostByMigration(players);
        pacing.UpdateLaggingPlayers(players, 500);
        EXPECT_FALSE(pacing.m_IsAnyPlayerLagging);
        EXPECT_FALSE(states[1].IsLagging());

        Report(0, 9600, 9600);
        Report(1, 9000, 9600); // 600 behind: judged again, lagging
        pacing.UpdateLaggingPlayers(players, 500);
        EXPECT_TRUE(pacing.m_IsAnyPlayerLagging);
        EXPECT_TRUE(states[1].IsLagging());
        EXPECT_FALSE(states[3].IsLagging());
        Report(1, 9600, 9600);
        pacing.UpdateLaggingPlayers(players, 500);
        EXPECT_FALSE(pacing.m_IsAnyPlayerLagging);
        capture.ExpectNone();
    }

    TEST_F(MultiPlayerUpdateTest, TheHostsQueueLimitFollowsTheSlowestOtherHuman)
    {
        EXPECT_EQ(5, pacing.GetMaxServerTicksQueued(players, network)) << "nobody behind";

        Report(2, 0, 500); // a computer player counts for nothing
        EXPECT_EQ(5, pacing.GetMaxServerTicksQueued(players, network));

        Report(1, 470, 500, 0.02f); // 30 behind
        Report(3, 480, 500, 0.005f); // 20 behind
        network.latencies[1] = 0.4f;   // 0.2 s one way at 0.02 s a tick: 10 ticks
        EXPECT_EQ(10 + 5, pacing.GetMaxServerTicksQueued(players, network));
        network.latencies[1] = 2.0f; // 50 ticks, but only 30 behind
        EXPECT_EQ(30 + 5, pacing.GetMaxServerTicksQueued(players, network));
        // A reported tick time of 0.01 or less counts as 0.01.
        EXPECT_EQ(20, MultiPlayerUpdate::GetPlayerLatencyTicks(states[3], 0.4f));
        capture.ExpectNone();
    }

    TEST_F(MultiPlayerUpdateTest, ClientInformationGoesOutOncePerFiveSecondsOfRealTime)
    {
        Kvar::Test::FakeClock clock;
        CommandSystem commands;
        commands.SetNetwork(&network);
        Report(1, 300, 400, 0.02f);
        states[1].SetLagging(true);
        states[1].GetClientInfo().userActionCount = 7.0f;
        network.latencies[1] = 0.25f;

        const struct
        {
            uint32_t milliseconds;
            size_t totalMessages;
        } frames[] = {{0, 0}, {1, 2}, {2000, 2}, {4990, 2}, {5010, 4}, {9000, 4}, {10020, 6}};
        for (const auto& frame : frames)
        {
            clock.SetRealTime(frame.milliseconds);
            pacing.SendPlayerClientInfo(players, network, commands);
            EXPECT_EQ(frame.totalMessages, network.sent.size()) << frame.milliseconds;
        }

        // One per player of another machine: slots 1 and 3 (the computer
        // player of slot 2 plays on this machine).
        BitStreamArchive message(int(network.sent[0].size()), network.sent[0].data());
        CommandSystem::CommandHeader header;
        header.Read(message);
        EXPECT_EQ(CommandID::UpdatePlayerClientInfo, header.commandId);
        EXPECT_EQ(-1, header.senderPlayerIndex);
        UpdatePlayerClientInfoCommand info;
        info.Read(message);
        EXPECT_FALSE(message.HasReadFailed());
        EXPECT_EQ(1, info.playerIndex);
        EXPECT_TRUE(info.clientInfo.isLagging);
        EXPECT_FLOAT_EQ(0.02f, info.clientInfo.averageTickUpdateTime);
        EXPECT_FLOAT_EQ(0.25f, info.clientInfo.latency);
        EXPECT_EQ(300, info.clientInfo.lastKnownTick);
        EXPECT_FLOAT_EQ(7.0f, info.clientInfo.userActionCount);
        commands.SetNetwork(nullptr);
        capture.TakeAll(); // the fake clock's lines
    }

    TEST_F(MultiPlayerUpdateTest, TheAverageTickDurationIsTheRingsMean)
    {
        EXPECT_EQ(0.0f, pacing.GetAverageUpdateTime());
        for (int i = 0; i < 150; ++i)
        {
            pacing.AddTickDuration(i < 50 ? 1.0f : 0.5f);
        }
        EXPECT_FLOAT_EQ(0.5f, pacing.GetAverageUpdateTime()) << "only the last 100 count";
        capture.ExpectNone();
    }

    TEST(LatencyDisplayTest, TheDelayGoesFromNegativeThroughWarningToPositive)
    {
        const Color saved[] = {g_HUDColor.negative, g_HUDColor.warning, g_HUDColor.positive};
        g_HUDColor.negative = Color(1.0f, 0.0f, 0.0f, 1.0f);
        g_HUDColor.warning = Color(1.0f, 1.0f, 0.0f, 0.8f);
        g_HUDColor.positive = Color(0.0f, 1.0f, 0.0f, 0.6f);
        const struct
        {
            float latency;
            const char16_t* text;
            Color color;
        } rows[] = {
            {2.0f, u"1000", Color(1.0f, 0.0f, 0.0f, 0.5f)},
            {4.0f, u"2000", Color(1.0f, 0.0f, 0.0f, 0.5f)},
            {1.05f, u"525", Color(1.0f, 1.0f, 0.0f, 0.4f)},
            {0.1f, u"50", Color(0.0f, 1.0f, 0.0f, 0.3f)},
            {0.0f, u"0", Color(0.0f, 1.0f, 0.0f, 0.3f)},
        };
        for (const auto& row : rows)
        {
            const LatencyDisplay display = GetLatencyDisplay(row.latency, 0.5f);
            EXPECT_EQ(std::u16string(row.text), std::u16string(display.text.Get())) << row.latency;
            EXPECT_NEAR(row.color.r, display.color.r, 1e-5f) << row.latency;
            EXPECT_NEAR(row.color.g, display.color.g, 1e-5f) << row.latency;
            EXPECT_NEAR(row.color.b, display.color.b, 1e-5f) << row.latency;
            EXPECT_NEAR(row.color.a, display.color.a, 1e-5f) << row.latency;
        }
        g_HUDColor.negative = saved[0];
        g_HUDColor.warning = saved[1];
        g_HUDColor.positive = saved[2];
    }
}
