#pragma once
// The game's statistics history: once a game minute (every 6000th tick, tick
// 0 included) every normal player's 147 statistics are copied from its
// player statistics into a ring that keeps the newest 500 samples, and the
// smallest and largest value each statistic reached over all players and
// samples is kept beside it. Sample k of the ring was taken at
// GetFirstSampleTime() + 60 x k game seconds; dropping the oldest sample
// moves that time on by 60.
//
// Only the slots that are Human or AI are filled: the others stay 0 in every
// sample and never move the extremes. The statistics screen reads the
// samples, the extremes and the nine display groups.
//
// Stored three ways: a saved game holds the sample count as
// "firstSampleTime" and the newest sample only (read back, it moves the
// extremes and leaves the ring empty); the ".stats" file beside a save holds
// the whole history; the player statistics file, written when a game stops,
// holds each player's newest values for reading by people.
//
// The game object owns one; the simulation start calls Reset, every tick
// calls Sample, the simulation stop calls WritePlayerStatsFile.
//
// The ring is made on first use, not at construction. The tick's calls
// (Sample, and the saves' UpdateAutoSave), the load at a simulation start,
// Reset and WritePlayerStatsFile reach it through the game's
// GameStateServices, the running core's state hooks, which also join the
// checksum system and the saved games (state writer one way, named snapshots
// the other).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedLoopVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Core/GameStatType.h"

#include <memory>

namespace Kvar
{
    class Galaxy;
    class PlayerStats;
    class PlayerSystem;

    class GameStats
    {
    public:
        static constexpr int STAT_COUNT = GameStatType::EnumSize;
        static constexpr int PLAYER_COUNT = 10;
        static constexpr int MAX_SAMPLES = 500;
        static constexpr int SAMPLE_INTERVAL_TICKS = 6000;
        static constexpr float SAMPLE_INTERVAL_SECONDS = 60.0f;
        static constexpr int GROUP_COUNT = 9;

        // One player's statistics, keyed by their names in value order.
        class StatValues : public Archivable
        {
        public:
            StatValues();
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedArray<float, STAT_COUNT> values;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        // One sample: the objects "P0" to "P9".
        class StatValuesForPlayers : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedArray<StatValues, PLAYER_COUNT> players;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        using StatGroup = FixedVector<GameStatType::Enum, STAT_COUNT>;

        GameStats();
        ~GameStats();
        GameStats(const GameStats&) = delete;
        GameStats& operator=(const GameStats&) = delete;

        // No sample, first sample time 0, every extreme 0 but the largest
        // culture share, 100.
        void Reset();
        // On a multiple of the sample interval (read from the time system):
        // refreshes the players' derived statistics and takes a sample.
        void Sample(Galaxy& galaxy);

        // Sample 0 is the oldest. An index past the samples, or a query of
        // an empty ring, is reported and gives 0.
        float GetSampledStat(GameStatType::Enum stat, int playerIndex, int sampleIndex) const;
        float GetMostRecentStat(GameStatType::Enum stat, int playerIndex) const;
        float GetMinSampledStat(GameStatType::Enum stat) const { return m_MinSampledStats.values[stat]; }
        float GetMaxSampledStat(GameStatType::Enum stat) const { return m_MaxSampledStats.values[stat]; }
        int GetSampleCount() const { return m_pSampledStats != nullptr ? m_pSampledStats->Size() : 0; }
        float GetFirstSampleTime() const { return m_FirstSampleTime; }

        // The statistics of display group 0 to 8, in display order; another
        // group is reported and gives an empty list.
        static StatGroup GetStatGroup(int group);
        // One player's values as a sample takes them (the refreshers of the
        // derived entries run first).
        static void FillPlayerValues(PlayerStats& player, StatValues& values);

        // The part of a saved game.
        void WriteToSave(Archive& archive);
        void ReadFromSave(Archive& archive);
        // The ".stats" file beside a saved game (the caller opens and closes it).
        void WriteStatsFile(Archive& archive);
        void ReadStatsFile(Archive& archive);
        // "PlayerStats-MMDDHHMM.stats" in the Stats user folder, while the
        // setting "SavePlayerStats" is on: per player in the game, "P%d"
        // holding its name and its newest values. Nothing without a sample.
        void WritePlayerStatsFile(const PlayerSystem& players);

    private:
        // The sample's players folded into the extremes; players whose slot
        // is not in the game are zero and are left out.
        void FoldIntoExtremes(const StatValues& values);

        using SampleRing = FixedLoopVector<StatValuesForPlayers, MAX_SAMPLES>;
        // Made by the first Reset, Sample or read: the ring is some three
        // megabytes, and the game object is built on every run of the
        // conversion tool, which never takes a sample.
        SampleRing& Samples();

        float m_FirstSampleTime = 0.0f;
        std::unique_ptr<SampleRing> m_pSampledStats;
        StatValues m_MinSampledStats;
        StatValues m_MaxSampledStats;
    };
}
