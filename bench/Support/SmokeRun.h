#pragma once
// CI runs every benchmark once with KVAR_BENCH_SMOKE set, to prove that it
// still builds and runs, not to measure it: a fixed iteration count then
// shrinks to a few, so a benchmark of thousands of ticks costs seconds under
// the sanitizers.

#include <algorithm>
#include <cstdlib>

namespace Kvar::Bench
{
    inline bool IsSmokeRun() { return std::getenv("KVAR_BENCH_SMOKE") != nullptr; }

    inline int FixedIterations(int count)
    {
        constexpr int SMOKE_ITERATIONS = 2;
        return IsSmokeRun() ? std::min(count, SMOKE_ITERATIONS) : count;
    }

    // A scene's scale in percent of a full one: a smoke run makes a tenth of
    // it at most (making, ticking and releasing a full galaxy under the
    // sanitizers takes many seconds, and proves nothing more there).
    inline int ScenePercent(int percent)
    {
        constexpr int SMOKE_PERCENT = 10;
        return IsSmokeRun() ? std::min(percent, SMOKE_PERCENT) : percent;
    }
}
