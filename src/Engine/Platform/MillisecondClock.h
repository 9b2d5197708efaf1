#pragma once
// The platform's millisecond clock: a 32-bit counter that wraps about every
// 49.7 days, standing in for the system's multimedia timer. Tests replace the
// source to drive time by hand.

#include <cstdint>

namespace Kvar::Platform
{
    uint32_t GetMilliseconds();

    // nullptr restores the system clock.
    using MillisecondSource = uint32_t (*)();
    void SetMillisecondSource(MillisecondSource source);

    // The 1 ms timer resolution requests of the original platform; this one
    // always has it, so they only succeed.
    bool BeginTimerPeriod();
    bool EndTimerPeriod();
}
