#pragma once
// The request that keeps the system, and maybe the display, from going to
// sleep while the game runs (the platform's thread execution state), and
// the wait of a frame that has nothing to draw.
//
// The program keeps the last keep-awake request (this platform has no power
// manager to tell) and really sleeps. Tests put in their own to record both
// and never wait.

#include <cstdint>

namespace Kvar::Platform
{
    namespace ExecutionState
    {
        constexpr uint32_t SYSTEM_REQUIRED = 0x00000001u;
        constexpr uint32_t DISPLAY_REQUIRED = 0x00000002u;
        // The request holds until the next one.
        constexpr uint32_t CONTINUOUS = 0x80000000u;
    }

    // Answers the previous request.
    uint32_t SetThreadExecutionState(uint32_t flags);
    // The main thread's wait (a frame with nothing to draw), through the
    // sleeper seam below.
    void Sleep(uint32_t milliseconds);
    // A worker thread's wait: always real, never through the seam, which
    // belongs to the main thread and may record or skip its waits.
    void SleepWorkerThread(uint32_t milliseconds);

    // nullptr restores the program's.
    using ExecutionStateHandler = uint32_t (*)(uint32_t flags);
    void SetExecutionStateHandler(ExecutionStateHandler handler);
    using Sleeper = void (*)(uint32_t milliseconds);
    void SetSleeper(Sleeper sleeper);
}
