/*
 * Counts milliseconds on the monotonic clock, or asks a replacement source when one is set.
 */
#include "Engine/Platform/MillisecondClock.h"

#include <ctime>

namespace Kvar::Platform
{
    namespace
    {
        uint32_t SystemMilliseconds()
        {
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            // Computed in 64 bits, then cut to the low 32: 4294968 s is 4294968000 ms, which comes
            // out as 704.
            return uint32_t(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
        }

        MillisecondSource s_Source = nullptr;
    }

    uint32_t GetMilliseconds()
    {
        return s_Source != nullptr ? s_Source() : SystemMilliseconds();
    }

    void SetMillisecondSource(MillisecondSource source)
    {
        s_Source = source;
    }

    bool BeginTimerPeriod()
    {
        return true;
    }

    bool EndTimerPeriod()
    {
        return true;
    }
}
