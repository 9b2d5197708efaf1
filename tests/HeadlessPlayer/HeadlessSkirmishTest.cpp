// A skirmish of the content set shipped in samples/Game, played by the
// headless player from those files alone (the program's start-up loads every
// record): one human, who does nothing, and three computer players on the
// medium random map. The game's own statistics must show the computer
// players at work (colonising, building, researching) and a fight with a
// loss in it, and a second run with the same seed must agree on every
// checksum. Games saved along the way, in text and in binary, loaded in
// fresh processes, go on with the uninterrupted game's checksums for fifty
// seconds of game time. The runs are played once and read by every test
// here.
//
// The uninterrupted game is three hundred seconds of game time. A computer
// player takes a step every ten seconds and at Medium decides its purchases
// only every 25 seconds; at Hard it decides them in every step, so the
// computer players here play Hard: then each settles two worlds, together
// they build thirty ships or more in that time (one a neighbour attacks
// early builds six or more), and fleets meet. The repeat plays the first two
// hundred seconds. A loaded game plays fifty seconds past its save: five of
// the computer players' steps, each deciding its purchases, so a state that
// loads wrong is at work and parts the game from the uninterrupted one there
// (playing every save on to the repeat's end took twice the ticks). The
// loaded games start once the repeat has ended, while the uninterrupted game
// plays its last third: the players mostly wait on their frame pace, so the
// runs side by side take about as long as the uninterrupted game alone. The
// thirty minutes of game time docs/PLAYING.md describes run in an optimised
// build.

