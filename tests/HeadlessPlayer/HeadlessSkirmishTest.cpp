// A skirmish of the content set shipped in samples/Game, played by the
// headless player from those files alone (the program's start-up loads every
// record): one human, who does nothing, and three computer players on the
// medium random map. The game's own statistics must show the computer
// players at work (colonising, building, researching) and a fight with a
// loss in it, and a second run with the same seed must agree on every
// checksum.
//
// The sanitizers make a tick some twenty times dearer than in an optimised
// build, so the run here is as long as the test budget allows; the thirty
// minutes of game time the README describes run in an optimised build.

#include "HeadlessGameRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        const std::string SKIRMISH_DATA = std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game";
        const char* const SKIRMISH_SCENARIO = "Random-Medium";
        constexpr int SKIRMISH_HUMANS = 1;
        constexpr int SKIRMISH_COMPUTERS = 3;
        constexpr int SKIRMISH_SEED = 20261;
        // The longer run, which the statistics are read from, and the
        // shorter one that repeats its start.
        constexpr int SKIRMISH_TICKS = 20000;
        constexpr int REPEAT_TICKS = 5000;
        constexpr int SKIRMISH_REPORT_EVERY = 100;
        // Two sanitized games at once on a loaded two-core machine.
        constexpr double SKIRMISH_SECONDS = 900;

        // One "stats" line of the headless player.
        struct PlayerDeeds
        {
            int tick = -1;
            int colonised = 0;
            int owned = 0;
            int ships = 0;
            int research = 0;
            int killed = 0;
            int lost = 0;
        };

        // The first and the last "stats" line of each player, by slot.
        struct SkirmishStats
        {
            std::map<int, PlayerDeeds> atStart;
            std::map<int, PlayerDeeds> atEnd;
        };

        SkirmishStats ReadStats(const std::string& output)
        {
            SkirmishStats stats;
            for (const std::string& line : LinesAfter(output, "stats "))
            {
                PlayerDeeds deeds;
                int slot = -1;
                if (std::sscanf(line.c_str(), "%d %d colonised %d owned %d ships %d research %d killed %d lost %d",
                                &deeds.tick, &slot, &deeds.colonised, &deeds.owned, &deeds.ships, &deeds.research,
                                &deeds.killed, &deeds.lost) != 8)
                {
                    ADD_FAILURE() << "a stats line it cannot read: " << line;
                    continue;
                }
                stats.atStart.try_emplace(slot, deeds);
                stats.atEnd[slot] = deeds;
            }
            return stats;
        }

        bool StartSkirmish(HeadlessPlayerProcess& player, int ticks)
        {
            player.SetTimeLimit(SKIRMISH_SECONDS);
            return player.Start({"--host", "--name", "Idle", "--data", SKIRMISH_DATA, "--scenario", SKIRMISH_SCENARIO,
                                 "--players", std::to_string(SKIRMISH_HUMANS), "--computers",
                                 std::to_string(SKIRMISH_COMPUTERS), "--seed", std::to_string(SKIRMISH_SEED),
                                 "--ticks", std::to_string(ticks), "--report-every",
                                 std::to_string(SKIRMISH_REPORT_EVERY), "--idle-ms", "0"});
        }
    }

    TEST(HeadlessSkirmish, ComputerPlayersColoniseBuildResearchAndFightAndARepeatAgrees)
    {
        HeadlessPlayerProcess whole;
        HeadlessPlayerProcess repeat;
        ASSERT_TRUE(StartSkirmish(whole, SKIRMISH_TICKS));
        ASSERT_TRUE(StartSkirmish(repeat, REPEAT_TICKS));
        const std::vector<HeadlessPlayerProcess*> players = {&whole, &repeat};
        ASSERT_TRUE(WatchPlayers(players, [&] { return HaveAllEnded(players); }, SKIRMISH_SECONDS + 60))
            << whole.Describe() << repeat.Describe();
        ASSERT_EQ(0, whole.Process().GetExitCode()) << whole.Describe();
        ASSERT_EQ(0, repeat.Process().GetExitCode()) << repeat.Describe();
        ASSERT_TRUE(whole.HasSaid("started players 1 slot 0")) << whole.Describe();
        // A game read whole from the files raises no assertion on the way.
        EXPECT_EQ(std::string::npos, whole.Process().GetErrors().find("assert!")) << whole.Describe();

        // The repeat agrees on every checksum it reported.
        EXPECT_EQ(REPEAT_TICKS / SKIRMISH_REPORT_EVERY,
                  CountAgreeingTicks({Checksums(whole.GetOutput()), Checksums(repeat.GetOutput())}));
        EXPECT_EQ(SKIRMISH_TICKS / SKIRMISH_REPORT_EVERY, int(Checksums(whole.GetOutput()).size()));

        const SkirmishStats stats = ReadStats(whole.GetOutput());
        ASSERT_EQ(size_t(SKIRMISH_HUMANS + SKIRMISH_COMPUTERS), stats.atEnd.size()) << whole.Describe();
        int shipsKilled = 0;
        for (const auto& [slot, end] : stats.atEnd)
        {
            SCOPED_TRACE("slot " + std::to_string(slot));
            EXPECT_GE(end.tick, SKIRMISH_TICKS);
            shipsKilled += end.killed;
            if (slot < SKIRMISH_HUMANS)
            {
                continue;
            }
            const PlayerDeeds& start = stats.atStart.at(slot);
            EXPECT_GE(end.colonised - start.colonised, 2);
            EXPECT_GE(end.ships - start.ships, 10) << "ships built, beyond the " << start.ships << " it started with";
            EXPECT_GE(end.research - start.research, 3);
        }
        EXPECT_GE(shipsKilled, 1) << "no ship was destroyed in a fight";
    }
}
