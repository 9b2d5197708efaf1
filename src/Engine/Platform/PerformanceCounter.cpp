/*
 * Inverts the steady clock's tick period: a period of 1/1000000000 second gives 1000000000.
 */
#include "Engine/Platform/PerformanceCounter.h"

#include <chrono>

namespace Kvar::Platform
{
    int64_t GetPerformanceCounterFrequency()
    {
        using Period = std::chrono::steady_clock::period;
        return int64_t(Period::den / Period::num);
    }
}
