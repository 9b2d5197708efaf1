/*
 * Checks how the sound table is filled from the music, effect and dialogue data files, searched by
 * name and linked into alternate groups. A test that loads first puts its files into a
 * SoundDataFolder, then calls the Load methods, whose order fixes the order of the table.
 * LinkAlternateGroups comes after the loads because it links entries that are already there. A
 * ReportCapture is opened at the start of each test, so that an unexpected report fails it just as
 * a missing one does. The later tests cover a full table, damaged or absent files, and the text
 * form of the record types.
 */
#include "Engine/Sound/SoundDataPool.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Debug/GccWarnings.h"
#include "Engine/Time/TimeSystem.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"
#include "Support/SoundDataFolder.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::Narrow;
        using Kvar::Test::TEXT_FILE_HEADER;

        // A pool loaded from the fixture files, released when it goes.
        class LoadedPool
        {
        public:
            // The fixture files must be in place before the first load, and linking must come
            // last, since it works on the entries the three loads have added. Music goes first, so
            // it wins when a name occurs in more than one file.
            LoadedPool()
            {
                m_Data.AddFixtures();
                pool.LoadMusic();
                pool.LoadEffects();
                pool.LoadDialogue();
                pool.LinkAlternateGroups();
            }
            ~LoadedPool() { pool.ReleaseAll(); }

            SoundData& Entry(const char16_t* name)
            {
                SoundData* found = pool.Find(name, false);
                EXPECT_NE(nullptr, found) << Narrow(name);
                static SoundData s_None;
                return found != nullptr ? *found : s_None;
            }

            SoundDataPool pool;

        private:
            Kvar::Test::SoundDataFolder m_Data;
        };

        // Builds one record in the key order that EffectKeysAreWrittenInFileOrder pins down.
        // EffectRecord("A", "Crowd") gives the name A, the file A.wav and the group Crowd. The
        // respawn time is 0, and an empty group leaves the entry without alternates. The caller
        // writes the numEffects line, whose number must match the records appended after it.
        std::string EffectRecord(const std::string& name, const std::string& group, const std::string& type = "Effect")
        {
            return "effect\r\n"
                   "\tname \"" + name + "\"\r\n"
                   "\tfileName \"" + name + ".wav\"\r\n"
                   "\ttype \"" + type + "\"\r\n"
                   "\tis3D FALSE\r\n"
                   "\tpriority 10\r\n"
                   "\tthreshold 0.000000\r\n"
                   "\tminAttenuationDist 0.000000\r\n"
                   "\tmaxNumPlayingSimultaneously 1\r\n"
                   "\tisLooping FALSE\r\n"
                   "\tisResident FALSE\r\n"
                   "\tminRespawnTime 0.000000\r\n"
                   "\tfadeInTime 0.000000\r\n"
                   "\tfadeOutTime 0.000000\r\n"
                   "\talternateGroup \"" + group + "\"\r\n";
        }

        // Follows the links of one entry and returns the names in list order, so a test can
        // compare both the members and their sequence.
        std::vector<std::u16string> AlternateNames(const SoundData& entry)
        {
            std::vector<std::u16string> names;
            for (const SoundData* alternate : entry.alternates)
            {
                names.emplace_back(alternate->name.Get());
            }
            return names;
        }
    }

    TEST(SoundDataPool, EachFileGivesItsKindOfEntry)
    {
        Kvar::Test::ReportCapture capture;
        LoadedPool loaded;
        // The fixtures hold 9 music, 14 effect and 3 dialogue entries, 26 in all. Adding a record
        // to a fixture file changes this sum.
        EXPECT_EQ(9 + 14 + 3, loaded.pool.Size()) << "music, then effects, then dialogue";

        // The rows below are filled by position, so a field added or moved here must be added or
        // moved in each row as well.
        struct Row
        {
            const char16_t* name;
            SoundType::Enum type;
            bool isStreaming, is3D, isLooping, isResident;
            unsigned int priority;
            int maxNumPlaying;
            float minRespawnTime, threshold, fadeOutTime, actionLevel, actionRange;
        };
        // Values a kind of entry has no key for are checked too: effects and dialogue show an
        // action level and range of -1, while the dialogue rows share priority 255, one instance
        // at a time and a respawn time of 0.1 s.
        const Row rows[] = {
            {u"MUSIC_CALM", SoundType::Music, true, false, true, false, 0, 3, 0.0f, 0.0f, 0.0f, 0.5f, 0.25f},
            {u"ENGINE", SoundType::Effect, false, true, true, false, 128, 4, 0.0f, 1000.0f, 2.0f, -1.0f, -1.0f},
            {u"CHIME", SoundType::UI, false, false, false, true, 128, 4, 0.0f, 0.0f, 0.0f, -1.0f, -1.0f},
            {u"DIALOGUE_HELLO", SoundType::Dialogue, false, false, false, false, 255, 1, 0.1f, 0.0f, 0.0f, -1.0f, -1.0f},
            {u"DIALOGUE_BYE", SoundType::Dialogue, false, false, false, false, 255, 1, 0.1f, 0.0f, 0.0f, -1.0f, -1.0f},
        };
        for (const Row& row : rows)
        {
            const SoundData& entry = loaded.Entry(row.name);
            SCOPED_TRACE(Narrow(row.name));
            EXPECT_EQ(row.type, entry.type);
            EXPECT_EQ(row.isStreaming, entry.IsStreaming());
            EXPECT_EQ(row.is3D, entry.Is3D());
            EXPECT_EQ(row.isLooping, entry.isLooping);
            EXPECT_EQ(row.isResident, entry.isResident);
            EXPECT_EQ(row.priority, entry.priority);
            EXPECT_EQ(row.maxNumPlaying, entry.maxNumPlayingSimultaneously);
            EXPECT_FLOAT_EQ(row.minRespawnTime, entry.minRespawnTime);
            EXPECT_FLOAT_EQ(row.threshold, entry.threshold);
            EXPECT_FLOAT_EQ(row.fadeOutTime, entry.fadeOutTime);
            EXPECT_FLOAT_EQ(row.actionLevel, entry.actionLevel);
            EXPECT_FLOAT_EQ(row.actionRange, entry.actionRange);
            // Reading the data files opens no sound. A fresh entry has no sample and no instances,
            // and -1 marks both "not played yet" and "length not known".
            EXPECT_FALSE(entry.IsLoaded());
            EXPECT_EQ(0, entry.GetPlayingCount());
            EXPECT_FLOAT_EQ(-1.0f, entry.lastPlayTime);
            EXPECT_EQ(-1, entry.totalTimeMs);
        }
        capture.ExpectNone();
    }

    TEST(SoundDataPool, FindYieldsTheFirstEntryOfAName)
    {
        Kvar::Test::ReportCapture capture;
        LoadedPool loaded;
        EXPECT_EQ(u"Laser.wav", std::u16string(loaded.Entry(u"LASER").fileName.Get()));
        // Music is loaded first, dialogue last.
        EXPECT_EQ(SoundType::Music, loaded.Entry(u"SHARED").type);
        // The lookup is case-sensitive, and passing false keeps this deliberate miss out of the
        // captured reports.
        EXPECT_EQ(nullptr, loaded.pool.Find(u"shared", false)) << "names compare exactly";
        capture.ExpectNone();
    }

    TEST(SoundDataPool, OnlyTheFirstMissIsReported)
    {
        Kvar::Test::ReportCapture capture;
        SoundDataPool pool;
        // A silent miss must not use up the single report: the same name is still reported by the
        // next call, which passes true. The miss of ELSEWHERE after it stays quiet although it
        // also asks for a report.
        EXPECT_EQ(nullptr, pool.Find(u"NOWHERE", false));
        capture.ExpectNone();
        EXPECT_EQ(nullptr, pool.Find(u"NOWHERE", true));
        EXPECT_EQ(nullptr, pool.Find(u"ELSEWHERE", true));
        capture.Expect({u"Sound not found: NOWHERE"});
    }

    TEST(SoundDataPool, AlternateGroupsLinkEveryOtherMemberInTableOrder)
    {
        Kvar::Test::ReportCapture capture;
        LoadedPool loaded;
        using Names = std::vector<std::u16string>;
        // Each list leaves out the entry itself and keeps the order of the table, so ALARM_C lists
        // A, B and D.
        EXPECT_EQ((Names{u"ALARM_B", u"ALARM_C", u"ALARM_D"}), AlternateNames(loaded.Entry(u"ALARM_A")));
        EXPECT_EQ((Names{u"ALARM_A", u"ALARM_C", u"ALARM_D"}), AlternateNames(loaded.Entry(u"ALARM_B")));
        EXPECT_EQ((Names{u"ALARM_A", u"ALARM_B", u"ALARM_D"}), AlternateNames(loaded.Entry(u"ALARM_C")));
        EXPECT_EQ((Names{u"ALARM_A", u"ALARM_B", u"ALARM_C"}), AlternateNames(loaded.Entry(u"ALARM_D")));
        EXPECT_EQ(Names{}, AlternateNames(loaded.Entry(u"ALARM_E"))) << "a group differing in case is another group";
        EXPECT_EQ(Names{}, AlternateNames(loaded.Entry(u"LASER"))) << "no group, no alternates";
        capture.ExpectNone();
    }

    TEST(SoundDataPool, AGroupBeyondFourMembersKeepsOnlyMutualLinks)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::SoundDataFolder data;
        // Five members are one more than a group can link, because an entry's list holds three
        // alternates.
        std::string body = "numEffects 5\r\n";
        for (const char* name : {"A", "B", "C", "D", "E"})
        {
            body += EffectRecord(name, "Crowd");
        }
        data.AddGameInfo("SoundEffects.sounddata", TEXT_FILE_HEADER + body);
        SoundDataPool pool;
        pool.LoadEffects();
        pool.LinkAlternateGroups();
        // A to D fill each other's lists; E finds them full and is reported once.
        capture.Expect({u"m_CurrentSize < MAX_SIZE"});
        // A's list is full with B, C and D before E's turn comes, and the same holds for B, C and
        // D. E therefore ends with no links at all instead of pointing at entries that do not
        // point back.
        EXPECT_EQ(0, pool.Find(u"E", false)->alternates.Size());
        EXPECT_EQ(3, pool.Find(u"D", false)->alternates.Size());
        for (int i = 0; i < pool.Size(); ++i)
        {
            const SoundData* entry = pool.At(i);
            for (const SoundData* alternate : entry->alternates)
            {
                // One-way links would make the respawn check lopsided: CanPlay of one entry would
                // heed the other, but not the reverse. So each alternate's own list is searched
                // for the entry that named it.
                const std::vector<std::u16string> back = AlternateNames(*alternate);
                EXPECT_NE(back.end(), std::find(back.begin(), back.end(), std::u16string(entry->name.Get())))
                    << "every link goes both ways";
            }
        }
        pool.ReleaseAll();
    }

    // An entry is blocked while it or one of its alternates started less than the respawn time
    // ago. ALARM_A starts at 50000 ms with 2 s to wait, so 51000 is too early for A and B alike,
    // while 52000 is allowed, the limit itself being enough.
    TEST(SoundDataPool, ARespawnTimeBlocksTheWholeGroup)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::FakeClock clock;
        clock.SetRealTime(50000);
        LoadedPool loaded;
        SoundData& first = loaded.Entry(u"ALARM_A");
        SoundData& second = loaded.Entry(u"ALARM_B");
        EXPECT_TRUE(first.CanPlay());
        first.OnPlayed();
        clock.SetRealTime(51000);
        EXPECT_FALSE(first.CanPlay()) << "1 s of the 2 s respawn time has passed";
        EXPECT_FALSE(second.CanPlay()) << "an alternate started";
        EXPECT_TRUE(loaded.Entry(u"ALARM_E").CanPlay()) << "another group";
        clock.SetRealTime(52000);
        EXPECT_TRUE(first.CanPlay());
        EXPECT_TRUE(second.CanPlay());
        // Now the other member starts, at 52000. One second later ALARM_A is blocked through its
        // alternate alone, as its own start lies 3 s back.
        second.OnPlayed();
        clock.SetRealTime(53000);
        EXPECT_FALSE(first.CanPlay());
        // 49000 lies before both recorded starts, so the elapsed times are negative. Without this
        // case, a clock that jumps back could silence a group for a long time.
        clock.SetRealTime(49000);
        EXPECT_TRUE(first.CanPlay()) << "a clock set back does not block";
        capture.ExpectNone();
    }

    TEST(SoundDataPool, EntriesBeyondTheTableAreDroppedAndTheRestOfTheFileRead)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::SoundDataFolder data;
        // Two records too many, named E0 upwards, so the last two names are the ones that find no
        // room.
        const int count = SoundDataPool::MAX_SIZE + 2;
        std::string body = "numEffects " + std::to_string(count) + "\r\n";
        for (int i = 0; i < count; ++i)
        {
            // g++ 12's false -Wrestrict inside std::string (Engine/Debug/GccWarnings.h).
            KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
            body += EffectRecord("E" + std::to_string(i), "");
            KVAR_GCC_IGNORE_END
        }
        data.AddGameInfo("SoundEffects.sounddata", TEXT_FILE_HEADER + body);
        data.AddFixture("SoundDialogue.sounddata");
        SoundDataPool pool;
        pool.LoadEffects();
        // One report for each dropped entry, and the load does not stop at the first.
        capture.Expect({u"m_CurrentSize < MAX_SIZE", u"m_CurrentSize < MAX_SIZE"});
        EXPECT_EQ(SoundDataPool::MAX_SIZE, pool.Size());
        // With room for 2000 entries, E1999 takes the last place and E2000 is the first one
        // dropped.
        EXPECT_NE(nullptr, pool.Find(u"E1999", false));
        EXPECT_EQ(nullptr, pool.Find(u"E2000", false));
        // The table is still full, so the three dialogue entries give three reports of their own.
        pool.LoadDialogue();
        capture.Expect({u"m_CurrentSize < MAX_SIZE", u"m_CurrentSize < MAX_SIZE", u"m_CurrentSize < MAX_SIZE"});
        pool.ReleaseAll();
    }

    TEST(SoundDataPool, AFileThatFailsToReadAddsNothing)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::SoundDataFolder data;
        std::string damaged = EffectRecord("Second", "");
        // The search text is 11 characters long, which is the length replaced. Should EffectRecord
        // stop writing it, find would return npos and replace would throw std::out_of_range.
        damaged.replace(damaged.find("priority 10"), 11, "priority ten");
        data.AddGameInfo("SoundEffects.sounddata",
                         TEXT_FILE_HEADER + "numEffects 2\r\n" + EffectRecord("First", "") + damaged);
        data.AddFixture("SoundDialogue.sounddata");
        SoundDataPool pool;
        pool.LoadEffects();
        // TakeTexts also clears what was captured, which the ExpectNone further down relies on.
        EXPECT_FALSE(capture.TakeTexts().empty()) << "the damage is reported where it is found";
        // The first record was sound, yet it is missing too: a file's entries are kept together or
        // not at all.
        EXPECT_EQ(0, pool.Size());
        pool.LoadDialogue();
        EXPECT_EQ(3, pool.Size()) << "the next file loads normally";
        // One file that loads is enough for the pool to count as loaded, even after another
        // failed. ReleaseAll takes that state back.
        EXPECT_TRUE(pool.IsLoaded());
        capture.ExpectNone();
        pool.ReleaseAll();
        EXPECT_FALSE(pool.IsLoaded());
    }

    TEST(SoundDataPool, AMissingFileIsReportedAndAddsNothing)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::SoundDataFolder data;
        // Only the dialogue file exists, so LoadMusic has nothing to open. Its report names the
        // file and the subfolder searched, and the following load is not affected.
        data.AddFixture("SoundDialogue.sounddata");
        SoundDataPool pool;
        pool.LoadMusic();
        capture.Expect({u"Failed to find data file 'SoundMusic.sounddata'. (SubPath = GameInfo)\n"});
        pool.LoadDialogue();
        EXPECT_EQ(3, pool.Size());
        pool.ReleaseAll();
    }

    TEST(SoundDataPool, AnOverlongNameOrAnUnknownTypeFailsTheFile)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::SoundDataFolder data;
        // The record holds two strings that are too long, the name with 70 characters and the file
        // name with 74 once ".wav" is added. Each cut brings a length assertion and a failed
        // result, hence the two pairs expected below.
        const std::string longName(70, 'N');
        data.AddGameInfo("SoundEffects.sounddata",
                         TEXT_FILE_HEADER + "numEffects 1\r\n" + EffectRecord(longName, "", "Noise"));
        SoundDataPool pool;
        pool.LoadEffects();
        // The first failure is said with where it stands; the cuts keep their
        // assertion lines. Nothing of a file that lost data is kept.
        capture.ExpectWhat({u"Failed to convert 'Noise' to an enum value.\n",
                            u"GetLength( source ) < destination.m_BufferSize", u"! FAILED( hr )",
                            u"GetLength( source ) < destination.m_BufferSize", u"! FAILED( hr )"});
        EXPECT_EQ(0, pool.Size());
        // An index outside the table gives null together with a report, here for index 0 of an
        // empty pool.
        EXPECT_EQ(nullptr, pool.At(0));
        capture.Expect({u"i < m_CurrentSize"});
        pool.ReleaseAll();
    }

    TEST(SoundDataPool, RecordsRoundTrip)
    {
        Kvar::Test::ReportCapture capture;
        SoundDataPool::MusicData music;
        music.name = u"MUSIC_CALM";
        music.fileName = u"Calm.ogg";
        music.isLooping = true;
        music.actionLevel = 0.5f;
        music.actionRange = 0.25f;
        music.emotionLevel = -0.5f;
        music.emotionRange = 0.75f;
        Kvar::Test::ExpectArchiveRoundTrip(music, u"music");

        // The values set here differ from the zeros, FALSE and empty strings a new record writes,
        // so a key lost on the way would show as a difference.
        SoundDataPool::EffectData effect;
        effect.name = u"BLAST";
        effect.fileName = u"Blast.wav";
        effect.type = SoundType::UI;
        effect.is3D = true;
        effect.priority = 200;
        effect.threshold = 100.0f;
        effect.minAttenuationDist = 10.0f;
        effect.maxNumPlayingSimultaneously = 8;
        effect.isResident = true;
        effect.minRespawnTime = 0.5f;
        effect.fadeInTime = 1.0f;
        effect.fadeOutTime = 2.0f;
        effect.alternateGroup = u"Bang";
        Kvar::Test::ExpectArchiveRoundTrip(effect, u"effect");

        SoundDataPool::DialogueData dialogue;
        dialogue.name = u"DIALOGUE_HELLO";
        dialogue.fileName = u"Hello.wav";
        // A dialogue record is stored under the key of an effect, and its file counts records with
        // numEffects as well.
        Kvar::Test::ExpectArchiveRoundTrip(dialogue, u"effect");
        capture.ExpectNone();
    }

    TEST(SoundDataPool, EffectKeysAreWrittenInFileOrder)
    {
        Kvar::Test::ReportCapture capture;
        // Only the name and type are set, so the expected text also fixes what a new record holds
        // elsewhere: zeros, FALSE and empty strings. Changing the order of these keys would make
        // it disagree with EffectRecord and the data files.
        SoundDataPool::EffectData effect;
        effect.name = u"X";
        effect.type = SoundType::Dialogue;
        EXPECT_EQ("effect\r\n"
                  "\tname \"X\"\r\n"
                  "\tfileName \"\"\r\n"
                  "\ttype \"Dialogue\"\r\n"
                  "\tis3D FALSE\r\n"
                  "\tpriority 0\r\n"
                  "\tthreshold 0.000000\r\n"
                  "\tminAttenuationDist 0.000000\r\n"
                  "\tmaxNumPlayingSimultaneously 0\r\n"
                  "\tisLooping FALSE\r\n"
                  "\tisResident FALSE\r\n"
                  "\tminRespawnTime 0.000000\r\n"
                  "\tfadeInTime 0.000000\r\n"
                  "\tfadeOutTime 0.000000\r\n"
                  "\talternateGroup \"\"\r\n",
                  Kvar::Test::WriteTextBody(effect, u"effect"));
        capture.ExpectNone();
    }
}
