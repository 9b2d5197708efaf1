// The game statistics: samples of real players in a world, the ring, the
// extremes, the display groups and the three stored forms.

#include "Game/Core/GameStats.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Platform/LocalTime.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/String/String.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestPlayerGame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Kvar::Test
{
    namespace
    {
        using S = GameStatType;

        // The statistics' stored forms as records, for the round-trip helpers.
        class SavePart final : public Archivable
        {
        public:
            GameStats stats;
            void Read(Archive& archive) override { stats.ReadFromSave(archive); }
            void Write(Archive& archive) override { stats.WriteToSave(archive); }
        };

        // The file form keeps the whole ring, where SavePart keeps only the span and the newest
        // sample.
        class StatsFile final : public Archivable
        {
        public:
            GameStats stats;
            void Read(Archive& archive) override { stats.ReadStatsFile(archive); }
            void Write(Archive& archive) override { stats.WriteStatsFile(archive); }
        };

        // Three players of a world: slot 0 AI, slot 1 Human, slot 2 closed
        // (its player still exists and has statistics of its own).
        class GameStatsTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                game.Start(3);
                // The slots are changed after the game has started, so the setup is handed to the
                // player system afterwards.
                game.World().playerSetup.GetSlot(1).status = PlayerSetupSlotStatus::Human;
                game.World().playerSetup.GetSlot(2).status = PlayerSetupSlotStatus::Closed;
                game.World().playerSystem.SetPlayerSetup(game.World().playerSetup);
                // Reports from building the world are dropped, so each test sees only its own.
                capture.TakeAll();
            }

            // Sets the game clock before sampling, as the clock decides whether a sample is due. A
            // hundred ticks are one second, so tick 6000 is 60.0 seconds.
            void SampleAt(GameStats& stats, int tick)
            {
                SetGameTimeQuietly(tick, tick / 100.0);
                stats.Sample(game.World());
            }

            ReportCapture capture;
            TestPlayerGame game;
        };
    }

    // A sample is due each 6000 ticks counted from tick 0: ticks 1 and 5999 add nothing, 6000 adds
    // the second sample and 12000 the third.
    TEST_F(GameStatsTest, SamplesEveryGameMinuteFromTickZero)
    {
        GameStats stats;
        stats.Reset();
        const struct
        {
            int tick;
            int samplesAfter;
        } ticks[] = {{0, 1}, {1, 1}, {5999, 1}, {6000, 2}, {6001, 2}, {12000, 3}};
        for (const auto& step : ticks)
        {
            SampleAt(stats, step.tick);
            EXPECT_EQ(step.samplesAfter, stats.GetSampleCount()) << "tick " << step.tick;
        }
        EXPECT_EQ(0.0f, stats.GetFirstSampleTime());
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    // Books changes for player 0 only and checks which statistic each one reaches. Several sources
    // can share one: credits from other are 4 + 6 = 10 and metal from other is 7 + 3 = 10. Losses
    // are booked as negative amounts and sampled as positive ones, so -11 crystal becomes 11.
    TEST_F(GameStatsTest, ASampleSumsThePlayersSources)
    {
        IPlayer& first = game.Player(0);
        using C = ResourceChangeContext;
        first.AddResourceChange(C::GainedFromCargoShip, Resource::Credits, 50.0f);
        first.AddResourceChange(C::GainedFromCargoShipKilling, Resource::Credits, 4.0f);
        first.AddResourceChange(C::GainedFromSalvage, Resource::Credits, 6.0f);
        // Killing cargo ships pays credits only: it is not "other" metal.
        first.AddResourceChange(C::GainedFromCargoShipKilling, Resource::Metal, 100.0f);
        first.AddResourceChange(C::GainedFromSalvage, Resource::Metal, 7.0f);
        first.AddResourceChange(C::GainedFromBuff, Resource::Metal, 3.0f);
        first.AddResourceChange(C::GainedFromCargoShip, Resource::Crystal, 9.0f);
        first.AddResourceChange(C::LostToStockMarketBucket, Resource::Crystal, -11.0f);
        first.AddResourceChange(C::LostToStealing, Resource::Crystal, -2.0f);
        // Quest money feeds no statistic.
        first.AddResourceChange(C::GainedFromQuest, Resource::Credits, 1000.0f);
        first.GetPlayerMiscStats().Add(PlayerStats::MISC_QUESTS_COMPLETED, 2.0f);
        first.GetPlayerMiscStats().Add(PlayerStats::MISC_PIRATES_KILLED, 5.0f);
        // Entry 8 (planets lost) feeds nothing.
        first.GetPlayerMiscStats().Add(PlayerStats::MISC_PLANETS_LOST, 3.0f);

        GameStats stats;
        stats.Reset();
        SampleAt(stats, 0);
        capture.TakeAll();

        const struct
        {
            S::Enum stat;
            float value;
        } expected[] = {
            {S::CreditsGainedFromTradeShips, 50.0f}, {S::CreditsGainedFromOther, 10.0f},
            {S::MetalGainedFromOther, 10.0f},        {S::MetalGainedFromRefineryShips, 0.0f},
            {S::CrystalGainedFromRefineryShips, 9.0f}, {S::CrystalLostToStockMarketBucket, 11.0f},
            {S::CrystalLostToOther, 2.0f},           {S::QuestsCompleted, 2.0f},
            {S::PiratesKilled, 5.0f},                {S::PlanetsDestroyed, 0.0f},
        };
        // The sum over every statistic of player 0 finds a change that reached one it should not.
        // The rows above add up to 99, and the 1000 quest credits or the 100 metal would stand out
        // here.
        float sumOfAll = 0.0f;
        for (int stat = 0; stat < GameStats::STAT_COUNT; ++stat)
        {
            sumOfAll += stats.GetMostRecentStat(S::Enum(stat), 0);
        }
        float sumExpected = 0.0f;
        for (const auto& row : expected)
        {
            EXPECT_EQ(row.value, stats.GetMostRecentStat(row.stat, 0)) << Platform::ToUtf8(S::ToName(row.stat));
            // With one sample and nothing booked for the others, the maximum over all players is
            // player 0's own value.
            EXPECT_EQ(row.value, stats.GetMaxSampledStat(row.stat)) << Platform::ToUtf8(S::ToName(row.stat));
            sumExpected += row.value;
        }
        // Nothing else was booked, except the refreshed shares and slots.
        const float refreshed = stats.GetMostRecentStat(S::OverallCulturePercentage, 0) +
                                stats.GetMostRecentStat(S::MaxShipSlots, 0) +
                                stats.GetMostRecentStat(S::MaxCapitalShipSlots, 0) +
                                stats.GetMostRecentStat(S::UsedShipSlots, 0);
        EXPECT_EQ(sumExpected + refreshed, sumOfAll);
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    // Books a lower minimum and a higher maximum for the closed slot 2 than for the open slot 1,
    // so either would show if the closed slot were sampled.
    TEST_F(GameStatsTest, AClosedSlotStaysZeroAndMovesNoExtreme)
    {
        game.Player(1).GetPlayerMiscStats().Add(PlayerStats::MISC_QUESTS_FAILED, -4.0f);
        game.Player(1).GetPlayerMiscStats().Add(PlayerStats::MISC_QUESTS_RECEIVED, 3.0f);
        game.Player(2).GetPlayerMiscStats().Add(PlayerStats::MISC_QUESTS_FAILED, -9.0f);
        game.Player(2).GetPlayerMiscStats().Add(PlayerStats::MISC_QUESTS_RECEIVED, 8.0f);
        GameStats stats;
        stats.Reset();
        SampleAt(stats, 0);
        capture.TakeAll();

        for (int stat = 0; stat < GameStats::STAT_COUNT; ++stat)
        {
            // Starts at slot 2, the closed one, and goes on through the slots that have no player.
            for (int player = 2; player < GameStats::PLAYER_COUNT; ++player)
            {
                ASSERT_EQ(0.0f, stats.GetMostRecentStat(S::Enum(stat), player)) << stat << " of " << player;
            }
        }
        // Slot 1 gave -4 and 3; slot 2 would have given -9 and 8.
        EXPECT_EQ(-4.0f, stats.GetMinSampledStat(S::QuestsFailed));
        EXPECT_EQ(3.0f, stats.GetMaxSampledStat(S::QuestsReceived));
        EXPECT_EQ(0.0f, stats.GetMinSampledStat(S::QuestsReceived));
        EXPECT_LE(100.0f, stats.GetMaxSampledStat(S::OverallCulturePercentage));
    }

    // Takes 501 samples, each holding its own number from 0 to 500, one more than the ring holds.
    // Number 0 falls out, so index 0 is now number 1, taken at tick 6000 or 60 seconds, and the
    // newest is number 500.
    TEST_F(GameStatsTest, TheRingKeepsTheNewest500)
    {
        GameStats stats;
        stats.Reset();
        for (int sample = 0; sample < 501; ++sample)
        {
            // Set replaces the running total where Add would raise it, so the sampled value is the
            // sample's number.
            game.Player(0).GetPlayerMiscStats().Set(PlayerStats::MISC_QUESTS_RECEIVED, float(sample));
            SampleAt(stats, sample * GameStats::SAMPLE_INTERVAL_TICKS);
        }
        capture.TakeAll();
        EXPECT_EQ(500, stats.GetSampleCount());
        EXPECT_EQ(60.0f, stats.GetFirstSampleTime());
        EXPECT_EQ(1.0f, stats.GetSampledStat(S::QuestsReceived, 0, 0));
        EXPECT_EQ(500.0f, stats.GetMostRecentStat(S::QuestsReceived, 0));

        // Past the ring, and an empty ring: reported, 0.
        EXPECT_EQ(0.0f, stats.GetSampledStat(S::QuestsReceived, 0, 500));
        stats.Reset();
        EXPECT_EQ(0.0f, stats.GetMostRecentStat(S::QuestsReceived, 0));
        // One report for index 500, where 499 is the last valid one, and one for the empty ring.
        // The capture was emptied after the sampling, so the count is exact.
        EXPECT_EQ(2u, capture.TakeAll().size());
    }

    // Takes ten samples at 0 to 540 seconds with the values 1 to 10. The save holds the span 600,
    // ten intervals of 60 seconds, and the newest values, not the ring.
    TEST_F(GameStatsTest, ASaveHoldsTheSpanAndTheNewestSampleOnly)
    {
        SavePart saved;
        saved.stats.Reset();
        for (int sample = 0; sample < 10; ++sample)
        {
            game.Player(1).GetPlayerMiscStats().Set(PlayerStats::MISC_QUESTS_RECEIVED, float(sample + 1));
            SampleAt(saved.stats, sample * GameStats::SAMPLE_INTERVAL_TICKS);
        }
        capture.TakeAll();
        for (ArchiveForm form : {ArchiveForm::Text, ArchiveForm::Binary})
        {
            const std::string bytes = WriteArchiveFile(saved, u"stats", form, true);
            SavePart loaded;
            ReadArchiveFile(bytes, loaded, u"stats", true);
            // Loading brings back no samples, so the first sample time is answered from the stored
            // span, and the extremes start from the stored newest sample, 10.
            EXPECT_EQ(0, loaded.stats.GetSampleCount());
            EXPECT_EQ(600.0f, loaded.stats.GetFirstSampleTime());
            EXPECT_EQ(10.0f, loaded.stats.GetMaxSampledStat(S::QuestsReceived));
            // The loaded ring is empty: its save has the span 0 and zeros.
            SavePart again;
            // Saving the loaded object before it has sampled again loses both: the 600 and the 10
            // come back as 0.
            ReadArchiveFile(WriteArchiveFile(loaded, u"stats", form, true), again, u"stats", true);
            EXPECT_EQ(0.0f, again.stats.GetFirstSampleTime());
            EXPECT_EQ(0.0f, again.stats.GetMaxSampledStat(S::QuestsReceived));
        }
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    // The values 0, -1.5 and -3 are exact in a float, so they can be compared for equality after
    // the round trip.
    TEST_F(GameStatsTest, TheStatsFileReadsAndWritesBackIdentical)
    {
        StatsFile file;
        file.stats.Reset();
        for (int sample = 0; sample < 3; ++sample)
        {
            game.Player(0).GetPlayerMiscStats().Set(PlayerStats::MISC_QUESTS_FAILED, -1.5f * float(sample));
            SampleAt(file.stats, sample * GameStats::SAMPLE_INTERVAL_TICKS);
        }
        capture.TakeAll();
        ExpectArchiveRoundTrip(file, u"stats", true);

        StatsFile loaded;
        ReadArchiveFile(WriteArchiveFile(file, u"stats", ArchiveForm::Binary, true), loaded, u"stats", true);
        EXPECT_EQ(3, loaded.stats.GetSampleCount());
        EXPECT_EQ(-3.0f, loaded.stats.GetMostRecentStat(S::QuestsFailed, 0));
        EXPECT_EQ(-3.0f, loaded.stats.GetMinSampledStat(S::QuestsFailed));
        EXPECT_TRUE(capture.TakeAll().empty());
    }

    // Edits the stored ring size in a text file to 100000. Reading has to mark the archive as
    // failed and report it, and must still leave no more than MAX_SAMPLES samples.
    TEST_F(GameStatsTest, AStatsFileClaimingMoreThanTheRingIsCutAndFails)
    {
        StatsFile file;
        file.stats.Reset();
        SampleAt(file.stats, 0);
        capture.TakeAll();
        std::string text = WriteArchiveFile(file, u"stats", ArchiveForm::Text, true);
        const std::string maxKey = "maxSize 500";
        // Stops if the key is missing, as replace throws std::out_of_range for a position of npos.
        ASSERT_NE(std::string::npos, text.find(maxKey));
        text.replace(text.find(maxKey), maxKey.size(), "maxSize 100000");

        TempFolder folder;
        folder.WriteBytes("stats", text);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("stats").c_str(), true);
        ASSERT_NE(nullptr, archive);
        StatsFile loaded;
        archive->ReadObject(u"stats", loaded);
        EXPECT_TRUE(archive->HasReadFailed());
        archives.CloseArchive(archive);
        EXPECT_LE(loaded.stats.GetSampleCount(), GameStats::MAX_SAMPLES);
        EXPECT_FALSE(capture.TakeAll().empty());
    }

    // Counts how often each statistic appears over all groups: once when shown, not at all when
    // hidden. It also pins the size of the group at each index.
    TEST(GameStatGroups, EveryShownStatisticIsInExactlyOneGroup)
    {
        ReportCapture capture;
        const int sizes[GameStats::GROUP_COUNT] = {19, 16, 16, 22, 10, 18, 11, 14, 13};
        // A multiset, so a statistic listed twice counts 2 and fails, where a set would hide it.
        std::multiset<int> grouped;
        for (int group = 0; group < GameStats::GROUP_COUNT; ++group)
        {
            const GameStats::StatGroup stats = GameStats::GetStatGroup(group);
            EXPECT_EQ(sizes[group], stats.Size()) << "group " << group;
            for (const S::Enum stat : stats)
            {
                grouped.insert(stat);
            }
        }
        for (int stat = 0; stat < GameStats::STAT_COUNT; ++stat)
        {
            const std::u16string name = S::ToName(stat);
            // Only a name that ends in Lost is hidden: CrystalLostToOther has the word in the
            // middle and must be in a group.
            const bool isHidden = name.ends_with(u"Lost") || stat == S::FrigateEnvoyBuilt;
            EXPECT_EQ(isHidden ? 0u : 1u, grouped.count(stat)) << Platform::ToUtf8(name.c_str());
        }
        // The crystal group is the metal group, resource for resource.
        const GameStats::StatGroup metal = GameStats::GetStatGroup(1);
        const GameStats::StatGroup crystal = GameStats::GetStatGroup(2);
        // Both groups hold 16 entries by the sizes above, so one index serves both.
        for (int i = 0; i < metal.Size(); ++i)
        {
            std::u16string name = S::ToName(metal[i]);
            // Metal has five letters: MetalGainedFromOther becomes CrystalGainedFromOther, which
            // must stand at the same index.
            name.replace(0, 5, u"Crystal");
            EXPECT_EQ(Platform::ToUtf8(name.c_str()), Platform::ToUtf8(S::ToName(crystal[i])));
        }
        EXPECT_TRUE(capture.TakeAll().empty());
        EXPECT_EQ(0, GameStats::GetStatGroup(9).Size());
        EXPECT_EQ(1u, capture.TakeAll().size());
    }

    TEST(GameStatType, TextIdsFollowTheNamesButTheEnvoyHasNone)
    {
        ReportCapture capture;
        EXPECT_EQ(std::u16string(u"IDS_GameStat_CreditIncomeRate"), S::GetTextId(S::CreditIncomeRate));
        EXPECT_EQ(std::u16string(u"IDS_GameStat_UserActions"), S::GetTextId(S::UserActions));
        EXPECT_EQ(147, S::EnumSize);
        // FrigateEnvoyBuilt is a value of the enumeration without a text, and 147 is the first
        // number past its end; each gives null and one report.
        EXPECT_EQ(nullptr, S::GetTextId(S::FrigateEnvoyBuilt));
        EXPECT_EQ(nullptr, S::GetTextId(147));
        EXPECT_EQ(2u, capture.TakeAll().size());
    }

    TEST_F(GameStatsTest, ThePlayerStatsFileLabelsPlayersByIndex)
    {
        // The clock is fixed because the file name is built from it: month 12, day 05, hour 23 and
        // minute 09 give 12052309, each padded to two digits. The source is global, so the
        // previous one is kept.
        const Platform::LocalTimeSource previousTime = Platform::SetLocalTimeSource([](DateTime& now) {
            now = DateTime();
            now.m_Month = 12;
            now.m_Day = 5;
            now.m_Hour = 23;
            now.m_Minute = 9;
        });
        const bool previousSetting = g_Settings.GetBool(Settings::Index::SavePlayerStats);
        TempFolder userData;
        // Points the user data at the temporary folder. Locals go in reverse order, so this object
        // is destroyed before the folder.
        ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", userData.Native().c_str()};
        // A remote player's name may hold anything a text file means.
        game.Player(0).SetIdentity(u"Ann\t\"x\"\n", u"", 0, 0);
        game.Player(1).SetIdentity(u"Bo", u"", 0, 0);
        game.Player(1).GetPlayerMiscStats().Set(PlayerStats::MISC_QUESTS_RECEIVED, 4.0f);
        GameStats stats;
        stats.Reset();
        SampleAt(stats, 0);
        const char* path = "Pellimor Games/Quorvath/Stats/PlayerStats-12052309.stats";

        g_Settings.SetBool(Settings::Index::SavePlayerStats, false);
        stats.WritePlayerStatsFile(game.World().playerSystem);
        EXPECT_FALSE(userData.Exists(path));

        g_Settings.SetBool(Settings::Index::SavePlayerStats, true);
        stats.WritePlayerStatsFile(game.World().playerSystem);
        // Both globals are put back before the first ASSERT, which would leave the test at once
        // and let the fixed clock leak into later tests.
        g_Settings.SetBool(Settings::Index::SavePlayerStats, previousSetting);
        Platform::SetLocalTimeSource(previousTime);
        capture.TakeAll();
        ASSERT_TRUE(userData.Exists(path));
        const std::string text = userData.ReadBytes(path);
        // The records are labelled by player index, so the label does not depend on what a
        // player's name holds.
        EXPECT_NE(std::string::npos, text.find("P0\r\n"));
        EXPECT_NE(std::string::npos, text.find("P1\r\n"));
        EXPECT_EQ(std::string::npos, text.find("P2\r\n")) << "a closed slot is no player of the game";

        // The file reads back as records: the name is a value, the rest the statistics.
        class Entry final : public Archivable
        {
        public:
            // The capacity must match the 256 given to ReadString.
            FixedString<256> name;
            GameStats::StatValues values;
            void Read(Archive& archive) override
            {
                archive.ReadString(u"name", name.GetData(), 256);
                values.Read(archive);
            }
            void Write(Archive&) override {}
        };
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead((userData.Path(path)).c_str(), false);
        ASSERT_NE(nullptr, archive);
        Entry ann;
        Entry bo;
        archive->ReadObject(u"P0", ann);
        archive->ReadObject(u"P1", bo);
        // Covers player 0's name too: its tab, quotes and line end must not break its own record
        // or the one after it.
        EXPECT_FALSE(archive->HasReadFailed());
        archives.CloseArchive(archive);
        EXPECT_EQ(4.0f, bo.values.values[S::QuestsReceived]);
        EXPECT_EQ(std::u16string(u"Bo"), bo.name.Get());
        capture.TakeAll();
    }
}
