#pragma once

#include "Game/Galaxy/MarketDef.h"

namespace Kvar::Test
{
    // Buy 20 and sell 10 at shift 0, both rising with the shift (the sell
    // price by half as much); ordinary legs of 2 to 4 s towards 0.3 to
    // 0.7; booms and crashes of 30 to 60 s, starting with a leg of 1 to
    // 2 s; 50 units per player, net, start a boom and -50 a crash.
    inline MarketDef MakeTestMarketDef()
    {
        MarketDef def;
        def.sellPrice = 10.0f;
        def.buyPrice = 20.0f;
        def.priceIncreaseAtMaxShift = 40.0f;
        def.minTimeForMarketChange = 2.0f;
        def.maxTimeForMarketChange = 4.0f;
        def.minTimeToCrashOrBoom = 1.0f;
        def.maxTimeToCrashOrBoom = 2.0f;
        def.minLengthOfCrashOrBoom = 30.0f;
        def.maxLengthOfCrashOrBoom = 60.0f;
        def.normalMarketMinShift = 0.3f;
        def.normalMarketMaxShift = 0.7f;
        def.boomThresholdPerPlayer = 50.0f;
        def.crashThresholdPerPlayer = -50.0f;
        def.boomMinShift = 0.8f;
        def.crashMaxShift = 0.2f;
        def.netChangeForCrash = 0.0f;
        def.netChangeForBoom = 0.0f;
        return def;
    }
}
