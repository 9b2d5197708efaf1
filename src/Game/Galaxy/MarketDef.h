#pragma once
// The market's tuning values ("marketDef" of the gameplay constants): base
// prices and their rise with the shift, the lengths of the shift curve's
// legs and of booms and crashes, the ranges of the shift targets, and the
// thresholds of net trading that start a boom or a crash. The values have no
// defaults of their own; a file's values that would divide by zero or invert
// a range are reported as they are read (the market guards against them).

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class MarketDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float sellPrice = 0.0f;
        float buyPrice = 0.0f;
        float priceIncreaseAtMaxShift = 0.0f;
        float minTimeForMarketChange = 0.0f;
        float maxTimeForMarketChange = 0.0f;
        float minTimeToCrashOrBoom = 0.0f;
        float maxTimeToCrashOrBoom = 0.0f;
        float minLengthOfCrashOrBoom = 0.0f;
        float maxLengthOfCrashOrBoom = 0.0f;
        float normalMarketMinShift = 0.0f;
        float normalMarketMaxShift = 0.0f;
        float boomThresholdPerPlayer = 0.0f;
        float crashThresholdPerPlayer = 0.0f;
        float boomMinShift = 0.0f;
        float crashMaxShift = 0.0f;
        float netChangeForCrash = 0.0f;
        float netChangeForBoom = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
