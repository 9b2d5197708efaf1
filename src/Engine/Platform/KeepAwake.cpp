/*
 * Routes the keep-awake request and the main thread's wait through two replaceable function
 * pointers. With no handler set, a request is merely remembered; with no sleeper set, the wait
 * really blocks the calling thread. SleepWorkerThread looks at neither pointer.
 */
#include "Engine/Platform/KeepAwake.h"

#include <chrono>
#include <thread>

namespace Kvar::Platform
{
    namespace
    {
        constinit uint32_t s_ExecutionState = 0;
        constinit ExecutionStateHandler s_ExecutionStateHandler = nullptr;
        constinit Sleeper s_Sleeper = nullptr;
    }

    uint32_t SetThreadExecutionState(uint32_t flags)
    {
        if (s_ExecutionStateHandler != nullptr)
        {
            return s_ExecutionStateHandler(flags);
        }
        // Swaps in the new flags: the first call answers 0, the next one the first call's flags.
        const uint32_t previous = s_ExecutionState;
        s_ExecutionState = flags;
        return previous;
    }

    void Sleep(uint32_t milliseconds)
    {
        if (s_Sleeper != nullptr)
        {
            s_Sleeper(milliseconds);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    void SleepWorkerThread(uint32_t milliseconds)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    void SetExecutionStateHandler(ExecutionStateHandler handler)
    {
        s_ExecutionStateHandler = handler;
    }

    void SetSleeper(Sleeper sleeper)
    {
        s_Sleeper = sleeper;
    }
}
