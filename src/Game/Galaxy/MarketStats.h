#pragma once
// The market graph's history: every 500 ticks (5 game seconds) a sample of
// the metal and crystal shifts, the newest 50 kept in a ring. The sample at
// ring position i was taken at firstSampleTime + 5 x i: dropping the oldest
// sample moves firstSampleTime on by 5. The galaxy empties it at start-up,
// steps it every tick after the market and saves it under "marketStats".

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedLoopVector.h"

namespace Kvar
{
    class Market;

    class MarketStats : public Archivable
    {
    public:
        static constexpr int SAMPLE_PERIOD_TICKS = 500;
        static constexpr float SAMPLE_TIME_INTERVAL = 5.0f;
        static constexpr int MAX_SAMPLES = 50;

        // The shifts of one sample: metal, then crystal.
        class StatValues : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedArray<float, 2> marketStat;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // No samples, first sample time 0.
        void Reset();
        // Samples the market's shifts on a multiple of SAMPLE_PERIOD_TICKS.
        void Update(const Market& market, int tick);

        int GetSampleCount() const { return m_SampledStats.Size(); }
        float GetFirstSampleTime() const { return m_FirstSampleTime; }
        // sampleIndex counts from the oldest kept sample; resource index 0 is
        // metal, any other crystal. Past the samples: reported, 0.
        float GetSampleValue(int sampleIndex, int resourceIndex) const;

    private:
        template <class IO>
        void Transfer(IO& io);

        float m_FirstSampleTime = 0.0f;
        FixedLoopVector<StatValues, MAX_SAMPLES> m_SampledStats;
    };
}
