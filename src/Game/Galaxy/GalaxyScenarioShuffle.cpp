/*
 * Builds a random order of positions by drawing from a list of those not yet taken.
 */
#include "Game/Galaxy/GalaxyScenarioShuffle.h"

#include "Engine/Math/RandomStream.h"

namespace Kvar::GalaxyScenarioShuffle
{
    DynamicVector<int, 1> MakeOrder(int count, RandomStream& stream)
    {
        DynamicVector<int, 1> remaining;
        DynamicVector<int, 1> order;
        // A count of zero or less gives an empty order and takes no draw from the stream.
        if (count <= 0)
        {
            return order;
        }
        remaining.SetMaxSize(count, false);
        order.SetMaxSize(count, false);
        for (int i = 0; i < count; ++i)
        {
            remaining.Add(i);
        }
        while (!remaining.IsEmpty())
        {
            const int k = stream.RandomIndex(remaining.Size());
            order.Add(remaining[k]);
            // From 0 1 2 3, k = 1 orders 1 and leaves 0 2 3; k = 1 again then orders 2.
            remaining.Erase(remaining.Begin() + k);
        }
        return order;
    }
}
