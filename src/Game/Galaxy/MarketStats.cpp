/*
 * Samples the market's metal and crystal shifts into a ring and stores that history in an archive.
 * Update adds the samples and moves the first sample's time on when the ring drops its oldest, and
 * GetSampleValue reads them back by position. The time and the ring are saved and reset together,
 * since a sample's time is worked out from both.
 */
#include "Game/Galaxy/MarketStats.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Galaxy/Market.h"

namespace Kvar
{
    namespace
    {
        // The ring in its own form, as the labelled object "sampledStats".
        class MarketSampleRing final : public Archivable
        {
        public:
            // Keeps a reference, so a read through the wrapper fills the caller's ring directly;
            // the ring must outlive it.
            explicit MarketSampleRing(FixedLoopVector<MarketStats::StatValues, MarketStats::MAX_SAMPLES>& ring)
                : m_Ring(ring)
            {
            }
            void Read(Archive& archive) override { m_Ring.Read(archive); }
            void Write(Archive& archive) override { m_Ring.Write(archive); }

        private:
            FixedLoopVector<MarketStats::StatValues, MarketStats::MAX_SAMPLES>& m_Ring;
        };
    }

    // Both values share one key: the pair is told apart by position.
    template <class IO>
    void MarketStats::StatValues::Transfer(IO& io)
    {
        // Metal goes first, as in Update; swapping these lines would exchange the two resources in
        // files already saved.
        io.Float(u"marketStat", marketStat[0]);
        io.Float(u"marketStat", marketStat[1]);
    }

    void MarketStats::StatValues::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void MarketStats::StatValues::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void MarketStats::Transfer(IO& io)
    {
        io.Float(u"firstSampleTime", m_FirstSampleTime);
        MarketSampleRing ring(m_SampledStats);
        io.Object(u"sampledStats", ring);
    }

    void MarketStats::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void MarketStats::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void MarketStats::Reset()
    {
        m_SampledStats.Reset(MAX_SAMPLES);
        m_FirstSampleTime = 0.0f;
    }

    void MarketStats::Update(const Market& market, int tick)
    {
        // Tick 0 passes too, so a count from 0 samples at 0, 500, 1000.
        if (tick % SAMPLE_PERIOD_TICKS != 0)
        {
            return;
        }
        StatValues sample;
        sample.marketStat[0] = market.GetResourceState(Resource::Metal)->GetShift();
        sample.marketStat[1] = market.GetResourceState(Resource::Crystal)->GetShift();
        // Push returning true is taken to mean the oldest sample was dropped. With samples from
        // time 0, the 51st moves the first time to 5, and the newest lies at 5 + 49 x 5 = 250.
        if (m_SampledStats.Push(sample))
        {
            m_FirstSampleTime += SAMPLE_TIME_INTERVAL;
        }
    }

    float MarketStats::GetSampleValue(int sampleIndex, int resourceIndex) const
    {
        // An empty ring fails this for every index.
        if (!VerifyText(sampleIndex >= 0 && sampleIndex < m_SampledStats.Size(), u"sampleIndex < sampledStats.Size()"))
        {
            return 0.0f;
        }
        return m_SampledStats[sampleIndex].marketStat[resourceIndex == 0 ? 0 : 1];
    }
}
