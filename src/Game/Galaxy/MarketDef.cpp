/*
 * Carries the market's tuning values between an archive and the fields of MarketDef. Read and
 * Write wrap the archive in their own io type and hand it to the same Transfer, so both directions
 * use one list of keys in one order. Along the way Transfer reports values that don't fit
 * together, but changes none of them.
 */
#include "Game/Galaxy/MarketDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* MARKET_DEF_INVERTED_RANGE = u"The range's maximum is below its minimum.";
    }

    // A field added here is both read and written; a second list would have to be kept in step by
    // hand.
    template <class IO>
    void MarketDef::Transfer(IO& io)
    {
        io.Float(u"sellPrice", sellPrice);
        io.Float(u"buyPrice", buyPrice);
        // The sell price's rise is scaled by sellPrice / buyPrice.
        ArchiveValueReport::ReportIf(io, buyPrice == 0.0f, u"buyPrice",
                                     u"A buy price of 0 divides by zero; the sell price then never rises.");
        io.Float(u"priceIncreaseAtMaxShift", priceIncreaseAtMaxShift);
        io.Float(u"minTimeForMarketChange", minTimeForMarketChange);
        io.Float(u"maxTimeForMarketChange", maxTimeForMarketChange);
        // The check stands after both ends, because on reading it would otherwise compare a value
        // not yet loaded. A minimum of 30 with a maximum of 20 is reported; equal ends pass.
        ArchiveValueReport::ReportIf(io, maxTimeForMarketChange < minTimeForMarketChange, u"maxTimeForMarketChange",
                                     MARKET_DEF_INVERTED_RANGE);
        io.Float(u"minTimeToCrashOrBoom", minTimeToCrashOrBoom);
        io.Float(u"maxTimeToCrashOrBoom", maxTimeToCrashOrBoom);
        ArchiveValueReport::ReportIf(io, maxTimeToCrashOrBoom < minTimeToCrashOrBoom, u"maxTimeToCrashOrBoom",
                                     MARKET_DEF_INVERTED_RANGE);
        io.Float(u"minLengthOfCrashOrBoom", minLengthOfCrashOrBoom);
        io.Float(u"maxLengthOfCrashOrBoom", maxLengthOfCrashOrBoom);
        ArchiveValueReport::ReportIf(io, maxLengthOfCrashOrBoom < minLengthOfCrashOrBoom, u"maxLengthOfCrashOrBoom",
                                     MARKET_DEF_INVERTED_RANGE);
        io.Float(u"normalMarketMinShift", normalMarketMinShift);
        io.Float(u"normalMarketMaxShift", normalMarketMaxShift);
        ArchiveValueReport::ReportIf(io, normalMarketMaxShift < normalMarketMinShift, u"normalMarketMaxShift",
                                     MARKET_DEF_INVERTED_RANGE);
        io.Float(u"boomThresholdPerPlayer", boomThresholdPerPlayer);
        io.Float(u"crashThresholdPerPlayer", crashThresholdPerPlayer);
        io.Float(u"boomMinShift", boomMinShift);
        // Only the lower end of a boom's range is stored, so it is held against the fixed top: 1.0
        // passes, 1.2 is reported.
        ArchiveValueReport::ReportIf(io, boomMinShift > 1.0f, u"boomMinShift",
                                     u"A boom's lowest shift target is above its highest, 1.");
        io.Float(u"crashMaxShift", crashMaxShift);
        // The mirror case: the bottom is fixed at 0, so 0 passes and -0.1 is reported.
        ArchiveValueReport::ReportIf(io, crashMaxShift < 0.0f, u"crashMaxShift",
                                     u"A crash's highest shift target is below its lowest, 0.");
        io.Float(u"netChangeForCrash", netChangeForCrash);
        io.Float(u"netChangeForBoom", netChangeForBoom);
    }

    void MarketDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void MarketDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
