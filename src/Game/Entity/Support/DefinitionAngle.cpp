/*
 * Searches the floats next to the plain conversion for degrees that turn back into exactly the
 * given radians. Two cursors step outward together, so the first match that six decimals can hold
 * is also the nearest.
 */
#include "Game/Entity/Support/DefinitionAngle.h"

#include "Engine/Archive/NumberText.h"

#include <cmath>
#include <initializer_list>

namespace Kvar::DefinitionAngle
{
    float ToWrittenDegrees(float radians)
    {
        const float degrees = ToDegrees(radians);
        // Infinity and NaN have no useful neighbours to search.
        if (!std::isfinite(degrees))
        {
            return degrees;
        }
        // Nearest first: 0, one step down, one up, two down, ...
        constexpr int MOST_STEPS = 4;
        float below = degrees;
        float above = degrees;
        float anyBack = degrees;
        bool isAnyBack = false;
        for (int step = 0; step <= MOST_STEPS; ++step)
        {
            for (const float candidate : {below, above})
            {
                // The exact comparison is meant: one float off would change the angle held in
                // memory.
                if (FromDegrees(candidate) != radians)
                {
                    continue;
                }
                if (NumberText::KeepsSixDecimals(candidate))
                {
                    return candidate;
                }
                // Only the first, nearest match is kept as the fallback.
                if (!isAnyBack)
                {
                    anyBack = candidate;
                    isAnyBack = true;
                }
            }
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
        }
        return anyBack;
    }
}
