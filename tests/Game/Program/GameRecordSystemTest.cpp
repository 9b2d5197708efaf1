// Game records on the real classes: a game recorded and played back on the
// program's game object, and records written by the record system and read
// back (edited where the test is about damaged or hostile files).

#include "Game/Program/GameRecordSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/GccWarnings.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameStats.h"
#include "Game/Core/GameStepObserver.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/EconomyCommands.h"
#include "Game/Network/GameCheckSumSystem.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Network/SyncErrorInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Player/Price.h"
#include "Game/Program/Game.h"
#include "Game/Program/GameSaveSystem.h"
#include "Game/Program/GameStateServices.h"
#include "Game/Space/GalaxyPosition.h"

#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScopedSettings.h"
#include "Support/TempFolder.h"
#include "Support/TestCommands.h"
#include "Support/TestGalaxy.h"
#include "Support/TestGalaxyRecords.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Relative to the test's temporary folder, which the fixtures make the user data root
        // through KVAR_USER_DATA_ROOT. It ends in a slash, so a test appends the file name
        // directly.
        const std::string RECORDS = "Pellimor Games/Quorvath/Record-SinglePlayer/";

        // Takes the texts out of the capture and counts those that equal the comparison's report
        // word for word, so a second call counts only what was reported since. Tests that want the
        // count of the playback alone empty the capture after the load.
        int Mismatches(ReportCapture& capture)
        {
            const std::vector<std::u16string> texts = capture.TakeTexts();
            return int(std::count(texts.begin(), texts.end(), u"savedCheckSum == currentCheckSum"));
        }

        bool HasTextStartingWith(const std::vector<std::u16string>& texts, const std::u16string& start)
        {
            return std::any_of(texts.begin(), texts.end(),
                               [&](const std::u16string& text) { return text.starts_with(start); });
        }

        // Two players of RaceA with a star, a planet and four frigates, ticked
        // a while: a state whose checksum moves with every tick.
        void FillGalaxy(TestGalaxy& galaxy)
        {
            TestGalaxyRecords::PlaceSmallGame(galaxy);
            // Both fixtures set the clock to 0 first, so this ends at tick 20. The clock has to
            // advance along with the galaxy, because a saved state carries the tick as well.
            for (int tick = 0; tick < 20; ++tick)
            {
                galaxy.Update();
                g_TimeSystem.AdvanceGameTime();
            }
            galaxy.RefreshBoundingSpheres();
        }

        // One machine's record-keeping around a galaxy of the test: the real
        // command system, checksum system, statistics, saved games, record
        // system and the game's state services joining them.
        struct RecordMachine
        {
            explicit RecordMachine(TestGalaxy& galaxy) : galaxy(galaxy) {}
            // Runs also when an ASSERT leaves the test early, while the members are still alive.
            // Tests that have already stopped come through here a second time, so StopRecording
            // has to bear being called with nothing left to stop.
            ~RecordMachine() { services.StopRecording(); }

            // The tick's record, galaxy and checksum steps, in the game's order.
            void RunTick()
            {
                // RecordTick comes before Update, so it sees the checksum the tick before left
                // behind. TakeCheckSums has to follow Update, and the clock moves last, so the
                // whole tick runs under one tick number. Recording and playback share this order,
                // which is what makes their checksums comparable.
                services.RecordTick(galaxy);
                galaxy.Update();
                services.TakeCheckSums(galaxy);
                g_TimeSystem.AdvanceGameTime();
            }

            // Ticks while a recorded one is left, as the single-player step
            // does; the number run.
            int PlayRecordedTicks()
            {
                int ticks = 0;
                for (; services.HasRecordedTickLeft(); ++ticks)
                {
                    RunTick();
                }
                return ticks;
            }

            TestGalaxy& galaxy;
            GameNetwork* network = nullptr;
            CommandSystem commands;
            GameCheckSumSystem checkSums;
            GameStats stats;
            GameSaveSystem saves{stats, network};
            GameRecordSystem records;
            // Members are built in declaration order and destroyed in reverse. The services are
            // handed the objects above, so they stand last: those objects exist when the services
            // are built and outlive them.
            GameStateServices services{galaxy, commands, checkSums, stats, saves, records};
        };

        class GameRecordFileTest : public ::testing::Test
        {
        protected:
            GameRecordFileTest()
            {
                // The galaxy member is already built here, but it is filled only after the clock,
                // the seed and the settings are set. The fixed seed gives each test the same
                // starting state.
                SetGameTimeQuietly(0, 0.0);
                g_Core.GetDeterministicRandomStream().Seed(5);
                // With a frequency of 1 every tick takes a checksum, so each recorded tick has one
                // of its own. With a longer interval neighbouring ticks could share a value and
                // hide a shift by one.
                g_Settings.SetInt(Settings::Index::CalculateCheckSumTickFrequency, 1);
                g_Settings.SetInt(Settings::Index::CalculateCheckSumDetail, 3);
                FillGalaxy(galaxy);
                capture.TakeAll();
            }
            ~GameRecordFileTest() override { SetGameTimeQuietly(0, 0.0); }

            // Records three ticks and saves the record as "Three" in the form.
            void RecordThreeTicks(int format)
            {
                g_Settings.SetInt(Settings::Index::RecordedGameFileFormat, format);
                RecordMachine machine(galaxy);
                machine.services.StartRecording(galaxy);
                EXPECT_EQ(std::u16string(u"Recording"), machine.services.GetRecordModeText());
                for (int tick = 0; tick < 3; ++tick)
                {
                    machine.RunTick();
                }
                ASSERT_EQ(3, machine.records.GetTickCheckSumCount());
                for (int i = 0; i < 3; ++i)
                {
                    // Appends, so a test that records twice has to clear the list in between, or
                    // it would compare the second record with the sums of the first. The copy
                    // outlives the machine of this method.
                    recorded.push_back(machine.records.GetTickCheckSum(i));
                }
                // Has to come before StopRecording: it writes the record as the machine holds it
                // while recording, here the starting state, three checksums and no command clumps.
                ASSERT_TRUE(machine.saves.Save(u"Three", GameSaveType::RecordedSinglePlayer, galaxy, false));
                // Stays off for the rest of the test. In the test of both forms the second
                // recording therefore starts with the setting off, and it still has to collect its
                // three checksums.
                g_Settings.SetBool(Settings::Index::IsAutoRecordOn, false);
                machine.services.StopRecording();
                EXPECT_EQ(nullptr, machine.services.GetRecordModeText());
                // Filling leaves the clock at 20 and the three ticks take it to 23, so the record
                // starts at 23 - 3 = 20. In the test of both forms the first playback ends at 23
                // again, where the fixture's galaxy stands, and the second record runs from 23 to
                // 26.
                startTick = g_TimeSystem.GetGameTimeTick() - 3;
                capture.TakeAll();
            }

            ReportCapture capture;
            TempFolder userData;
            ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", userData.Native().c_str()};
            // g_Settings is shared with the other tests, so the settings changed here are listed.
            // A test that changes another one has to add it, or its value stays behind for later
            // tests.
            ScopedSettings settings{Settings::Index::RecordedGameFileFormat, Settings::Index::CalculateCheckSumTickFrequency,
                                    Settings::Index::CalculateCheckSumDetail, Settings::Index::IsAutoRecordOn};
            TestGalaxyRecords galaxyRecords;
            TestGalaxy galaxy;
            std::vector<int> recorded;
            int startTick = 0;
        };
    }

    TEST_F(GameRecordFileTest, ARecordPlaysBackItsTicksWithTheirChecksumsInBothForms)
    {
        for (const int format : {0, 1})
        {
            SCOPED_TRACE(format == 0 ? "text" : "binary");
            recorded.clear();
            RecordThreeTicks(format);
            const std::string bytes = userData.ReadBytes(RECORDS + "Three.record");
            // rfind with position 0 can match only at the very start, so this asks whether the
            // file begins with "BIN": the binary form must, the text form must not.
            EXPECT_EQ(format == 1, bytes.rfind("BIN", 0) == 0);
            if (format == 0)
            {
                // The starting state first, then the checksums, then the clumps.
                const size_t state = bytes.find("gameSaveInfo");
                const size_t count = bytes.find("CheckSumTickCount 3");
                // Ticks are numbered from 0, so the third is 2. The trailing space keeps a number
                // such as 20 from matching.
                const size_t last = bytes.find("Tick:2 ");
                const size_t clumps = bytes.find("simulationCommandClumpCount 0");
                // find answers npos, the greatest size_t, for a missing key. A missing state,
                // count or last therefore fails as the left side of a comparison, while a missing
                // clumps would pass as the right side and so has a check of its own.
                EXPECT_LT(state, count);
                EXPECT_LT(count, last);
                EXPECT_LT(last, clumps);
                EXPECT_NE(std::string::npos, clumps);
            }

            SetGameTimeQuietly(99, 0.99);
            TestGalaxy loaded(false);
            RecordMachine player(loaded);
            // Only the save system is called, yet the services must say they are playing
            // afterwards: loading a record begins the playback by itself, with no further call
            // from the test.
            ASSERT_TRUE(player.saves.Load(u"Three", GameSaveType::RecordedSinglePlayer, loaded));
            EXPECT_TRUE(player.services.IsPlayingBack());
            EXPECT_EQ(std::u16string(u"Playing"), player.services.GetRecordModeText());
            EXPECT_EQ(startTick, g_TimeSystem.GetGameTimeTick()) << "the record's state brings its clock";
            EXPECT_EQ(3, player.records.GetPlaybackTicksLeft());
            for (int i = 0; i < 3; ++i)
            {
                EXPECT_EQ(recorded[size_t(i)], player.records.GetTickCheckSum(i)) << i;
            }
            capture.TakeAll();

            // Each tick compares the checksum as it stood when the tick began.
            EXPECT_EQ(3, player.PlayRecordedTicks());
            EXPECT_EQ(0, Mismatches(capture));
            player.services.StopRecording();
            EXPECT_FALSE(player.services.IsPlayingBack());
            loaded.ShutDownAndEmpty();
            capture.TakeAll();
        }
    }

    TEST_F(GameRecordFileTest, APlaybackChecksumThatDiffersIsReportedAndPlaybackGoesOn)
    {
        RecordThreeTicks(0);
        TestGalaxy loaded(false);
        RecordMachine player(loaded);
        ASSERT_TRUE(player.saves.Load(u"Three", GameSaveType::RecordedSinglePlayer, loaded));
        capture.TakeAll();
        // Has to follow the load, which brings the recorded random state along and would overwrite
        // an earlier seed. The ticks then draw other numbers, and the state drifts away from the
        // recorded one.
        g_Core.GetDeterministicRandomStream().Seed(12345);
        EXPECT_EQ(3, player.PlayRecordedTicks());
        // The first tick's checksum is the one held before any was taken.
        EXPECT_EQ(2, Mismatches(capture));
        player.services.StopRecording();
        loaded.ShutDownAndEmpty();
        capture.TakeAll();
    }

    TEST_F(GameRecordFileTest, AMissingRecordPlaysNoTick)
    {
        TestGalaxy loaded(false);
        RecordMachine player(loaded);
        // For a record, Load answers true even though no file was opened, and playback begins with
        // nothing to play. The result alone does not tell a caller this; HasRecordedTickLeft does.
        EXPECT_TRUE(player.saves.Load(u"Absent", GameSaveType::RecordedSinglePlayer, loaded));
        const std::vector<std::u16string> texts = capture.TakeTexts();
        EXPECT_TRUE(HasTextStartingWith(texts, u"Failed to Open File: '"));
        EXPECT_TRUE(HasTextStartingWith(texts, u"GameRecordSystem: StartUp PlayBack ["));
        EXPECT_TRUE(player.services.IsPlayingBack());
        EXPECT_FALSE(player.services.HasRecordedTickLeft());
        EXPECT_EQ(0, player.records.GetTickCheckSumCount());
        EXPECT_EQ(0, player.commands.GetClumpCount());
        player.services.StopRecording();
        capture.ExpectNone();
    }

    TEST_F(GameRecordFileTest, ABinaryRecordClaimingTwoToThe31TicksPlaysNone)
    {
        RecordThreeTicks(1);
        std::string bytes = userData.ReadBytes(RECORDS + "Three.record");
        // The count, little-endian, is followed by the entries.
        std::string count = {3, 0, 0, 0};
        // The four bytes of the count could also occur elsewhere in the file, so the three
        // checksums follow them in the search text, 16 bytes in all. Each sum is cast to unsigned
        // before the shift and written lowest byte first: 0x12345678 gives 78 56 34 12.
        for (int checkSum : recorded)
        {
            for (int shift = 0; shift < 32; shift += 8)
            {
                count += char((unsigned(checkSum) >> shift) & 0xFFu);
            }
        }
        const size_t at = bytes.find(count);
        ASSERT_NE(std::string::npos, at);
        // Little-endian 00 00 00 80 is 0x80000000, or 2147483648, one more than an int can hold.
        // The list of characters keeps the zeros, where a string made from a plain literal would
        // end at the first one.
        bytes.replace(at, 4, std::string{0, 0, 0, char(0x80)});
        userData.WriteBytes(RECORDS + "Huge.record", bytes);

        TestGalaxy loaded(false);
        RecordMachine player(loaded);
        player.saves.Load(u"Huge", GameSaveType::RecordedSinglePlayer, loaded);
        capture.TakeAll();
        EXPECT_EQ(0, player.records.GetTickCheckSumCount());
        EXPECT_FALSE(player.services.HasRecordedTickLeft());
        player.services.StopRecording();
        loaded.ShutDownAndEmpty();
        capture.TakeAll();
    }

    TEST_F(GameRecordFileTest, ATickCountIsTheFilesWordOnlyAndReadsAtMostWhatTheFileHolds)
    {
        RecordThreeTicks(0);
        const std::string original = userData.ReadBytes(RECORDS + "Three.record");
        struct Row
        {
            const char* name;
            std::string count;
            int ticks;
        };
        // The second column is the text put into the file, the third what the load must make of
        // it. The first two counts do not fit an int and play nothing. With 1000000 the reading
        // ends after the three entries that are there; with 2 the third entry is left unread.
        const std::vector<Row> rows = {
            {"two to the 31", "2147483648", 0},
            {"all bits", "4294967295", 0},
            {"zero", "0", 0},
            {"more than the file holds", "1000000", 3},
            {"fewer than recorded", "2", 2},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            std::string edited = original;
            const size_t at = edited.find("CheckSumTickCount 3");
            ASSERT_NE(std::string::npos, at);
            // "CheckSumTickCount " has 18 characters, so at + 18 is the digit 3. That one
            // character gives way to a count of whatever length, and each row starts again from
            // the original bytes.
            edited.replace(at + 18, 1, row.count);
            userData.WriteBytes(RECORDS + "Edited.record", edited);

            TestGalaxy loaded(false);
            RecordMachine player(loaded);
            player.saves.Load(u"Edited", GameSaveType::RecordedSinglePlayer, loaded);
            const std::vector<std::u16string> texts = capture.TakeTexts();
            // The start-up report has to name the ticks really read, not the count the file
            // claims: the row with 1000000 expects "][NumTicks=3]".
            const std::string line = "][NumTicks=" + std::to_string(row.ticks) + "]\n";
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::u16string& text) {
                return Platform::ToUtf8(text.c_str()).ends_with(line);
            }));
            EXPECT_EQ(row.ticks, player.records.GetTickCheckSumCount());
            EXPECT_EQ(row.ticks, player.records.GetPlaybackTicksLeft());
            for (int i = 0; i < row.ticks; ++i)
            {
                EXPECT_EQ(recorded[size_t(i)], player.records.GetTickCheckSum(i)) << i;
            }
            player.services.StopRecording();
            loaded.ShutDownAndEmpty();
            capture.TakeAll();
        }
    }

    TEST_F(GameRecordFileTest, ARecordStopsAtTheFirstMissingTick)
    {
        RecordThreeTicks(0);
        std::string edited = userData.ReadBytes(RECORDS + "Three.record");
        const size_t at = edited.find("Tick:1 ");
        ASSERT_NE(std::string::npos, at);
        // Six characters replace six, so nothing else moves, and the count still says 3. The entry
        // of tick 2 is intact, but it must not be taken for the second tick, so reading ends at
        // the gap.
        edited.replace(at, 6, "Tock:1");
        userData.WriteBytes(RECORDS + "Gap.record", edited);

        TestGalaxy loaded(false);
        RecordMachine player(loaded);
        player.saves.Load(u"Gap", GameSaveType::RecordedSinglePlayer, loaded);
        capture.TakeAll();
        ASSERT_EQ(1, player.records.GetTickCheckSumCount());
        EXPECT_EQ(recorded[0], player.records.GetTickCheckSum(0));
        player.services.StopRecording();
        loaded.ShutDownAndEmpty();
        capture.TakeAll();
    }

    TEST_F(GameRecordFileTest, AStateThatDoesNotReadWholePlaysNoTick)
    {
        RecordThreeTicks(0);
        std::string edited = userData.ReadBytes(RECORDS + "Three.record");
        // "gameTick " has nine characters, so offset 9 is the first character of the value. A
        // letter there spoils the number inside the starting state, which stands before the
        // checksums and the clumps.
        const size_t at = edited.find("gameTick ");
        ASSERT_NE(std::string::npos, at);
        // g++ 12's false -Wrestrict inside std::string (Engine/Debug/GccWarnings.h).
        KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
        edited.replace(at + 9, 1, "x");
        KVAR_GCC_IGNORE_END
        userData.WriteBytes(RECORDS + "Broken.record", edited);

        TestGalaxy loaded(false);
        RecordMachine player(loaded);
        player.saves.Load(u"Broken", GameSaveType::RecordedSinglePlayer, loaded);
        capture.TakeAll();
        // Playback mode is entered as it is for a missing file, but the three checksums, though
        // intact in the file, must not be played on a state that is incomplete.
        EXPECT_TRUE(player.services.IsPlayingBack());
        EXPECT_FALSE(player.services.HasRecordedTickLeft());
        EXPECT_EQ(0, player.commands.GetClumpCount());
        player.services.StopRecording();
        loaded.ShutDownAndEmpty();
        capture.TakeAll();
    }

    TEST_F(GameRecordFileTest, WithAutoRecordOffTheCacheStillHoldsTheStartButNoRecordIsWritten)
    {
        g_Settings.SetBool(Settings::Index::IsAutoRecordOn, false);
        {
            RecordMachine machine(galaxy);
            machine.services.StartRecording(galaxy);
            const FixedString<260> path = machine.records.GetRecordFileName();
            const std::string name = Platform::ToUtf8(path.Get());
            // "AutoRecord-" and the month, day, hour and minute.
            const size_t at = name.rfind("AutoRecord-");
            // rfind takes the last match, because a folder in the path can contain the same word.
            // The next check makes sure the match is not the folder "AutoRecord-SinglePlayer".
            ASSERT_NE(std::string::npos, at);
            EXPECT_EQ(std::string::npos, name.find("AutoRecord-SinglePlayer", at));
            // "AutoRecord-" has 11 characters and each of the four parts two digits, so the
            // extension has to begin 19 characters after the match.
            EXPECT_EQ(at + 11 + 8, name.rfind(".record"));
            machine.services.RecordTick(galaxy);
            machine.services.StopRecording();
            EXPECT_FALSE(g_FileSystem.DoesFileExist(path.Get()));
        }
        EXPECT_TRUE(g_FileSystem.DoesFileExist(GameRecordSystem::GetCacheFileName().Get()));
        capture.TakeAll();
    }
}

