#pragma once
// How a connection's latency is shown (the escape menu's network page, the
// online lobby's player window): the one-way delay in whole milliseconds,
// in a colour from the interface's "negative" at 1000 ms or more through
// "warning" to "positive" at 50 ms or less.

#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    struct LatencyDisplay
    {
        Color color;
        FixedString<32> text;
    };

    // latency: the round trip in seconds; alpha multiplies each colour's own.
    LatencyDisplay GetLatencyDisplay(float latency, float alpha);
}
