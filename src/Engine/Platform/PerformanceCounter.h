#pragma once
// The rate of the high-resolution counter the profiler's times are counted
// in, ticks per second.

#include <cstdint>

namespace Kvar::Platform
{
    int64_t GetPerformanceCounterFrequency();
}
