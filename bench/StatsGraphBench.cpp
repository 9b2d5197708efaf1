// The statistics screen's graph, painted every frame while the screen is
// shown: one page of ten players in the game over a full ring of 500
// samples, each player's line built across the graph, the three labels,
// then the painter flushed on the tests' recording device (log off).
//  - BM_StatsGraphPaint: the page's paint and the flush. Target (Release):
//    under 2 ms a paint.

#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/GameStats.h"
#include "Game/Player/PlayerStats.h"
#include "Game/Window/Screens/PlayerThemeButtonDef.h"
#include "Game/Window/Screens/StatsContentWindow.h"
#include "Game/Window/Screens/StatsContentWindowSharedDef.h"
#include "Game/Window/Screens/StatsScreenGame.h"
#include "Prim2DBenchDevice.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int PLAYERS = 10;

        // The game as the page sees it. Only the stats, the player setup and the clock carry data;
        // themes are null and the callbacks do nothing. setup is borrowed and must be set before
        // the page is painted.
        class BenchStatsGame final : public StatsScreenGame
        {
        public:
            const GameStats* GetGameStats() const override { return &stats; }
            const PlayerSetup* GetPlayerSetup() const override { return setup; }
            // Fixed at 60 seconds a sample: 500 samples give 30,000 seconds, whatever the time set
            // for each sample below.
            double GetGameSeconds() const override { return GameStats::MAX_SAMPLES * 60.0; }
            void ShowStatsCard(int, int, Brush*, const char16_t*) override {}
            void OnStatsScreenClosed() override {}
            Brush* GetPlayerTheme(int) override { return nullptr; }

            GameStats stats;
            const PlayerSetup* setup = nullptr;
        };

        // The group of the quests failed, the statistic drawn, and its row.
        std::pair<int, int> FindGraphedStat()
        {
            // Found by search, so the benchmark holds no fixed group or row; the first match wins.
            for (int group = 0; group < GameStats::GROUP_COUNT; ++group)
            {
                const GameStats::StatGroup list = GameStats::GetStatGroup(group);
                for (int row = 0; row < list.Size(); ++row)
                {
                    if (list[row] == GameStatType::QuestsFailed)
                    {
                        return {group, row};
                    }
                }
            }
            // Without a match the first row of the first group is returned, and the check of
            // GetSelectedStat then stops the benchmark.
            return {0, 0};
        }

        // The group's statistic names, so the page's list fills.
        std::vector<std::pair<std::string, std::string>> StatNames(int group)
        {
            std::vector<std::pair<std::string, std::string>> entries;
            for (const GameStatType::Enum stat : GameStats::GetStatGroup(group))
            {
                std::string id;
                const char16_t* textId = GameStatType::GetTextId(stat);
                // A null text ID reads as the empty string, so the loop ends at once and the
                // statistic gets no entry below.
                for (const char16_t* c = textId != nullptr ? textId : u""; *c != 0; ++c)
                {
                    // The cast keeps one byte, which is exact for plain ASCII IDs.
                    id += char(*c);
                }
                if (!id.empty())
                {
                    entries.emplace_back(id, id);
                }
            }
            return entries;
        }

        void BM_StatsGraphPaint(benchmark::State& state)
        {
            Test::TestPlayerGame world;
            world.Start(PLAYERS);
            for (int slot = 0; slot < PLAYERS; ++slot)
            {
                world.World().playerSetup.GetSlot(slot).status = PlayerSetupSlotStatus::AI;
            }
            // Handed over after the loop, so the player system gets the slots with their AI
            // status.
            world.World().playerSystem.SetPlayerSetup(world.World().playerSetup);
            BenchStatsGame game;
            game.setup = &world.World().playerSetup;
            game.stats.Reset();
            const auto [group, row] = FindGraphedStat();
            for (int sample = 0; sample < GameStats::MAX_SAMPLES; ++sample)
            {
                for (int player = 0; player < PLAYERS; ++player)
                {
                    // Values run from 0 to 96 as sawteeth, and the player term shifts each line:
                    // at sample 10 player 2 has (70 + 26) % 97 = 96, at sample 11 it has 103 % 97
                    // = 6. The lines so keep rising and dropping across the graph.
                    world.Player(player).GetPlayerMiscStats().Set(PlayerStats::MISC_QUESTS_FAILED,
                                                                  float((sample * 7 + player * 13) % 97));
                }
                // The clock is set before each sample, one interval further on, so samples are
                // taken at rising ticks from 0. A hundred ticks count as one second here.
                const int tick = sample * GameStats::SAMPLE_INTERVAL_TICKS;
                Test::SetGameTimeQuietly(tick, tick / 100.0);
                game.stats.Sample(world.World());
            }

            const Test::TestStringTable strings(StatNames(group));
            Prim2DBenchDevice device("kvar-stats-graph-bench");
            StatsContentWindowSharedDef shared;
            shared.graphArea = Rectangle(350, 40, 770, 580);
            shared.graphBackdropArea = Rectangle(346, 8, 774, 608);
            shared.minValueArea = Rectangle(266, 560, 346, 580);
            shared.maxValueArea = Rectangle(266, 8, 346, 28);
            shared.maxTimeArea = Rectangle(680, 584, 770, 604);
            shared.spacingBetweenGraphLines = 1;
            PlayerThemeButtonDef look;
            StatsContentWindow page(u"StatsContentWindow", look, shared, group, game);
            page.SetArea(Rectangle(200, 68, 980, 744));
            // Cleared first, so the row asked for is the only one selected.
            page.list.ClearSelection();
            page.list.SetItemSelected(row, true);
            // An empty list or a wrong row would leave the loop timing a page without the wanted
            // graph.
            if (page.GetSelectedStat() != int(GameStatType::QuestsFailed))
            {
                state.SkipWithError("the page selects no statistic");
                return;
            }
            int lines = 0;
            for (auto _ : state)
            {
                page.Paint(Point(-1, -1));
                // Read before Flush, while the lines are still queued; the last paint's figure is
                // kept for the counter.
                lines = g_WindowPainter.GetLineCount();
                g_WindowPainter.Flush();
            }
            // Lines queued a paint: one per player.
            state.counters["lines"] = lines;
        }
    }

    BENCHMARK(BM_StatsGraphPaint)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
