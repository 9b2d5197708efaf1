/*
 * Checks that TimeSystem turns a 32-bit millisecond clock into seconds that keep growing when the
 * clock wraps, and that game time advances in steps of 0.01f. The real-time test replaces the
 * platform clock by s_Now; this must happen before the TimeSystem is made, since it counts from
 * the clock value at its construction.
 */
#include "Engine/Time/TimeSystem.h"

#include "Engine/Platform/MillisecondClock.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace Kvar
{
    namespace
    {
        uint32_t s_Now = 0;
        uint32_t FakeClock() { return s_Now; }

        struct FakeClockScope
        {
            explicit FakeClockScope(uint32_t start) { s_Now = start; Platform::SetMillisecondSource(FakeClock); }
            ~FakeClockScope() { Platform::SetMillisecondSource(nullptr); }
        };
    }

    TEST(TimeSystem, RealTimeIsContinuousAcrossTheClockWrap)
    {
        Kvar::Test::ReportCapture capture;
        FakeClockScope clock(0xFFFFF000u);
        TimeSystem time;
        s_Now = 0xFFFFF000u + 1500u;
        EXPECT_FLOAT_EQ(1.5f, time.GetRealTime());
        s_Now = 0x00000FA0u; // wrapped: 4096 + 4000 ms after the start
        EXPECT_FLOAT_EQ(8.096f, time.GetRealTime());
        // 2^32 - 1 ms after the start. Floats of this size are 0.5 apart, hence the tolerance.
        s_Now = 0xFFFFEFFFu; // just short of a whole wrap
        EXPECT_NEAR(4294967.295, time.GetRealTime(), 0.5);
        capture.ExpectNone();
    }

    TEST(TimeSystem, GameTimeAdvancesInSinglePrecisionSteps)
    {
        Kvar::Test::ReportCapture capture;
        TimeSystem time;
        time.SetGameTime(7, 2.5);
        capture.Expect({u"TimeSystem: GameTime Set. [Tick=7] [Seconds=2.50]\n"});
        time.SetGameTime(0, 0.0);
        capture.TakeAll();
        for (int i = 0; i < 100; ++i)
        {
            time.AdvanceGameTime();
        }
        EXPECT_EQ(100, time.GetGameTimeTick());
        // 0.01f is slightly less than 0.01, so a hundred steps give about 0.99999998 and not 1.
        EXPECT_EQ(100 * double(0.01f), time.GetGameSeconds());
        EXPECT_NE(1.0, time.GetGameSeconds());
        EXPECT_EQ(0, time.GetTick());
        time.AdvanceFrameTick();
        EXPECT_EQ(1, time.GetTick());
        capture.ExpectNone();
    }
}
