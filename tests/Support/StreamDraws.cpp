/*
 * Counts draws by stepping its own copy of the stream until the seed matches the core's, so the
 * live stream is not moved.
 */
#include "Support/StreamDraws.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"

#include <cstdint>

namespace Kvar::Test
{
    int DrawsSince(RandomStream before)
    {
        const int32_t now = g_Core.GetDeterministicRandomStream().GetSeed();
        for (int draws = 0; draws < 100000; ++draws)
        {
            // Compared before drawing, so a stream that has not moved gives 0.
            if (before.GetSeed() == now)
            {
                return draws;
            }
            before.NextUnit();
        }
        return -1;
    }
}
