#pragma once
// The real time at which the last simulation tick ran. The game's loop marks
// each tick; drawing interpolates between simulation samples by the real
// time since then, so motion stays smooth between ticks.

namespace Kvar
{
    class SimulationTickTime
    {
    public:
        // At each simulation tick: the real time now is the tick's.
        static void MarkTick();
        // Seconds of real time since the last mark (never negative); the
        // real time itself before the first mark.
        static double GetRealTimeSinceLastTick();
    };
}