#include "HeadlessGameRun.h"
#include "Engine/Core/Settings.h"
#include "Support/EntityFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        const std::string SKIRMISH_DATA = std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game";
        const char* const SKIRMISH_SCENARIO = "Random-Medium";
        constexpr int SKIRMISH_HUMANS = 1;
        constexpr int SKIRMISH_COMPUTERS = 3;
        constexpr int SKIRMISH_SEED = 20261;
        constexpr int SKIRMISH_DIFFICULTY = 2; // Hard
        // The uninterrupted run, which the statistics are read from and
        // which saves in text along the way, and the repeat of its start,
        // which saves in binary at the same ticks; every saved game goes on
        // for LOADED_TICKS.
        constexpr int SKIRMISH_TICKS = 30000;
        constexpr int REPEAT_TICKS = 20000;
        constexpr int LOADED_TICKS = 5000;
        constexpr int SKIRMISH_REPORT_EVERY = 100;
        const int SAVE_TICKS[] = {5000, 10000, 15000};
        // Several sanitized games at once on a loaded two-core machine.
        constexpr double SKIRMISH_SECONDS = 900;

        // One "stats" line of the headless player.
        struct PlayerDeeds
        {
            int tick = -1;
            int colonised = 0;
            int owned = 0;
            int ships = 0;
            int research = 0;
            int killed = 0;
            int lost = 0;
            int credits = 0;
            int computer = 0;
        };

        // The first and the last "stats" line of each player, by slot.
        struct SkirmishStats
        {
            std::map<int, PlayerDeeds> atStart;
            std::map<int, PlayerDeeds> atEnd;
        };

        SkirmishStats ReadStats(const std::string& output)
        {
            SkirmishStats stats;
            for (const std::string& line : LinesAfter(output, "stats "))
            {
                PlayerDeeds deeds;
                int slot = -1;
                if (std::sscanf(line.c_str(),
                                "%d %d colonised %d owned %d ships %d research %d killed %d lost %d credits %d "
                                "computer %d",
                                &deeds.tick, &slot, &deeds.colonised, &deeds.owned, &deeds.ships, &deeds.research,
                                &deeds.killed, &deeds.lost, &deeds.credits, &deeds.computer) != 10)
                {
                    ADD_FAILURE() << "a stats line it cannot read: " << line;
                    continue;
                }
                stats.atStart.try_emplace(slot, deeds);
                stats.atEnd[slot] = deeds;
            }
            return stats;
        }

        std::string SaveName(int tick) { return "Skirmish" + std::to_string(tick); }

        // A host of the skirmish, or with load of a saved game of it; saves
        // in the "SavedGameFileFormat" given (0 text, 1 binary).
        bool StartSkirmish(HeadlessPlayerProcess& player, int ticks, std::vector<std::string> more = {},
                           int saveFormat = 0)
        {
            player.SetTimeLimit(SKIRMISH_SECONDS);
            std::vector<std::string> arguments = {
                "--host", "--name", "Idle", "--data", SKIRMISH_DATA, "--scenario", SKIRMISH_SCENARIO,
                "--players", std::to_string(SKIRMISH_HUMANS), "--computers", std::to_string(SKIRMISH_COMPUTERS),
                "--difficulty", std::to_string(SKIRMISH_DIFFICULTY), "--seed", std::to_string(SKIRMISH_SEED),
                "--ticks", std::to_string(ticks), "--report-every", std::to_string(SKIRMISH_REPORT_EVERY),
                "--list-data-files"};
            arguments.insert(arguments.end(), more.begin(), more.end());
            return player.Start(arguments, 0, {}, [saveFormat](Settings& settings) {
                settings.SetInt(Settings::Index::SavedGameFileFormat, saveFormat);
            });
        }

        // The saved game the player wrote, with its statistics file when
        // there is one, copied to the same place below the other's user root.
        bool CopySave(const HeadlessPlayerProcess& from, const std::string& name, const HeadlessPlayerProcess& to)
        {
            namespace fs = std::filesystem;
            const std::string save = from.FindUserFile(name + ".save");
            if (save.empty())
            {
                return false;
            }
            for (const char* extension : {".save", ".stats"})
            {
                const fs::path source = fs::path(save).replace_extension(extension);
                if (fs::exists(source))
                {
                    const fs::path target = fs::path(to.GetUserRoot()) / fs::relative(source, from.GetUserRoot());
                    fs::create_directories(target.parent_path());
                    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
                }
            }
            return true;
        }

        // Every save of the run, in the order of SAVE_TICKS.
        std::vector<std::string> SaveArguments()
        {
            std::vector<std::string> saves;
            for (const int tick : SAVE_TICKS)
            {
                saves.insert(saves.end(), {"--save-at", std::to_string(tick), SaveName(tick)});
            }
            return saves;
        }

        // A saved game loaded in a fresh process and played on for
        // LOADED_TICKS.
        struct LoadedGame
        {
            const HeadlessPlayerProcess* saver = nullptr;
            int tick = 0;
            bool isBinary = false;
            std::unique_ptr<HeadlessPlayerProcess> player = std::make_unique<HeadlessPlayerProcess>();
            bool isStarted = false;
        };

        // The uninterrupted game, which saves in text, the repeat of its
        // start with the same seed, which saves in binary, and every saved
        // game loaded: played once, by the first test that reads them.
        struct SkirmishRuns
        {
            HeadlessPlayerProcess whole;
            HeadlessPlayerProcess repeat;
            std::vector<LoadedGame> loads;
            bool isStarted = false;
            bool haveEnded = false;
        };

        // The loaded games start once the repeat has ended and the
        // uninterrupted game has written its last save, so that they play
        // while the uninterrupted game plays on. Whether every started
        // player ended.
        bool PlayAll(SkirmishRuns& runs)
        {
            std::vector<HeadlessPlayerProcess*> running = {&runs.whole, &runs.repeat};
            const int lastSave = SAVE_TICKS[std::size(SAVE_TICKS) - 1];
            const bool haveSaved = WatchPlayers(
                running,
                [&runs, lastSave] {
                    return runs.repeat.Process().HasEnded() &&
                           LastReportedTick(runs.whole.GetOutput()) > lastSave + SKIRMISH_REPORT_EVERY;
                },
                SKIRMISH_SECONDS + 60);
            if (haveSaved && runs.repeat.Process().GetExitCode() == 0)
            {
                for (LoadedGame& load : runs.loads)
                {
                    load.isStarted = CopySave(*load.saver, SaveName(load.tick), *load.player) &&
                                     StartSkirmish(*load.player, load.tick + LOADED_TICKS, {"--load", SaveName(load.tick)});
                    if (load.isStarted)
                    {
                        running.push_back(load.player.get());
                    }
                }
            }
            // A player that failed ends the watch; the others play on, and
            // each test judges the runs it reads.
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(SKIRMISH_SECONDS + 60);
            while (!WatchPlayers(running, [&running] { return HaveAllEnded(running); },
                                 std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count()))
            {
                if (std::chrono::steady_clock::now() >= end)
                {
                    return false;
                }
                std::erase_if(running, [](const HeadlessPlayerProcess* player) { return player->Process().HasEnded(); });
            }
            return true;
        }

        SkirmishRuns& Runs()
        {
            static SkirmishRuns runs;
            if (runs.isStarted)
            {
                return runs;
            }
            runs.isStarted = true;
            for (const bool isBinary : {false, true})
            {
                for (const int tick : SAVE_TICKS)
                {
                    LoadedGame& load = runs.loads.emplace_back();
                    load.saver = isBinary ? &runs.repeat : &runs.whole;
                    load.tick = tick;
                    load.isBinary = isBinary;
                }
            }
            const bool areStarted = StartSkirmish(runs.whole, SKIRMISH_TICKS, SaveArguments()) &&
                                    StartSkirmish(runs.repeat, REPEAT_TICKS, SaveArguments(), 1);
            runs.haveEnded = areStarted && PlayAll(runs);
            return runs;
        }

        // The uninterrupted game and its repeat ended well; a failure names
        // what they said.
        ::testing::AssertionResult HaveRunsEnded(const SkirmishRuns& runs)
        {
            if (runs.haveEnded && runs.whole.Process().GetExitCode() == 0 &&
                runs.repeat.Process().GetExitCode() == 0)
            {
                return ::testing::AssertionSuccess();
            }
            return ::testing::AssertionFailure() << runs.whole.Describe() << runs.repeat.Describe();
        }
    }

    // Every record comes from the files: the game starts from the set, the
    // computer plays the computers' slots and not the human's, and a second
    // run with the same seed agrees on every checksum.
    TEST(HeadlessSkirmish, AGameOfTheContentSetRunsAndARepeatWithItsSeedAgrees)
    {
        const SkirmishRuns& runs = Runs();
        ASSERT_TRUE(HaveRunsEnded(runs));
        const HeadlessPlayerProcess& whole = runs.whole;
        ASSERT_TRUE(whole.HasSaid("started players 1 slot 0")) << whole.Describe();
        EXPECT_TRUE(whole.HasSaid("finished " + std::to_string(SKIRMISH_TICKS))) << whole.Describe();

        const std::map<int, unsigned> uninterrupted = Checksums(whole.GetOutput());
        EXPECT_EQ(SKIRMISH_TICKS / SKIRMISH_REPORT_EVERY, int(uninterrupted.size()));
        EXPECT_EQ(REPEAT_TICKS / SKIRMISH_REPORT_EVERY,
                  CountAgreeingTicks({uninterrupted, Checksums(runs.repeat.GetOutput())}))
            << "the repeat with the same seed" << runs.repeat.Describe();

        // The set is whole: neither run missed a file, mesh point or string.
        EXPECT_EQ(std::vector<std::string>(), UnexpectedReports(whole.Process().GetErrors()));
        EXPECT_EQ(std::vector<std::string>(), UnexpectedReports(runs.repeat.Process().GetErrors()));

        const SkirmishStats stats = ReadStats(whole.GetOutput());
        ASSERT_EQ(size_t(SKIRMISH_HUMANS + SKIRMISH_COMPUTERS), stats.atEnd.size()) << whole.Describe();
        for (const auto& [slot, end] : stats.atEnd)
        {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const PlayerDeeds& start = stats.atStart.at(slot);
            EXPECT_EQ(slot < SKIRMISH_HUMANS ? 0 : 1, end.computer);
            EXPECT_GE(end.tick, SKIRMISH_TICKS);
            // Every player starts at home with the ships its race starts with.
            EXPECT_EQ(1, start.owned);
            EXPECT_GT(start.ships, 0);
        }
    }

    // The computer players colonise, build, research and fight, as the
    // game's own statistics count them.
    TEST(HeadlessSkirmish, ComputerPlayersColoniseBuildResearchAndFight)
    {
        const SkirmishRuns& runs = Runs();
        ASSERT_TRUE(HaveRunsEnded(runs));
        const SkirmishStats stats = ReadStats(runs.whole.GetOutput());
        ASSERT_EQ(size_t(SKIRMISH_HUMANS + SKIRMISH_COMPUTERS), stats.atEnd.size()) << runs.whole.Describe();
        // A ship the militia destroyed counts as one the computer players
        // lost, not as one the players destroyed.
        int shipsDestroyed = 0;
        int shipsBuilt = 0;
        for (const auto& [slot, end] : stats.atEnd)
        {
            SCOPED_TRACE("slot " + std::to_string(slot));
            shipsDestroyed += end.killed + end.lost;
            if (slot < SKIRMISH_HUMANS)
            {
                continue;
            }
            const PlayerDeeds& start = stats.atStart.at(slot);
            EXPECT_GE(end.colonised - start.colonised, 2);
            // One that a neighbour attacks early loses ships and yards and
            // spends on its defence and research: it builds fewer than the
            // others, which is no fault of its purchases.
            EXPECT_GE(end.ships - start.ships, 6) << "ships built, beyond the " << start.ships << " it started with";
            shipsBuilt += end.ships - start.ships;
            EXPECT_GE(end.research - start.research, 3);
        }
        // Together they build as many as ten each would.
        EXPECT_GE(shipsBuilt, 10 * SKIRMISH_COMPUTERS);
        EXPECT_GE(shipsDestroyed, 1) << "no ship was destroyed in a fight";
    }

    // Every data file the games looked for, from the program's start-up to
    // its shut-down, with their saves and the loads of them, is in the set.
    TEST(HeadlessSkirmish, EveryDataFileTheGamesLookedForIsInTheSet)
    {
        SkirmishRuns& runs = Runs();
        ASSERT_TRUE(HaveRunsEnded(runs));
        std::vector<const HeadlessPlayerProcess*> players = {&runs.whole, &runs.repeat};
        for (const LoadedGame& load : runs.loads)
        {
            players.push_back(load.player.get());
        }
        for (const HeadlessPlayerProcess* player : players)
        {
            SCOPED_TRACE(player->Describe());
            EXPECT_TRUE(HasLine(player->GetOutput(), "data file found Window ")) << player->Describe();
            EXPECT_EQ(std::vector<std::string>(), MissingDataFiles(player->GetOutput()));
        }
    }

    // Each save, text and binary, loaded in a fresh process, goes on with the
    // uninterrupted game's checksums (the binary ones are the repeat's, which
    // agree with them) for LOADED_TICKS.
    TEST(HeadlessSkirmish, LoadedSavesGoOnAsTheUninterruptedGame)
    {
        const SkirmishRuns& runs = Runs();
        ASSERT_TRUE(HaveRunsEnded(runs));
        const std::map<int, unsigned> uninterrupted = Checksums(runs.whole.GetOutput());
        for (const LoadedGame& load : runs.loads)
        {
            const HeadlessPlayerProcess& player = *load.player;
            SCOPED_TRACE(SaveName(load.tick) + (load.isBinary ? " in binary" : " in text"));
            ASSERT_TRUE(load.isStarted) << load.saver->Describe() << " wrote no " << SaveName(load.tick);
            ASSERT_EQ(0, player.Process().GetExitCode()) << player.Describe();
            const std::map<int, unsigned> continued = Checksums(player.GetOutput());
            // The save is taken a few ticks after it was asked for, and the
            // loaded game reports from there on.
            EXPECT_GE(int(continued.size()), LOADED_TICKS / SKIRMISH_REPORT_EVERY - 2)
                << player.Describe();
            EXPECT_EQ(int(continued.size()), CountAgreeingTicks({continued, uninterrupted}));
            // Read into the state it was saved in, and said nothing else.
            EXPECT_EQ(std::vector<std::string>(), UnexpectedReports(player.Process().GetErrors()));
        }
    }
}
