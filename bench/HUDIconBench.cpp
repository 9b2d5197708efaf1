// One frame of the main view's HUD icons at the icon list's cap: 1,999
// units' icon layers (frame, fill, the six bar places, the overlay) built
// as the main-view answers build them and queued into the window painter,
// then the painter flushed (no device: the program's path).
//  - BM_HUDIconFrame. Target (Release): under 1 ms, and no allocation after
//    the first frame (counter allocs_per_frame). A third of the units are
//    selected, a third damaged (their fill pulses), every one with hull and
//    shields, so every layer does its full work. The painter's stores hold
//    fewer rectangles than the frame's bars: the rest are refused (one
//    warning in the painter's life), as the game's painter would.

#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/HUDIcon.h"
#include "Game/HUD/HUDIconDef.h"
#include "Game/HUD/HUDIconOverlayDef.h"
#include "Support/AllocationCount.h"
#include "Support/TestEntity.h"
#include "Support/TestWorld.h"

#include "Support/SmokeRun.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Kvar
{
    namespace
    {
        // A smoke run (Support/SmokeRun.h) makes a fifth of them.
        const int ICON_COUNT = Bench::IsSmokeRun() ? 399 : 1999;
        constexpr int ICON_SIZE = 24;

        void BM_HUDIconFrame(benchmark::State& state)
        {
            Test::TestWorld world{2};
            world.localPlayerIndex = 0;
            world.constants.considerBeingDamagedTime = 1000.0f;
            world.TickUntil(1.0);
            HUDIconDef def;
            def.barHeight = 2;
            def.barVerticalGap = 1;
            def.barHorizontalGap = 1;
            def.barsOffsetFromIconEdge = 4;
            HUDIconDef* previous = HUDIcon::SetDef(&def);
            HUDIconOverlayDef overlays;
            std::vector<Entity*> units;
            for (int i = 0; i < ICON_COUNT; ++i)
            {
                Test::TestEntity& unit = world.Create(Test::TestKind::Frigate | Test::TestKind::Damage);
                unit.hasUserInterface = true;
                unit.baseMaxHullPoints = 100.0f;
                unit.baseMaxShieldPoints = 50.0f;
                unit.SetCurrentHullPoints(80.0f);
                unit.SetCurrentShieldPoints(25.0f);
                unit.SetPlayerIndex(i % 2, 0);
                unit.isSelected = i % 3 == 0;
                if (i % 3 == 1)
                {
                    unit.ApplyDamage(nullptr, 1.0f, true, false, DamageInfo());
                }
                units.push_back(&unit);
            }

            long long allocations = 0;
            bool isFirst = true;
            for (auto _ : state)
            {
                const long long before = Bench::GetAllocationCount();
                LayeredItem list;
                for (int i = 0; i < ICON_COUNT; ++i)
                {
                    const int x = (i % 50) * 30;
                    const int y = (i / 50) * 30;
                    const Rectangle area(x, y, x + ICON_SIZE, y + ICON_SIZE);
                    list.Reset(1);
                    HUDIcon::RenderUnderlays(units[size_t(i)], list, area, 1.0f, false, false);
                    HUDIcon::Render(list, units[size_t(i)], Point(area.GetCenter().x, area.bottom),
                                    ICON_SIZE - def.barsOffsetFromIconEdge, 1.0f);
                    HUDIcon::RenderOverlay(false, list, area, 1.0f, *units[size_t(i)], 0, overlays);
                    g_WindowPainter.AddLayeredItem(list);
                }
                g_WindowPainter.Flush();
                if (!isFirst)
                {
                    allocations += Bench::GetAllocationCount() - before;
                }
                isFirst = false;
            }
            state.counters["allocs_per_frame"] =
                state.iterations() > 1 ? double(allocations) / double(state.iterations() - 1) : 0.0;
            state.counters["icons_per_second"] =
                benchmark::Counter(double(ICON_COUNT) * double(state.iterations()), benchmark::Counter::kIsRate);
            HUDIcon::SetDef(previous);
        }

        BENCHMARK(BM_HUDIconFrame)->Unit(benchmark::kMicrosecond);
    }
}

BENCHMARK_MAIN();
