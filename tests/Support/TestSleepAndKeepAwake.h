#pragma once
// For the length of a test, the platform's sleep and keep-awake requests
// are recorded here instead: nothing waits.

#include <cstdint>
#include <vector>

namespace Kvar::Test
{
    class TestSleepAndKeepAwake
    {
    public:
        TestSleepAndKeepAwake();
        ~TestSleepAndKeepAwake();
        TestSleepAndKeepAwake(const TestSleepAndKeepAwake&) = delete;
        TestSleepAndKeepAwake& operator=(const TestSleepAndKeepAwake&) = delete;

        // In milliseconds, in order.
        static std::vector<uint32_t>& Sleeps();
        // The execution state flags asked for, in order.
        static std::vector<uint32_t>& KeepAwakeRequests();
    };
}