namespace Kvar::Test
{
    namespace
    {
        // What each tick of the game object showed: the tick checksum the
        // record step saw (after it ran, before the commands).
        class TickCheckSums final : public GameStepObserver
        {
        public:
            void OnGameStep(GameStepList::Enum list, int step) override
            {
                // The 3 is a position in the game's list of tick steps. If a step is added or
                // moved before it, the number has to follow, or the sums are taken at another
                // moment than the record step's.
                if (list == GameStepList::Tick && step == 3)
                {
                    sums.push_back(g_Game.checkSumSystem.GetCheckSum());
                }
            }

            std::vector<int> sums;
        };

        // The program's game object, its pools sized for the test records,
        // started from a saved game of a test galaxy (no scenario data is
        // needed); the galaxy's first player is this machine's.
        class RecordedGameTest : public ::testing::Test
        {
        protected:
            RecordedGameTest()
            {
                SetGameTimeQuietly(0, 0.0);
                g_Core.GetDeterministicRandomStream().Seed(5);
                g_Settings.SetInt(Settings::Index::CalculateCheckSumTickFrequency, 1);
                g_Settings.SetInt(Settings::Index::CalculateCheckSumDetail, 3);
                {
                    TestGalaxy source;
                    FillGalaxy(source);
                    EXPECT_TRUE(g_Game.gameSaveSystem.Save(u"Start", GameSaveType::SavedSinglePlayer, source, false));
                    source.ShutDownAndEmpty();
                }
                g_Game.entityPool.SetPoolCapacities();
                g_Game.commandSystem.StartUp();
                // The global game object keeps a pointer to a member of this fixture, so the
                // destructor has to take it back before the fixture is gone.
                g_Game.SetStepObserver(&ticks);
                capture.TakeAll();
            }

