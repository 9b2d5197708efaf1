/*
 * Checks Timer on both of its clocks, the functions that format a time and fetch the local date,
 * and how a timer is stored. Timer<1> measures the global game time of g_TimeSystem and Timer<0>
 * the real time, here supplied by FakeClock. A test sets the time, starts the timer, moves the
 * time and compares the elapsed seconds, while ReportCapture confirms which reports were raised.
 * Game time is shared by all tests, so a scope object puts it back to 0.
 */
#include "Engine/Time/Timer.h"
#include "Engine/Time/TimeFunctions.h"

#include "Engine/Platform/LocalTime.h"
#include "Engine/String/String.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // Sets the global game time for a test and puts it back to 0 after.
        class GameTimeScope
        {
        public:
            explicit GameTimeScope(Kvar::Test::ReportCapture& capture) : m_Capture(capture) {}
            ~GameTimeScope() { Set(0.0); }

            // Empties the whole capture, so a test has to check earlier reports before it sets the
            // time again.
            void Set(double seconds)
            {
                g_TimeSystem.SetGameTime(0, seconds);
                // The time system's own debug line about it.
                m_Capture.TakeAll();
            }

        private:
            // Declare the capture before this object: the destructor still uses it through Set.
            Kvar::Test::ReportCapture& m_Capture;
        };
    }

    TEST(Timer, GameTimerNeverGoesBelowZero)
    {
        struct Case
        {
            double start;
            double now;
            float expected;
            bool reportsStepBack;
        };
        // The times are exact binary fractions, so the results can be compared without a
        // tolerance. From 1.0 to 0.9375 is 0.0625 s back and silent; to 0.875 is 0.125 s back,
        // past the 0.1 s limit, and reported. The elapsed time is 0 either way.
        const Case cases[] = {
            {2.0, 3.5, 1.5f, false},
            {2.0, 2.0, 0.0f, false},
            {1.0, 0.9375, 0.0f, false}, // a small step back is rounding, not a fault
            {1.0, 0.875, 0.0f, true},   // more than 0.1 s back
            {5.0, 0.0, 0.0f, true},     // the game time was reset under a running timer
        };
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            GameTimeScope gameTime(capture);
            gameTime.Set(c.start);
            Timer<1> timer;
            timer.Start();
            EXPECT_TRUE(timer.IsValid());
            EXPECT_EQ(float(c.start), timer.GetStartTime());
            gameTime.Set(c.now);
            EXPECT_EQ(c.expected, timer.GetElapsedTime()) << c.start << " -> " << c.now;
            if (c.reportsStepBack)
            {
                capture.Expect({u"timeElapsed >= -0.1f"});
            }
            capture.ExpectNone();
        }
    }

    TEST(Timer, RealTimerFollowsTheClock)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::FakeClock clock;
        // Set before Start, which notes the current time: 2000 ms gives a start of 2.0, and at
        // 4000 ms 2.0 seconds have passed.
        clock.SetRealTime(2000);
        Timer<0> timer;
        timer.Start();
        EXPECT_EQ(2.0f, timer.GetStartTime());
        clock.SetRealTime(4000); // whole seconds are exact in float
        EXPECT_EQ(2.0f, timer.GetElapsedTime());
        capture.ExpectNone();
    }

    // The start time of an unstarted timer is 0, so 2500 ms on the clock read as 2.5 s elapsed.
    // The value is still returned; only the report tells that Start was not called.
    TEST(Timer, AnUnstartedTimerIsReportedAndMeasuresFromZero)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::FakeClock clock;
        clock.SetRealTime(2500);
        const Timer<0> timer;
        EXPECT_FALSE(timer.IsValid());
        EXPECT_EQ(2.5f, timer.GetElapsedTime());
        capture.Expect({u"m_IsValid"});
    }

    TEST(TimeFunctions, FormatTimeRoundsEachPart)
    {
        struct Case
        {
            // Initialised as seconds, minutes, hours, the reverse of the printed order.
            TimeOfDay time;
            const char16_t* expected;
        };
        // Each part is rounded on its own without a carry, so 59.6 s prints as 60 and the minute
        // stays 0. Hours are not padded and may pass 24.
        const Case cases[] = {
            {{5.0f, 3.0f, 2.0f}, u"2:03:05"},
            {{59.6f, 0.0f, 0.0f}, u"0:00:60"},
            {{0.4f, 59.0f, 11.0f}, u"11:59:00"},
            {{9.5f, 9.0f, 100.0f}, u"100:09:10"}, // halves round to even, as printf does
        };
        Kvar::Test::ReportCapture capture;
        for (const Case& c : cases)
        {
            EXPECT_EQ(std::u16string(c.expected), FormatTime(c.time));
        }
        TimeOfDay split{};
        // 3661 = 3600 + 60 + 1, one of each part.
        EXPECT_EQ(std::u16string(u"1:01:01"), FormatTime(String::SplitTimeOfDay(split, 3661.0f)));
        capture.ExpectNone();
    }

    TEST(TimeFunctions, LocalDateTimeComesFromThePlatform)
    {
        const auto fixed = [](DateTime& dateTime) {
            // The values all differ, so two swapped fields would show. The day of the week, 3,
            // stands before the day of the month, 16.
            dateTime = DateTime{2007, 5, 3, 16, 23, 59, 58, 999};
        };
        const Platform::LocalTimeSource previous = Platform::SetLocalTimeSource(fixed);
        DateTime dateTime;
        DateTime& result = GetLocalDateTime(dateTime);
        // Put back before the checks, so later tests get the real local time whatever happens
        // below.
        Platform::SetLocalTimeSource(previous);
        EXPECT_EQ(&dateTime, &result);
        EXPECT_EQ(2007, dateTime.m_Year);
        EXPECT_EQ(5, dateTime.m_Month);
        EXPECT_EQ(3, dateTime.m_DayOfWeek);
        EXPECT_EQ(16, dateTime.m_Day);
        EXPECT_EQ(23, dateTime.m_Hour);
        EXPECT_EQ(59, dateTime.m_Minute);
        EXPECT_EQ(58, dateTime.m_Second);
        EXPECT_EQ(999, dateTime.m_Millisecond);
    }

    // What is stored is the absolute game time of the start, not the elapsed time. A timer read
    // back therefore measures correctly only against a game time that continues from the stored
    // one.
    TEST(Timer, AGameTimerIsStoredAsValidityAndStart)
    {
        Kvar::Test::ReportCapture capture;
        GameTimeScope gameTime(capture);
        gameTime.Set(12.5);
        Timer<1> timer;
        timer.Start();
        EXPECT_EQ(std::string("\xEF\xBB\xBF"
                              "TXT\r\n"
                              "Timer\r\n"
                              "\tIsValid TRUE\r\n"
                              "\tStartTime 12.500000\r\n"),
                  Kvar::Test::WriteArchiveFile(timer, u"Timer", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(timer, u"Timer");
        Timer<1> read;
        Kvar::Test::ReadArchiveFile(Kvar::Test::WriteArchiveFile(timer, u"Timer", ArchiveForm::Binary, false), read,
                                    u"Timer", false);
        EXPECT_TRUE(read.IsValid());
        EXPECT_EQ(12.5f, read.GetStartTime());
        capture.ExpectNone();
    }

    // Both directions raise a report and leave the archive untouched, and Read does not make the
    // timer valid.
    TEST(Timer, ARealTimerIsNeverStored)
    {
        Kvar::Test::ReportCapture capture;
        Timer<0> timer;
        Kvar::Test::TraceArchive written;
        timer.Write(written);
        capture.Expect({u"false"});
        EXPECT_TRUE(written.GetTrace().empty());
        Kvar::Test::TraceArchive read;
        timer.Read(read);
        capture.Expect({u"false"});
        EXPECT_TRUE(read.GetTrace().empty());
        EXPECT_FALSE(timer.IsValid());
    }
}
