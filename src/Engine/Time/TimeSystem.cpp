/*
 * Keeps a real clock, counted from construction on the platform's millisecond clock, beside a game
 * clock and a frame counter that move only when a caller sets or advances them.
 */
#include "Engine/Time/TimeSystem.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/MillisecondClock.h"

namespace Kvar
{
    TimeSystem::TimeSystem()
    {
        VerifyText(Platform::BeginTimerPeriod(), u"mmr == ToUInt(TIMERR_NOERROR)");
        m_StartTime = Platform::GetMilliseconds();
    }

    TimeSystem::~TimeSystem()
    {
        VerifyText(Platform::EndTimerPeriod(), u"mmr == ToUInt(TIMERR_NOERROR)");
        m_IsValid = false;
    }

    float TimeSystem::GetRealTime() const
    {
        Verify(m_IsValid);
        // Unsigned subtraction survives a wrap: a start of 4294967290 and a clock of 10 give 16
        // ms. From 2^31 ms on, the signed value is negative, and adding 2^32 below restores the
        // true count, which a double holds exactly.
        const int32_t d = int32_t(Platform::GetMilliseconds() - m_StartTime);
        double x = double(d);
        if (d < 0)
        {
            x += 4294967296.0;
        }
        return float(x * double(0.001f));
    }

    int TimeSystem::GetGameTimeTick() const
    {
        Verify(m_IsValid);
        return m_GameTimeTick;
    }

    double TimeSystem::GetGameSeconds() const
    {
        Verify(m_IsValid);
        return m_GameSeconds;
    }

    int TimeSystem::GetTick() const
    {
        Verify(m_IsValid);
        return m_FrameTick;
    }

    void TimeSystem::SetGameTime(int tick, double seconds)
    {
        KVAR_DEBUG_PRINT(u"TimeSystem: GameTime Set. [Tick=%d] [Seconds=%.2f]\n", tick, seconds);
        m_GameTimeTick = tick;
        m_GameSeconds = seconds;
    }

    void TimeSystem::AdvanceGameTime()
    {
        ++m_GameTimeTick;
        m_GameSeconds += double(0.01f);
    }

    void TimeSystem::AdvanceFrameTick()
    {
        ++m_FrameTick;
    }
}