            ~RecordedGameTest() override
            {
                // A test that ran to its end has already released its game. This catches one that
                // an ASSERT left running, which would otherwise carry over into the next test.
                if (g_Game.m_IsGameCreated)
                {
                    g_Game.ReleaseGame(false);
                }
                g_Game.SetStepObserver(nullptr);
                g_Game.commandSystem.ShutDown();
                if (!g_Game.galaxy.IsStartedUp())
                {
                    g_Game.galaxy.FreeContents();
                }
                // Comes after the release of the game and of the galaxy's contents, so that no
                // entity is still in use when the pool goes.
                g_Game.entityPool.FreeAll();
                SetGameTimeQuietly(0, 0.0);
                capture.TakeAll();
            }

            // The game object's own start of a saved game or record.
            void Start(GameSaveType::Enum type, const char16_t* name)
            {
                // A record's players are those of the game it recorded.
                if (type == GameSaveType::SavedSinglePlayer)
                {
                    // The setup stays in the fixture. A record start reads no header, so it needs
                    // an earlier start from the saved game in the same test to have filled it.
                    ASSERT_TRUE(g_Game.gameSaveSystem.ReadSaveHeader(type, name, startPlayers));
                }
                g_Game.CreateGame();
                // Stands between CreateGame and StartSimulation, because the load inside the
                // latter keeps the players it finds and does not take them from the file.
                g_Game.galaxy.GetPlayerSystem()->SetPlayerSetup(startPlayers);
                GalaxySetup setup;
                // Saves and records take the same path through StartSimulation. The type decides
                // what follows: a saved game goes on as a recording, a record is played back.
                setup.savedGameType = type;
                setup.savedGameFileName.SetTruncated(name);
                g_Game.StartSimulation(0, setup);
                g_Game.galaxy.GetPlayerSystem()->SetActivePlayerIndex(0);
            }

