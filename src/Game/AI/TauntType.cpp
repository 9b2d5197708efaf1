/*
 * Looks up how long a taunt kind must rest, from a fixed table indexed by the enum value.
 */
#include "Game/AI/TauntType.h"

namespace Kvar
{
    // Seconds that must pass before the local player hears the same kind again.
    float TauntType::GetMinInterval(int e)
    {
        // Rows follow the order of KVAR_TAUNT_TYPE, so a new kind needs its row at the same
        // position. The 20 seconds at index 44, for example, belong to AllyResourcesReceived, and
        // 0 sets no wait.
        static constexpr float MIN_INTERVALS[] = {
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            60.0f,
            60.0f,
            60.0f,
            60.0f,
            60.0f,
            60.0f,
            60.0f,
            20.0f,
            60.0f,
            60.0f,
            60.0f,
            60.0f,
            60.0f,
            300.0f,
            300.0f,
            180.0f,
            180.0f,
            180.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            60.0f,
        };
        // Catches a missing or surplus row at build time, but not two rows in the wrong order.
        static_assert(sizeof(MIN_INTERVALS) / sizeof(MIN_INTERVALS[0]) == EnumSize);
        // The parameter is a plain int, so both ends are checked before indexing; -1 is no valid
        // interval and marks the failure.
        if (e < 0 || e >= EnumSize)
        {
            Verify(false);
            return -1.0f;
        }
        return MIN_INTERVALS[e];
    }
}
