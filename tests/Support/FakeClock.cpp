/*
 * Feeds the platform clock from one static value, shared by all FakeClock objects, until
 * destruction passes a null source.
 */
#include "Support/FakeClock.h"

#include "Engine/Platform/MillisecondClock.h"
#include "Engine/Time/TimeSystem.h"

namespace Kvar::Test
{
    namespace
    {
        uint32_t s_Now = 0;

        uint32_t ReadFakeClock()
        {
            return s_Now;
        }
    }

    FakeClock::FakeClock()
    {
        s_Now = g_TimeSystem.GetStartMilliseconds();
        Platform::SetMillisecondSource(ReadFakeClock);
    }

    FakeClock::~FakeClock()
    {
        Platform::SetMillisecondSource(nullptr);
    }

    void FakeClock::SetRealTime(uint32_t milliseconds)
    {
        // Set from the origin, not added to the current value, so time can also go back.
        s_Now = g_TimeSystem.GetStartMilliseconds() + milliseconds;
    }
}