            // Commands of the local player (a test command with a provisional
            // effect) and a real one that spends the second player's credits.
            void SendCommands(int tick)
            {
                TestCommand local(CommandID::Ping, tick);
                g_Game.commandSystem.SendCommand(local);
                PlayerChangeResourceCommand spend;
                spend.playerIndex = 1;
                spend.deltaResource.SetAmount(Resource::Credits, -1.0f);
                g_Game.commandSystem.SendCommand(spend, 1);
            }

            static void Release() { g_Game.ReleaseGame(false); }

            static int Count(CommandLogEntry::Step step)
            {
                return int(std::count_if(CommandLog().begin(), CommandLog().end(),
                                         [step](const CommandLogEntry& entry) { return entry.step == step; }));
            }

            static std::vector<std::pair<int, int>> Executed()
            {
                // Pairs of the tick of execution and the command's value, in the order of
                // execution. Comparing two such lists checks the number, order and timing of the
                // commands at once.
                std::vector<std::pair<int, int>> executed;
                for (const CommandLogEntry& entry : CommandLog())
                {
                    if (entry.step == CommandLogEntry::Execute)
                    {
                        executed.emplace_back(entry.tick, entry.value);
                    }
                }
                return executed;
            }

            ReportCapture capture;
            TempFolder userData;
            ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", userData.Native().c_str()};
            ScopedSettings settings{Settings::Index::RecordedGameFileFormat, Settings::Index::CalculateCheckSumTickFrequency,
                                    Settings::Index::CalculateCheckSumDetail, Settings::Index::IsAutoRecordOn};
            TestGalaxyRecords galaxyRecords;
            TickCheckSums ticks;
            PlayerSetup startPlayers;
        };
    }

