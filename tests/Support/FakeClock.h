#pragma once
// Drives the platform's millisecond clock by hand for as long as it lives,
// so tests set the real time of g_TimeSystem to the millisecond.

#include <cstdint>

namespace Kvar::Test
{
    class FakeClock
    {
    public:
        // Starts at the time system's origin: real time 0.
        FakeClock();
        ~FakeClock();
        FakeClock(const FakeClock&) = delete;
        FakeClock& operator=(const FakeClock&) = delete;

        // Real time of g_TimeSystem, in milliseconds since its start.
        void SetRealTime(uint32_t milliseconds);
    };
}
