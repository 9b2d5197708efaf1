// The computer players' unit steps at the pools' scale: the AI update
// system's step of the galaxy tick (the order AI's fast and slow steps, the
// fighter routines, the planet AI) over the generated galaxy filled to the
// pools' capacities (Support/GeneratedGalaxy.h), half of every player's
// units among the next player's in its home well, so that ten wells fight.
//  - BM_UnitAISteps: one fast cycle of 50 ticks after a cycle of warm-up (so
//    that every unit has had its first step); counters: the mean and the
//    largest AI step of a tick, the whole tick's mean, the unit steps heard
//    and the heap allocations in the AI step, also per unit step. Target
//    (Release): mean AI step under 2 ms, no heap allocation in the AI step
//    (the target holders' note tables grow between ticks, a doubling ahead
//    of their notes, TargetHolders::MakeRoom; the computer players' searches are
//    sized at the AI system's first tick, before the cycle). The galaxy's
//    checksum and the deterministic stream's state are printed at the end:
//    a change for speed must leave both as they were.

#include "Engine/Time/TimeSystem.h"
#include "Game/Galaxy/AIUpdateSystem.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Support/GeneratedGalaxy.h"
#include "Support/SmokeRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr int UNIT_AI_CYCLE = AIUpdateSystem::UNIT_FAST_PERIOD;

        class CountingAI final : public AIStepObserver
        {
        public:
            void OnAIStep(Step step, Entity&) override
            {
                if (step != PlayerAIStep && step != AllianceOffers)
                {
                    ++unitSteps;
                }
            }
            long long unitSteps = 0;
        };

        void BM_UnitAISteps(benchmark::State& state)
        {
            Bench::GeneratedGalaxy scene(Bench::GeneratedGalaxy::Units::HalfFighting);
            Galaxy& galaxy = scene.GetGalaxy();
            scene.PrintEntityCounts("at the start");
            for (int tick = 0; tick < UNIT_AI_CYCLE; ++tick)
            {
                galaxy.Update();
                g_TimeSystem.AdvanceGameTime();
            }
            CountingAI ai;
            galaxy.GetSystems()->ai.SetStepObserver(&ai);
            Bench::StepClock steps;
            galaxy.GetSystems()->SetTickObserver(&steps);
            double total = 0.0;
            int ticks = 0;
            for (auto _ : state)
            {
                total += steps.Tick(galaxy);
                ++ticks;
            }
            galaxy.GetSystems()->ai.SetStepObserver(nullptr);
            const Bench::StepClock::Total aiStep = steps.Find(u"ai");
            state.counters["entities"] = double(scene.CountEntities());
            state.counters["meanAIStep_ms"] = 1000.0 * aiStep.seconds / double(std::max(ticks, 1));
            state.counters["largestAIStep_ms"] = 1000.0 * aiStep.largest;
            state.counters["meanTick_ms"] = 1000.0 * total / double(std::max(ticks, 1));
            state.counters["unitSteps"] = double(ai.unitSteps);
            state.counters["aiAllocations"] = double(aiStep.allocations);
            state.counters["allocationsPerUnitStep"] =
                double(aiStep.allocations) / double(std::max(ai.unitSteps, 1LL));
            state.counters["reports"] = double(scene.reports.count);
            steps.Print(total, ticks);
            scene.PrintEndState();
            scene.PrintEntityCounts("at the end");
            scene.reports.Print();
        }
        BENCHMARK(BM_UnitAISteps)->Iterations(Bench::FixedIterations(UNIT_AI_CYCLE))->Unit(benchmark::kMillisecond);
    }
}

BENCHMARK_MAIN();
