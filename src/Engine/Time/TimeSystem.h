#pragma once
// The two clocks of the system. Real time is seconds since the time system
// was constructed, from the platform's 32-bit millisecond clock (correct
// across one wrap). Game time is a tick counter with its game seconds, which
// the game layer advances by one tick of 0.01 s per simulation step. The
// accessors check that the time system is alive; a read after its
// destruction is reported and still answers.

#include <cstdint>

namespace Kvar
{
    class TimeSystem
    {
    public:
        TimeSystem();
        ~TimeSystem();
        TimeSystem(const TimeSystem&) = delete;
        TimeSystem& operator=(const TimeSystem&) = delete;

        float GetRealTime() const;
        int GetGameTimeTick() const;
        double GetGameSeconds() const;
        int GetTick() const;
        // The millisecond clock's value at construction, from which real time counts.
        uint32_t GetStartMilliseconds() const { return m_StartTime; }

        void SetGameTime(int tick, double seconds);
        // One simulation tick: tick + 1 and seconds + 0.01f widened to double,
        // so 100 ticks make one game second up to that rounding.
        void AdvanceGameTime();
        // Raised once per frame of the main loop.
        void AdvanceFrameTick();

    private:
        int m_GameTimeTick = 0;
        double m_GameSeconds = 0.0;
        int m_FrameTick = 0;
        uint32_t m_StartTime = 0;
        bool m_IsValid = true;
    };

    extern TimeSystem g_TimeSystem;
}
