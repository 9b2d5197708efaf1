#pragma once
// Timer<N> measures the seconds since it was started against one of the two
// clocks of the time system: Timer<0> against real time, Timer<1> against
// game time. Only game-time timers are saved with a game: real time means
// nothing to another run.
//
// The elapsed time never goes below 0. A clock set back before the start (the
// game time is reset when a game starts or a saved game loads) reads as 0;
// a step back of more than 0.1 s is reported, as it means a timer outlived
// the game it was started in. A timer read before it was started is
// reported and measures from 0.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"

namespace Kvar
{
    template <int N>
    class Timer : public Archivable
    {
        static_assert(N == 0 || N == 1, "Timer<0> measures real time, Timer<1> game time");

    public:
        Timer() = default;
        virtual ~Timer() = default;

        // A game-time timer is "IsValid" and "StartTime"; a real-time timer
        // refuses, reported, and reads or writes nothing.
        void Read(Archive& archive) override
        {
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

        // Marks the timer valid and takes the clock's present value as its start.
        void Start()
        {
            m_IsValid = true;
            m_StartTime = GetClockTime();
        }

        // Marks the timer valid with a start time of the caller's (a timer
        // that should already have run a while when it is made).
        void StartAt(float startTime)
        {
            m_IsValid = true;
            m_StartTime = startTime;
        }

        float GetElapsedTime() const
        {
            Verify(m_IsValid);
            const float timeElapsed = GetClockTime() - m_StartTime;
            Verify(timeElapsed >= -0.1f);
            return timeElapsed >= 0.0f ? timeElapsed : 0.0f;
        }

        bool IsValid() const { return m_IsValid; }
        float GetStartTime() const { return m_StartTime; }

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            if constexpr (N == 0)
            {
                Verify(false);
            }
            else
            {
                io.Bool(u"IsValid", m_IsValid);
                io.Float(u"StartTime", m_StartTime);
            }
        }

        static float GetClockTime()
        {
            if constexpr (N == 0)
            {
                return g_TimeSystem.GetRealTime();
            }
            else
            {
                return float(g_TimeSystem.GetGameSeconds());
            }
        }

        bool m_IsValid = false;
        float m_StartTime = 0.0f;
    };
}
