// An info card as the detail window builds it every frame: 40 string-table
// lines with a tab stop and a value each, measured and then drawn, with 500
// distinct line IDs in the line cache.
//  - BM_InfoCardBothPasses: both passes of the 40-line card.
//    Target (Release): under 50 microseconds. The counter "allocations" is
//    the heap allocations of all the frames after the first: it must stay 0
//    (lines come from the cache, values are filled in place).
//  - BM_EntityGroupBuild: EntityGroup::Build over a band-box selection of
//    1,000 frigates of four owners, which the group card rebuilds every
//    frame. Target (Release): under 100 microseconds.

#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/EntityGroup.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardDef.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Support/AllocationCount.h"
#include "Support/TestEntity.h"
#include "Support/TestStringTable.h"
#include "Support/TestTextMeasurer.h"
#include "Support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int CACHED_LINE_COUNT = 500;
        constexpr int CARD_LINE_COUNT = 40;

        void BuildCard(InfoCard& card, const std::vector<std::u16string>& ids, const std::vector<std::u16string>& values)
        {
            for (int i = 0; i < CARD_LINE_COUNT; ++i)
            {
                card.AddStringLine(ids[i].c_str(), InfoCardStringInfo(values[i].c_str(), Color(1, 1, 1, 1)));
                if (i % 10 == 9)
                {
                    card.AddCategoryGap();
                }
            }
        }

        void BM_InfoCardBothPasses(benchmark::State& state)
        {
            std::vector<std::pair<std::string, std::string>> entries;
            std::vector<std::u16string> ids;
            std::vector<std::u16string> values;
            for (int i = 0; i < CACHED_LINE_COUNT; ++i)
            {
                const std::string id = "IDS_BENCH_LINE_" + std::to_string(i);
                entries.emplace_back(id, "Value " + std::to_string(i) + "*SPACING120*VALUE0");
                ids.emplace_back(id.begin(), id.end());
                const std::string value = std::to_string(i * 7);
                values.emplace_back(value.begin(), value.end());
            }
            Test::TestStringTable strings(entries);
            Test::TestTextMeasurer measurer(7, 14);
            InfoCardDef def;
            def.fontDefault = FontID::InfoCardStandard;
            def.categoryGapHeight = 6;
            for (const std::u16string& id : ids)
            {
                InfoCardStringInfo::GetLine(id.c_str());
            }

            const auto frame = [&] {
                Point measured;
                InfoCard measuring(def, Point(), 1.0f, false, measured);
                BuildCard(measuring, ids, values);
                Point drawn;
                InfoCard drawing(def, Point(600, 300), 1.0f, true, drawn);
                BuildCard(drawing, ids, values);
                g_WindowPainter.Flush();
                return drawn;
            };
            frame();
            const long long before = Bench::GetAllocationCount();
            for (auto _ : state)
            {
                benchmark::DoNotOptimize(frame());
            }
            state.counters["allocations"] = double(Bench::GetAllocationCount() - before);
            InfoCardStringInfo::ClearCache();
        }
        BENCHMARK(BM_InfoCardBothPasses)->Unit(benchmark::kMicrosecond);

        void BM_EntityGroupBuild(benchmark::State& state)
        {
            Test::TestWorld world(4);
            EntityList selection;
            for (int i = 0; i < 1000; ++i)
            {
                Test::TestEntity& ship = world.Create(Test::TestKind::Frigate);
                ship.GetIPlayerOwnedPtr()->SetPlayerIndex(i % 4, 0);
                selection.PushBack(&ship);
            }
            EntityGroup group;
            for (auto _ : state)
            {
                group.Clear();
                group.Build(selection, true);
                benchmark::DoNotOptimize(group.GetItems().Size());
            }
            state.counters["items"] = double(group.GetItems().Size());
            selection.Clear();
        }
        BENCHMARK(BM_EntityGroupBuild)->Unit(benchmark::kMicrosecond);
    }
}

BENCHMARK_MAIN();
