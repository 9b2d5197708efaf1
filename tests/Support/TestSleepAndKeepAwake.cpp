/*
 * Swaps the platform's sleep and execution-state hooks for functions that only write down their
 * arguments. The hooks are plain functions with no object to reach, so the records are static and
 * shared by all instances.
 */
#include "Support/TestSleepAndKeepAwake.h"

#include "Engine/Platform/KeepAwake.h"

namespace Kvar::Test
{
    namespace
    {
        void RecordSleep(uint32_t milliseconds)
        {
            TestSleepAndKeepAwake::Sleeps().push_back(milliseconds);
        }

        uint32_t RecordKeepAwake(uint32_t flags)
        {
            std::vector<uint32_t>& requests = TestSleepAndKeepAwake::KeepAwakeRequests();
            // Hands back the flags of the request before: asking for 5 and then 3 returns 0 and
            // then 5.
            const uint32_t previous = requests.empty() ? 0 : requests.back();
            requests.push_back(flags);
            return previous;
        }
    }

    TestSleepAndKeepAwake::TestSleepAndKeepAwake()
    {
        // The records outlive each instance, so entries from an earlier test must go before the
        // hooks are set.
        Sleeps().clear();
        KeepAwakeRequests().clear();
        Platform::SetSleeper(&RecordSleep);
        Platform::SetExecutionStateHandler(&RecordKeepAwake);
    }

    TestSleepAndKeepAwake::~TestSleepAndKeepAwake()
    {
        // Clears the hooks instead of restoring earlier ones, so instances must not overlap.
        Platform::SetSleeper(nullptr);
        Platform::SetExecutionStateHandler(nullptr);
    }

    std::vector<uint32_t>& TestSleepAndKeepAwake::Sleeps()
    {
        static std::vector<uint32_t> sleeps;
        return sleeps;
    }

    std::vector<uint32_t>& TestSleepAndKeepAwake::KeepAwakeRequests()
    {
        static std::vector<uint32_t> requests;
        return requests;
    }
}
