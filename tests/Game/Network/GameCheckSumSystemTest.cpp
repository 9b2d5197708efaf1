/*
 * Tests how a host notices that the machines' simulations no longer agree, and what is written to
 * disk then. The system computes a checksum on the ticks that are due and keeps it in between; the
 * clients' values go into one slot per reporting tick, and the first disagreement sends a command.
 * When that command executes, the game's state goes into a file named after the game time and the
 * local player. The fixture links world, system and game object and keeps the files in a temporary
 * folder, and Reset takes the system back to its start between games.
 */
#include "Game/Network/GameCheckSumSystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestWorld.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/Directories.h"
#include "Engine/File/File.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameStats.h"
#include "Game/Entity/LocalState.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Program/GameRecordSystem.h"
#include "Game/Program/GameSaveSystem.h"
#include "Game/Program/GameStateServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Stands in for the game object's answers: the record mode, the
        // commands sent, and a state writer that notes the two per-machine
        // switches while it writes.
        class RecordingGame final : public CheckSumSystemGame
        {
        public:
            // The system is held by reference so that its switch can be read in the middle of a
            // write; it must therefore live longer than this object.
            explicit RecordingGame(const CheckSumSystem& system) : m_System(system) {}

            const char16_t* GetRecordModeText() const override { return recordMode; }
            void WriteGameState(Archive& archive, Galaxy& galaxy) override
            {
                // Noted before the base class writes, so the pair shows the switches as the state
                // writer meets them: local state first, sync-error file second.
                switchesWhileWriting.push_back({g_IsWritingLocalState, m_System.IsWritingSyncErrorFile()});
                CheckSumSystemGame::WriteGameState(archive, galaxy);
            }
            // The command is only kept here and not executed, so a test that wants its effect
            // calls SaveSyncError itself.
            void SendSyncErrorDetected(const SyncErrorInfo& info) override { sent.push_back(info); }

            // Null gives NoRecord in the snapshot names; a text is put there as it stands.
            const char16_t* recordMode = nullptr;
            std::vector<SyncErrorInfo> sent;
            std::vector<std::pair<bool, bool>> switchesWhileWriting;

        private:
            const CheckSumSystem& m_System;
        };

        // Each test starts with a frigate and a planet in the world, at game time zero. The
        // settings and the game time are global, so the destructor puts both back for the tests
        // that follow.
        class GameCheckSumSystemTest : public ::testing::Test
        {
        protected:
            GameCheckSumSystemTest()
            {
                g_Settings.SetUp();
                world.Create(TestKind::Frigate);
                world.Create(TestKind::Planet);
                world.SetCheckSumSystem(&system);
                system.SetGame(&game);
                SetGameTimeQuietly(0, 0.0);
            }
            ~GameCheckSumSystemTest() override
            {
                // Reset closes a sync log that is still open while its folder exists, and the
                // world lets go of the system before the members are destroyed.
                system.Reset();
                world.SetCheckSumSystem(nullptr);
                g_Settings.SetDefaults(Settings::Group::All);
                g_Settings.ShutDown();
                SetGameTimeQuietly(0, 0.0);
            }

            // The file's lines, line feeds dropped; empty when it is missing.
            static std::vector<std::string> ReadLines(const char16_t* path)
            {
                std::vector<std::string> lines;
                if (!g_FileSystem.DoesFileExist(path))
                {
                    return lines;
                }
                File* file = g_FileSystem.Open(path, FileAccess::Read, FileTranslation::Text);
                FixedString<1024> line;
                // GetString returns true when it has no line to give, hence the negation.
                while (file != nullptr && !file->GetString(line))
                {
                    std::string text = Platform::ToUtf8(line.Get());
                    // The last line may come without a line feed, so one is removed only where it
                    // stands.
                    if (!text.empty() && text.back() == '\n')
                    {
                        text.pop_back();
                    }
                    lines.push_back(text);
                }
                g_FileSystem.Close(file);
                return lines;
            }

            // Where the tests look for the system's files: the checksum folder, which lies under
            // the user root that the fixture points at the temporary folder.
            static FixedString<260> CheckSumPath(const char16_t* name)
            {
                FixedString<260> path;
                FileSystem::MakePath(path, g_Directories.GetPath(Directories::Index::Checksum).Get(), name);
                return path;
            }

            // rfind from position 0 can match only at the very start of a line, so indented lines
            // of nested state are not counted.
            static int CountStartingWith(const std::vector<std::string>& lines, const std::string& start)
            {
                int count = 0;
                for (const std::string& line : lines)
                {
                    count += line.rfind(start, 0) == 0 ? 1 : 0;
                }
                return count;
            }

            // The order of these members matters: the variable takes its path from the folder, and
            // the game holds a reference to the system.
            TempFolder userFolder;
            ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};
            GameCheckSumSystem system;
            RecordingGame game{system};
            TestWorld world{2};
        };
    }

    // Each row sets the two settings, asks for one tick and looks at the cached value. Detail 0
    // covers nothing, 1 the random stream's seed, 2 adds the light galaxy checksum to it and 3 the
    // full one.
    TEST_F(GameCheckSumSystemTest, DetailAndFrequencyChooseWhatTheTickChecksumCovers)
    {
        const uint32_t seed = uint32_t(g_Core.GetDeterministicRandomStream().GetSeed());
        const uint32_t light = world.Galaxy::GetCheckSum(false);
        const uint32_t full = world.Galaxy::GetCheckSum(true);
        // If the two galaxy checksums were equal, the rows for detail 2 and 3 would pass whichever
        // of them was used.
        ASSERT_NE(light, full);
        struct Row
        {
            int frequency;
            int detail;
            int tick;
            bool forced;
            // Whether a computation should take place; the expected value is looked at only in
            // rows where it should.
            bool due;
            uint32_t expected;
        };
        // A forced call raises detail 2 to the full checksum and runs even at frequency 0. Detail
        // 7 falls back to the seed alone. With a frequency of 50, tick 100 is due and tick 101
        // leaves 1 over and is not. A frequency of 0 or below makes no tick due by itself, not
        // even tick 0.
        const Row rows[] = {
            {50, 0, 100, false, true, 0u},
            {50, 1, 100, false, true, seed},
            {50, 2, 100, false, true, seed + light},
            {50, 2, 100, true, true, seed + full},
            {50, 3, 100, false, true, seed + full},
            {50, 7, 100, false, true, seed},
            {50, 3, 101, false, false, 12345u},
            {0, 3, 100, false, false, 12345u},
            {-5, 3, 0, false, false, 12345u},
            {0, 3, 7, true, true, seed + full},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(testing::Message() << "frequency " << row.frequency << " detail " << row.detail << " tick "
                                            << row.tick << " forced " << row.forced);
            // A value no row computes shows a computation that did not happen.
            g_Settings.SetInt(Settings::Index::CalculateCheckSumTickFrequency, 1);
            g_Settings.SetInt(Settings::Index::CalculateCheckSumDetail, 0);
            system.Reset();
            g_Settings.SetInt(Settings::Index::CalculateCheckSumTickFrequency, row.frequency);
            g_Settings.SetInt(Settings::Index::CalculateCheckSumDetail, row.detail);
            if (!row.due)
            {
                // Start from a known cached value through a forced detail-1 sum.
                g_Settings.SetInt(Settings::Index::CalculateCheckSumDetail, 1);
                // Forced, so that it runs whatever the frequency is. The rows that take this path
                // have detail 3, where a computation that should not happen would leave seed +
                // full instead of the seed.
                system.CalculateCheckSum(world, row.tick, true);
                g_Settings.SetInt(Settings::Index::CalculateCheckSumDetail, row.detail);
                EXPECT_EQ(int(seed), system.GetCheckSum());
                EXPECT_FALSE(system.CalculateCheckSum(world, row.tick, row.forced));
                EXPECT_EQ(int(seed), system.GetCheckSum());
                continue;
            }
            EXPECT_TRUE(system.CalculateCheckSum(world, row.tick, row.forced));
            // The expected sum is unsigned and may wrap; the cast turns it into the signed form it
            // is compared in.
            EXPECT_EQ(int(row.expected), system.GetCheckSum());
        }
    }

    TEST_F(GameCheckSumSystemTest, HostSendsOneCommandForTheFirstMismatchUntilTheNextGame)
    {
        ReportCapture reports;
        system.CompareClientCheckSum(200, 2, 1111, 300);
        system.CompareClientCheckSum(200, 3, 1111, 300);
        EXPECT_TRUE(game.sent.empty());
        // The first reporter of a slot sets the value that later ones are measured against. Player
        // 3 agrees with player 2 and player 5 does not, so the error names 2 and 5 and the tick.
        system.CompareClientCheckSum(200, 5, 2222, 300);
        ASSERT_EQ(1u, game.sent.size());
        EXPECT_EQ(SyncErrorInfo(true, 2, 5, 200), game.sent[0]);
        // Slots start at tick 0 and stand 100 ticks apart, so tick 200 needs 200 / 100 + 1 = 3 of
        // them.
        EXPECT_EQ(3, system.GetReportedSlotCount());

        // The command executes on every machine: only the first is kept, and
        // nothing is compared after it.
        SetGameTimeQuietly(305, 3.05);
        system.SaveSyncError(world, game.sent[0]);
        // This one names other players and a later tick, so it would show if it replaced the
        // first.
        system.SaveSyncError(world, SyncErrorInfo(true, 7, 8, 300));
        EXPECT_EQ(SyncErrorInfo(true, 2, 5, 200), system.GetSyncErrorInfo());
        // 1 against 2 at tick 300 is a new disagreement, yet no second command follows once an
        // error has been saved.
        system.CompareClientCheckSum(300, 2, 1, 400);
        system.CompareClientCheckSum(300, 5, 2, 400);
        EXPECT_EQ(1u, game.sent.size());

        // A new game compares from empty slots again.
        system.Reset();
        EXPECT_EQ(SyncErrorInfo(), system.GetSyncErrorInfo());
        EXPECT_EQ(0, system.GetReportedSlotCount());
        EXPECT_EQ(-1, system.GetFirstReporterIndex());
        // The same two reports as before the reset now do send a command, so it was the saved
        // error that held them back.
        system.CompareClientCheckSum(300, 2, 1, 400);
        system.CompareClientCheckSum(300, 5, 2, 400);
        ASSERT_EQ(2u, game.sent.size());
        EXPECT_EQ(SyncErrorInfo(true, 2, 5, 300), game.sent[1]);
        reports.ExpectNone();
    }

    TEST_F(GameCheckSumSystemTest, ReportsOutsideTheHostsSlotsAreDropped)
    {
        ReportCapture reports;
        struct Row
        {
            int tick;
            const char16_t* report;
        };
        const char16_t* const outOfRange = u"tick >= 0 && tick <= hostTick + MAX_REPORT_LEAD_TICKS";
        // The interval is tested before the range: -1 breaks both rules and is reported for the
        // interval, while -100 is a multiple of 100 and falls to the range. Tick 2147483600 is a
        // multiple too; taken as valid, it would ask for more than 21 million slots.
        const Row rows[] = {
            {-100, outOfRange},
            {2147483600, outOfRange},
            {500 + GameCheckSumSystem::MAX_REPORT_LEAD_TICKS + 100, outOfRange},
            {150, u"tick % tickFrequency == 0"},
            {-1, u"tick % tickFrequency == 0"},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.tick);
            system.CompareClientCheckSum(row.tick, 1, 42, 500);
            // The expected text is the condition that failed, which tells the two grounds for
            // dropping apart. After either one, neither a slot nor a waiting report may be left
            // behind.
            reports.Expect({row.report});
            EXPECT_EQ(0, system.GetReportedSlotCount());
            EXPECT_EQ(0, system.GetPendingReportCount());
        }
        // The host's own tick is the last slot that can be filled now.
        system.CompareClientCheckSum(500, 1, 42, 500);
        // Ticks 0 to 500 make 500 / 100 + 1 = 6 slots, though only the last of them has a report.
        EXPECT_EQ(6, system.GetReportedSlotCount());
        EXPECT_EQ(1, system.GetFirstReporterIndex());
        reports.ExpectNone();
    }

    // A client that runs ahead of a slow host reports ticks the host has
    // not reached: each is kept and compared once the host gets there, by
    // its own tick step or by the next report, in the order they came.
    TEST_F(GameCheckSumSystemTest, ReportsAheadOfTheHostAreComparedOnceItReachesTheirTick)
    {
        ReportCapture reports;
        // The last argument is the host's tick. At 150 the ticks 200 and 300 still lie ahead, so
        // all three reports wait and the difference between 1111 and 2222 goes unnoticed for now.
        system.CompareClientCheckSum(200, 2, 1111, 150);
        system.CompareClientCheckSum(300, 2, 3333, 150);
        system.CompareClientCheckSum(200, 4, 2222, 150);
        EXPECT_EQ(3, system.GetPendingReportCount());
        EXPECT_EQ(0, system.GetComparedReportCount());
        EXPECT_TRUE(game.sent.empty());

        // The host's tick step at 199 compares nothing; at 200 both reports
        // of that slot, the first to come first.
        system.UpdateTick(world, 199);
        EXPECT_EQ(3, system.GetPendingReportCount());
        // Takes the two reports for 200 out of the list and leaves the one for 300. Player 2's
        // came first, so it is the value that player 4's is compared with.
        system.UpdateTick(world, 200);
        EXPECT_EQ(1, system.GetPendingReportCount());
        EXPECT_EQ(2, system.GetComparedReportCount());
        ASSERT_EQ(1u, game.sent.size());
        EXPECT_EQ(SyncErrorInfo(true, 2, 4, 200), game.sent[0]);

        // A report at the host's tick first compares what waits before it.
        system.CompareClientCheckSum(300, 4, 3333, 300);
        EXPECT_EQ(0, system.GetPendingReportCount());
        EXPECT_EQ(4, system.GetComparedReportCount());
        EXPECT_EQ(2, system.GetFirstReporterIndex());
        EXPECT_EQ(1u, game.sent.size()) << "the reports of tick 300 agree";

        // The list is bounded: one more report than it holds is dropped, reported.
        for (int i = 0; i <= GameCheckSumSystem::MAX_PENDING_REPORTS; ++i)
        {
            // The loop runs once more than the limit. Ticks 400 to 1300 all lie ahead of the
            // host's 300 and on the interval, so each report has to wait, and the full list is the
            // only ground for dropping the last.
            system.CompareClientCheckSum(400 + 100 * (i % 10), i % 10, 7, 300);
        }
        reports.Expect({u"pendingCount < MAX_PENDING_REPORTS"});
        EXPECT_EQ(GameCheckSumSystem::MAX_PENDING_REPORTS, system.GetPendingReportCount());
        // The waiting reports belong to the old game's ticks, so Reset has to drop them along with
        // the count.
        system.Reset();
        EXPECT_EQ(0, system.GetPendingReportCount());
        EXPECT_EQ(0, system.GetComparedReportCount());
        reports.ExpectNone();
    }

    TEST_F(GameCheckSumSystemTest, OpenSyncLogGetsACachedAndADetailLinePerTick)
    {
        g_Settings.SetBool(Settings::Index::IsCheckSumLoggingOn, true);
        // The local player's index goes into the log's file name, so it is set before the log is
        // opened.
        world.localPlayerIndex = 1;
        system.OpenSyncLog(world);
        ASSERT_TRUE(system.IsSyncLogOpen());
        // The ticks before, on and after the interval show the cached value at its starting 0,
        // newly computed and repeated.
        for (int tick = 49; tick <= 51; ++tick)
        {
            system.UpdateTick(world, tick);
        }
        // Reset closes the log, so its lines are on disk before they are read back.
        system.Reset();
        EXPECT_FALSE(system.IsSyncLogOpen());

        uint32_t entities = 0;
        uint32_t transforms = 0;
        uint32_t damage = 0;
        uint32_t orders = 0;
        // Nothing in the world changes between the ticks, so the sums taken now are the ones the
        // log wrote at tick 49.
        world.GetCheckSumDetail(entities, transforms, damage, orders);
        const std::vector<std::string> lines = ReadLines(CheckSumPath(u"SyncLog-Player1.txt").Get());
        // Three ticks with two lines each: even indices hold the cached value, odd ones the
        // detail.
        ASSERT_EQ(6u, lines.size());
        EXPECT_EQ("CheckSumCached: 0. (WasForced=0)", lines[0]);
        FixedString<128> detail;
        // The padding is part of the format: 49 in a field of five gets three spaces in front, as
        // does 51 in the last check of the lines.
        String::Format(detail, u"%5d - Tl=%11d , Sp=%11d , Da=%11d , Od=%11d", 49, int(entities), int(transforms),
                       int(damage), int(orders));
        EXPECT_EQ(Platform::ToUtf8(detail.Get()), lines[1]);
        EXPECT_EQ(3, CountStartingWith(lines, "CheckSumCached: "));
        EXPECT_NE("CheckSumCached: 0. (WasForced=0)", lines[2]) << "tick 50 is on the interval";
        EXPECT_EQ(lines[2], lines[4]) << "tick 51 logs the cached value again";
        EXPECT_EQ(0u, lines[5].find("   51 - Tl="));

        // Logging off: a start opens nothing.
        g_Settings.SetBool(Settings::Index::IsCheckSumLoggingOn, false);
        system.OpenSyncLog(world);
        EXPECT_FALSE(system.IsSyncLogOpen());
    }

    TEST_F(GameCheckSumSystemTest, SyncErrorFileHoldsTheInfoTheStateAndTheSummary)
    {
        world.localPlayerIndex = 3;
        // Forced, so that the checksum the file has to show is a computed one and not the starting
        // 0.
        system.CalculateCheckSum(world, 0, true);
        // The current time, 700, names the file; the 600 in the info is the tick at which the
        // checksums differed.
        SetGameTimeQuietly(700, 7.0);
        const SyncErrorInfo info(true, 2, 5, 600);
        system.SaveSyncError(world, info);

        const FixedString<260> path = CheckSumPath(u"SyncError-Tick700-Player3.txt");
        const std::vector<std::string> lines = ReadLines(path.Get());
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(std::string::npos, lines[0].find("TXT"));
        ASSERT_EQ(1u, game.switchesWhileWriting.size());
        // While the state is written, the local-state switch is off and the sync-error switch is
        // on. What belongs to one machine alone would otherwise show up as a difference between
        // two machines' files.
        EXPECT_EQ(std::make_pair(false, true), game.switchesWhileWriting[0]);
        // Both switches have to be back afterwards, or a later write would still run with local
        // state turned off.
        EXPECT_TRUE(g_IsWritingLocalState);
        EXPECT_FALSE(system.IsWritingSyncErrorFile());
        EXPECT_EQ(1, CountStartingWith(lines, "Tick:700"));
        EXPECT_EQ(1, CountStartingWith(lines, "CheckSum:" + std::to_string(system.GetCheckSum())));
        EXPECT_EQ(1, CountStartingWith(lines, "DRandomStream:"));
        // The galaxy's own dump starts with its checksum line too.
        EXPECT_EQ(2, CountStartingWith(lines, "Galaxy:" + std::to_string(int(world.GetCheckSum()))));
        // The galaxy's dump lines follow it in the same file.
        EXPECT_EQ(1, CountStartingWith(lines, "SpatialRadius:"));
        ASSERT_EQ(1u, world.planetNotices.size());
        EXPECT_EQ("chat Saved SyncError: " + Platform::ToUtf8(path.Get()), world.planetNotices[0]);

        // The info stands before the state, under its own label.
        const auto at = [&](const std::string& part) {
            for (size_t i = 0; i < lines.size(); ++i)
            {
                // Leading blanks are skipped because nested keys are indented, which the prefix
                // count used above does not allow for. The result is the index of the first line
                // that matches, or -1.
                const size_t text = lines[i].find_first_not_of(" \t");
                if (text != std::string::npos && lines[i].compare(text, part.size(), part) == 0)
                {
                    return int(i);
                }
            }
            return -1;
        };
        // A part that is missing gives -1 and fails one of these three comparisons, so they test
        // presence as well as order. Index 0 is ruled out too, since the format line stands there.
        EXPECT_LT(0, at("SyncErrorInfo"));
        EXPECT_LT(at("SyncErrorInfo"), at("playerIndexB"));
        EXPECT_LT(at("playerIndexB"), at("Tick:700"));
        SyncErrorInfo original = info;
        ExpectArchiveRoundTrip(original, u"SyncErrorInfo");
    }

    TEST_F(GameCheckSumSystemTest, OnlyTheSystemsSyncErrorCommandWritesTheFile)
    {
        world.localPlayerIndex = 1;
        SetGameTimeQuietly(400, 4.0);
        const FixedString<260> path = CheckSumPath(u"SyncError-Tick400-Player1.txt");
        struct Case
        {
            int sender;
            bool isDetected;
        };
        // A player cannot make every machine write a file, nor can a report
        // that says nothing was detected.
        for (const Case& refused : {Case{2, true}, Case{0, true}, Case{-1, false}})
        {
            // Player 0 is refused like player 2, so index 0 does not pass for the system. Both
            // carry a valid report, which leaves the sender as the only ground; the third case has
            // the system's -1 and fails on its report instead.
            SyncErrorDetectedCommand command(SyncErrorInfo(refused.isDetected, 2, 5, 300));
            command.SetSenderPlayerIndex(refused.sender);
            command.Execute(&world);
            EXPECT_FALSE(g_FileSystem.DoesFileExist(path.Get())) << refused.sender;
        }
        // A refused command may not leave its info behind either: the system keeps the first error
        // it gets, so the real one below would then be ignored.
        EXPECT_EQ(SyncErrorInfo(), system.GetSyncErrorInfo());

        // No sender is set here and the command still runs: a new command counts as the system's
        // own until a player index is put on it.
        SyncErrorDetectedCommand command(SyncErrorInfo(true, 2, 5, 300));
        // Execute is given only the world and finds the checksum system through it, which is why
        // the fixture registers the system there.
        command.Execute(&world);
        EXPECT_TRUE(g_FileSystem.DoesFileExist(path.Get()));
        EXPECT_EQ(SyncErrorInfo(true, 2, 5, 300), system.GetSyncErrorInfo());

        // Its saved form is the info under one key, in both forms.
        ExpectArchiveRoundTrip(command, u"SyncErrorDetected");
    }

    TEST_F(GameCheckSumSystemTest, FileNamesFollowTheRecordMode)
    {
        // 150 leaves 50 over and writes nothing, 200 and 300 are on the frequency, and the 0 set
        // later turns the periodic snapshots off, even for 400.
        g_Settings.SetInt(Settings::Index::SaveCheckSumSnapShotsInGameTickFrequency, 100);
        system.SaveSnapShot(world, 150);
        system.SaveSnapShot(world, 200);
        // Changed between two snapshots, which shows that the mode is asked for when a file is
        // named and not remembered from an earlier one.
        game.recordMode = u"Recording";
        system.SaveSnapShot(world, 300);
        g_Settings.SetInt(Settings::Index::SaveCheckSumSnapShotsInGameTickFrequency, 0);
        system.SaveSnapShot(world, 400);

        // Named snapshots hang on a setting of their own, so Game1 leaves no file. Once it is set,
        // it serves the Load name as well as Save.
        system.SaveNamedSnapShot(world, u"Game1", u"Save");
        g_Settings.SetBool(Settings::Index::SaveCheckSumSnapShotsOnSave, true);
        system.SaveNamedSnapShot(world, u"Game2", u"Load");

        world.localPlayerIndex = 0;
        // Playback adds its own ending to the sync-error name, although the record mode still says
        // Recording.
        world.isPlayingBackRecording = true;
        SetGameTimeQuietly(900, 9.0);
        system.SaveSyncError(world, SyncErrorInfo(true, 0, 1, 800));

        const std::vector<std::pair<std::string, bool>> files = {
            {"SnapShot-150-NoRecord.txt", false}, {"SnapShot-200-NoRecord.txt", true},
            {"SnapShot-300-Recording.txt", true}, {"SnapShot-400-Recording.txt", false},
            {"SnapShot-Game1-Save.txt", false},   {"SnapShot-Game2-Load.txt", true},
            {"SyncError-Tick900-Player0-Playback.txt", true},
        };
        for (const auto& [name, exists] : files)
        {
            // The names are plain ASCII, so copying each char into a char16_t converts them fully.
            const std::u16string name16(name.begin(), name.end());
            EXPECT_EQ(exists, g_FileSystem.DoesFileExist(CheckSumPath(name16.c_str()).Get())) << name;
        }
        // One state write for each of the four names marked true, so no further file was written
        // under a name the list does not have.
        EXPECT_EQ(4u, game.switchesWhileWriting.size());
    }

    TEST_F(GameCheckSumSystemTest, TheGamesStateServicesJoinTheChecksumsAndTheSavedGames)
    {
        GameStats stats;
        GameNetwork network;
        GameNetwork* pNetwork = &network;
        GameSaveSystem saves(stats, pNetwork);
        CommandSystem commands;
        GameRecordSystem records;
        // Built over the fixture's world and checksum system. The test makes no further call to
        // join them, so the checks below rest on what this constructor links.
        GameStateServices services(world, commands, system, stats, saves, records);
        ReportCapture reports;

        // The progress reports are compared at this machine's tick.
        SetGameTimeQuietly(500, 5.0);
        // This call takes no host tick, the game time gives it. At 500 the report for 600 waits;
        // at 600 it is compared together with the new one, and 600 / 100 + 1 = 7 slots exist.
        services.CompareClientCheckSum(600, 1, 7u);
        EXPECT_EQ(0, system.GetReportedSlotCount());
        EXPECT_EQ(1, system.GetPendingReportCount());
        SetGameTimeQuietly(600, 6.0);
        services.CompareClientCheckSum(600, 2, 7u);
        EXPECT_EQ(7, system.GetReportedSlotCount());
        EXPECT_EQ(2, system.GetComparedReportCount());
        reports.ExpectNone();

        // A sync-error file holds what a saved game holds, not the galaxy alone.
        world.localPlayerIndex = 0;
        system.SaveSyncError(world, SyncErrorInfo(true, 1, 2, 400));
        const std::vector<std::string> lines = ReadLines(CheckSumPath(u"SyncError-Tick600-Player0.txt").Get());
        // Looks anywhere in a line, since only the presence of the keys matters here and not their
        // depth or order.
        const auto holds = [&](const std::string& key) {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& line) { return line.find(key) != std::string::npos; });
        };
        EXPECT_TRUE(holds("gameSaveInfo"));
        EXPECT_TRUE(holds("quorvathVersion"));
        EXPECT_TRUE(holds("galaxy"));

        // The saved games' named snapshots are the checksum system's files.
        g_Settings.SetBool(Settings::Index::SaveCheckSumSnapShotsOnSave, true);
        services.SaveSnapshot(u"Game3", u"Save");
        EXPECT_TRUE(g_FileSystem.DoesFileExist(CheckSumPath(u"SnapShot-Game3-Save.txt").Get()));
    }
}
