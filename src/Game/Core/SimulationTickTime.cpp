/*
 * Keeps one shared real-time stamp that MarkTick overwrites and GetRealTimeSinceLastTick measures
 * from.
 */
#include "Game/Core/SimulationTickTime.h"

#include "Engine/Time/TimeSystem.h"

namespace Kvar
{
    namespace
    {
        constinit float s_LastTickRealTime = 0.0f;
    }

    void SimulationTickTime::MarkTick()
    {
        s_LastTickRealTime = g_TimeSystem.GetRealTime();
    }

    double SimulationTickTime::GetRealTimeSinceLastTick()
    {
        const double since = double(g_TimeSystem.GetRealTime()) - double(s_LastTickRealTime);
        // A clock behind the mark, 4.0 against 4.5, gives 0.
        return since > 0.0 ? since : 0.0;
    }
}