    TEST_F(RecordedGameTest, AGameOf500TicksPlaysBackExactlyItsTicksWithEqualChecksumsAndEndsTheSame)
    {
        ScopedTestCommands commands;
        // Registers the real class for this ID, so that a spending command made by its ID, as when
        // a record is read, changes the credits during playback too.
        CommandID::SetCreator(CommandID::PlayerChangeResource, &CreateCommandOf<PlayerChangeResourceCommand>);

        Start(GameSaveType::SavedSinglePlayer, u"Start");
        ASSERT_EQ(GameRecordMode::Recording, g_GameRecordSystem.GetMode());
        const int startTick = g_TimeSystem.GetGameTimeTick();

        const float startCredits = PlayerOf(g_Game.galaxy.GetPlayerSystem()->GetAnyPlayer(1))
                                       ->GetResourceAmount(Resource::Credits);
        for (int step = 0; step < 500; ++step)
        {
            // Steps 7, 57, 107 and so on up to 457 send commands, ten times in 500 steps. The last
            // sending has 42 steps left in which to be executed, so ten executions and ten undos
            // are expected.
            if (step % 50 == 7)
            {
                SendCommands(step);
            }
            g_Game.SimulationStep();
        }
        ASSERT_EQ(startTick + 500, g_TimeSystem.GetGameTimeTick());
        const std::vector<int> recordedSums = ticks.sums;
        const std::vector<std::pair<int, int>> recordedCommands = Executed();
        const uint32_t endCheckSum = g_Game.galaxy.GetGalaxyCheckSum();
        const float endCredits =
            PlayerOf(g_Game.galaxy.GetPlayerSystem()->GetAnyPlayer(1))->GetResourceAmount(Resource::Credits);
        EXPECT_LT(endCredits, startCredits) << "the real commands changed the state";
        EXPECT_EQ(10u, recordedCommands.size());
        EXPECT_EQ(10, Count(CommandLogEntry::Undo)) << "the recording machine takes its provisional effects back";
        const FixedString<260> recordPath = g_GameRecordSystem.GetRecordFileName();
        Release();
        ASSERT_TRUE(g_FileSystem.DoesFileExist(recordPath.Get()));
        EXPECT_EQ(GameRecordMode::Invalid, g_GameRecordSystem.GetMode());

        // Played back from the record's name, as the load screen would.
        CommandLog().clear();
        ticks.sums.clear();
        // A seed unrelated to the recording, so equal sums can come only from the random state the
        // record brings along.
        g_Core.GetDeterministicRandomStream().Seed(777);
        const std::string file = Platform::ToUtf8(recordPath.Get());
        // 19 is the 11 characters of "AutoRecord-" and the 8 digits. This drops the folder and
        // ".record", since a game is started by its bare name. The name is plain ASCII, so
        // widening it character by character is enough.
        const std::string name = file.substr(file.rfind("AutoRecord-"), 19);
        const std::u16string name16(name.begin(), name.end());
        Start(GameSaveType::AutoRecordedSinglePlayer, name16.c_str());
        ASSERT_EQ(GameRecordMode::Playing, g_GameRecordSystem.GetMode());
        EXPECT_EQ(startTick, g_TimeSystem.GetGameTimeTick());
        // 200 steps more than were recorded. They have to pass without a tick: the clock stays at
        // the start plus 500, and the list of sums gets no further entries.
        for (int step = 0; step < 700; ++step)
        {
            if (step == 100)
            {
                // A player's own command during playback is refused.
                SendCommands(step);
            }
            g_Game.SimulationStep();
        }
        EXPECT_EQ(startTick + 500, g_TimeSystem.GetGameTimeTick()) << "exactly the recorded ticks";
        EXPECT_EQ(recordedSums, ticks.sums);
        EXPECT_EQ(recordedCommands, Executed());
        EXPECT_EQ(0, Count(CommandLogEntry::Undo));
        EXPECT_EQ(0, Count(CommandLogEntry::Pre));
        EXPECT_EQ(endCheckSum, g_Game.galaxy.GetGalaxyCheckSum());
        EXPECT_EQ(endCredits,
                  PlayerOf(g_Game.galaxy.GetPlayerSystem()->GetAnyPlayer(1))->GetResourceAmount(Resource::Credits));
        // The capture has not been emptied since the fixture was built, so this covers the
        // recording, the load and the playback together.
        EXPECT_EQ(0, Mismatches(capture));

        // A desync written while playing back leaves the recorded game's own file alone.
        g_Game.checkSumSystem.SaveSyncError(g_Game.galaxy, SyncErrorInfo(true, 0, 1, startTick + 400));
        FixedString<260> syncError;
        FileSystem::MakePath(syncError, g_Directories.GetPath(Directories::Index::Checksum).Get(),
                             String::FormatTemp(u"SyncError-Tick%d-Player0-Playback.txt", startTick + 500));
        EXPECT_TRUE(g_FileSystem.DoesFileExist(syncError.Get())) << Platform::ToUtf8(syncError.Get());
        capture.TakeAll();
        Release();
        EXPECT_EQ(GameRecordMode::Invalid, g_GameRecordSystem.GetMode());
    }
}
