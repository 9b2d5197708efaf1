// A whole program run seen from outside: the start-up, frames and shut-down
// leave every global as they found it, so the exit checks after main say
// nothing. Games between processes: players on 127.0.0.1 set up, play and
// save one game and agree on it, a stopped player stalls the others, and a
// galaxy a client cannot play ends its join.

#include "HeadlessGameRun.h"
#include "Engine/Core/Settings.h"
#include "HeadlessKeys.h"
#include "HeadlessScript.h"
#include "Support/EntityFixtures.h"
#include "Support/ProcessRun.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        const std::string SHUT_DOWN_LINE = "headless player: shut down\n";

        Kvar::Test::ProcessResult RunHeadless(const std::vector<std::string>& arguments)
        {
            Kvar::Test::TempFolder data;
            Kvar::Test::TempFolder userData;
            Kvar::Test::ScopedEnvironmentVariable root("KVAR_USER_DATA_ROOT", userData.Native().c_str());
            Kvar::Test::ProcessOptions options;
            options.workingFolder = data.Native();
            options.timeoutSeconds = 300;
            return Kvar::Test::RunProcess(HEADLESS_PLAYER_PATH, arguments, options);
        }
    }

    TEST(HeadlessPlayer, AWholeRunWithNoDataExitsWithSilentExitChecks)
    {
        for (const char* frames : {"0", "3"})
        {
            const Kvar::Test::ProcessResult result = RunHeadless({"--frames", frames});
            ASSERT_EQ(0, result.exitCode) << frames << " frames\n" << result.standardError;
            const std::string::size_type end = result.standardError.find(SHUT_DOWN_LINE);
            ASSERT_NE(std::string::npos, end) << result.standardError;
            EXPECT_EQ(result.standardError.size(), end + SHUT_DOWN_LINE.size())
                << "the exit checks said:\n" << result.standardError.substr(end + SHUT_DOWN_LINE.size());
            // The missing data is reported during the run, never as a failed assertion.
            EXPECT_EQ(std::string::npos, result.standardError.find("assert!")) << result.standardError;
        }
    }

    TEST(HeadlessPlayer, ACommandLineItDoesNotUnderstandRunsNothing)
    {
        const std::vector<std::vector<std::string>> commandLines = {
            {"--frames"}, {"--frames", "-1"}, {"--frames", "100001"}, {"--frames", "2x"}, {"--join"},
            {"--host", "--join", "5"}, {"--lobby-host", "7000"}, {"--host", "--computers", "10"},
            {"--host", "--players", "4", "--computers", "7"}, {"--host", "--seed", "-2"},
            {"--host", "--difficulty", "6"}, {"--frames", "1", "--screens"}, {"--frames", "1", "--loopback-namespace"},
            {"--single", "--load", "Saved"}, {"--single", "--screens"}, {"--single", "--host"}};
        // All at once: a sanitized process is slow to start, and these
        // share nothing but the program.
        Kvar::Test::TempFolder folders;
        std::vector<std::unique_ptr<Kvar::Test::ChildProcess>> runs;
        for (size_t i = 0; i < commandLines.size(); ++i)
        {
            const std::string run = "run" + std::to_string(i);
            folders.MakeFolder(run + "/data");
            folders.MakeFolder(run + "/user");
            Kvar::Test::ProcessOptions options;
            options.workingFolder = folders.Native(run + "/data");
            options.timeoutSeconds = 300;
            options.environment = {{"KVAR_USER_DATA_ROOT", folders.Native(run + "/user")}};
            runs.push_back(std::make_unique<Kvar::Test::ChildProcess>());
            EXPECT_TRUE(runs.back()->Start(HEADLESS_PLAYER_PATH, commandLines[i], options));
        }
        for (size_t i = 0; i < runs.size(); ++i)
        {
            std::string commandLine;
            for (const std::string& word : commandLines[i])
            {
                commandLine += word + " ";
            }
            SCOPED_TRACE(commandLine);
            EXPECT_TRUE(runs[i]->Wait(300));
            EXPECT_EQ(2, runs[i]->GetExitCode());
            EXPECT_EQ(std::string::npos, runs[i]->GetErrors().find(SHUT_DOWN_LINE));
        }
    }

    // Entity data of the content set that does not load whole starts no
    // game: each fault is said once, in words, where it is, and the player
    // says why it set nothing up and exits with 4.
    TEST(HeadlessPlayer, DamagedEntityDataStartsNoGame)
    {
        const std::filesystem::path content = std::filesystem::path(KVAR_TEST_SOURCE_DIR) / "../samples/Game";
        struct Damage
        {
            const char* name;
            const char* file;
            int firstLine; // as an editor numbers them; the header is line 1
            int lastLine;
            bool swaps;    // the two lines swapped, else the lines deleted
            std::string label;
        };
        const Damage damages[] = {
            {"Weapon.entity's two lines swapped", "GameInfo/Weapon.entity", 1, 2, true, ""},
            {"three names cut from entity.manifest", "entity.manifest", 25, 27, false, ""},
            {"AbilityColonize.entity's level keys swapped", "GameInfo/AbilityColonize.entity", 36, 37, true,
             "aiUseTime"},
        };
        Kvar::Test::TempFolder folders;
        std::vector<std::unique_ptr<Kvar::Test::ChildProcess>> runs;
        for (size_t i = 0; i < std::size(damages); ++i)
        {
            const Damage& damage = damages[i];
            const std::string run = "run" + std::to_string(i);
            folders.MakeFolder(run + "/user");
            std::filesystem::copy(content, folders.Native(run + "/data"), std::filesystem::copy_options::recursive);
            const std::string bytes = folders.ReadBytes(run + "/data/" + damage.file);
            std::vector<std::string> lines;
            for (size_t at = 0; at < bytes.size();)
            {
                const size_t end = std::min(bytes.find('\n', at), bytes.size() - 1) + 1;
                lines.push_back(bytes.substr(at, end - at));
                at = end;
            }
            ASSERT_LE(size_t(damage.lastLine), lines.size()) << damage.name;
            if (damage.swaps)
            {
                std::swap(lines[size_t(damage.firstLine - 1)], lines[size_t(damage.lastLine - 1)]);
            }
            else
            {
                lines.erase(lines.begin() + (damage.firstLine - 1), lines.begin() + damage.lastLine);
            }
            std::string damaged;
            for (const std::string& line : lines)
            {
                damaged += line;
            }
            folders.WriteBytes(run + "/data/" + damage.file, damaged);
            Kvar::Test::ProcessOptions options;
            options.workingFolder = folders.Native(run + "/user");
            options.timeoutSeconds = 300;
            options.environment = {{"KVAR_USER_DATA_ROOT", folders.Native(run + "/user")}};
            runs.push_back(std::make_unique<Kvar::Test::ChildProcess>());
            EXPECT_TRUE(runs.back()->Start(HEADLESS_PLAYER_PATH,
                                           {"--host", "--players", "1", "--computers", "1", "--data",
                                            folders.Native(run + "/data"), "--ticks", "100"},
                                           options));
        }
        for (size_t i = 0; i < runs.size(); ++i)
        {
            SCOPED_TRACE(damages[i].name);
            Kvar::Test::ChildProcess& player = *runs[i];
            EXPECT_TRUE(player.Wait(300));
            EXPECT_EQ(4, player.GetExitCode()) << player.GetOutput() << player.GetErrors();
            EXPECT_TRUE(Kvar::Test::HasLine(player.GetOutput(), "data not loaded")) << player.GetOutput();
            EXPECT_FALSE(Kvar::Test::HasLine(player.GetOutput(), "hosting")) << player.GetOutput();
            EXPECT_FALSE(Kvar::Test::HasLine(player.GetOutput(), "started")) << player.GetOutput();
            const std::string& errors = player.GetErrors();
            EXPECT_EQ(std::string::npos, errors.find("assert!")) << errors;
            // The one report of the damaged file, which names it once, and no
            // echo of the definitions it left out; then the player's own line.
            const std::string file = damages[i].file;
            const std::string damaged = file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1);
            size_t namings = 0;
            for (size_t at = errors.find(damaged); at != std::string::npos; at = errors.find(damaged, at + 1))
            {
                ++namings;
            }
            EXPECT_EQ(1u, namings) << errors;
            for (const char* echo : {"Entity Ref not found", "GalaxyScenarioDef Error"})
            {
                EXPECT_EQ(std::string::npos, errors.find(echo)) << errors;
            }
            if (!damages[i].label.empty())
            {
                EXPECT_NE(std::string::npos, errors.find("\nLabel: " + damages[i].label + "\n")) << errors;
            }
            EXPECT_NE(std::string::npos,
                      errors.find("headless player: the game's entity data did not load; no game is set up\n"))
                << errors;
        }
    }

    // The content set's medium random map holds six players: a host asked for
    // more, computers or humans, sets nothing up and says so, exit 4, as the
    // new game page offers no seventh slot; six still start.
    TEST(HeadlessPlayer, ASetupTheGalaxyCannotHoldStartsNoGame)
    {
        const std::string content = std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game";
        struct Setup
        {
            const char* humans;
            const char* computers;
            const char* refusal; // empty: the game starts
        };
        const Setup setups[] = {
            {"1", "7", "headless player: the galaxy Random-Medium holds 6 players, not 8\n"},
            {"7", "0", "headless player: the galaxy Random-Medium holds 6 players, not 7\n"},
            {"1", "5", ""},
        };
        Kvar::Test::TempFolder folders;
        std::vector<std::unique_ptr<Kvar::Test::ChildProcess>> runs;
        for (size_t i = 0; i < std::size(setups); ++i)
        {
            const std::string run = "run" + std::to_string(i);
            folders.MakeFolder(run);
            Kvar::Test::ProcessOptions options;
            options.workingFolder = folders.Native(run);
            options.timeoutSeconds = 300;
            options.environment = {{"KVAR_USER_DATA_ROOT", folders.Native(run)}};
            runs.push_back(std::make_unique<Kvar::Test::ChildProcess>());
            // One human is the host; the test's others would never join, so
            // a setup of more humans that is not refused ends at the time limit.
            EXPECT_TRUE(runs.back()->Start(HEADLESS_PLAYER_PATH,
                                           {"--host", "--players", setups[i].humans, "--computers",
                                            setups[i].computers, "--scenario", "Random-Medium", "--data", content,
                                            "--ticks", "1", "--time-limit", "240"},
                                           options));
        }
        for (size_t i = 0; i < runs.size(); ++i)
        {
            const Setup& setup = setups[i];
            SCOPED_TRACE(std::string(setup.humans) + " humans, " + setup.computers + " computers");
            Kvar::Test::ChildProcess& player = *runs[i];
            EXPECT_TRUE(player.Wait(300));
            const std::string& errors = player.GetErrors();
            EXPECT_EQ(std::string::npos, errors.find("assert!")) << errors;
            if (*setup.refusal == '\0')
            {
                EXPECT_EQ(0, player.GetExitCode()) << player.GetOutput() << errors;
                EXPECT_TRUE(Kvar::Test::HasLine(player.GetOutput(), "finished 1")) << player.GetOutput();
                continue;
            }
            EXPECT_EQ(4, player.GetExitCode()) << player.GetOutput() << errors;
            EXPECT_TRUE(Kvar::Test::HasLine(player.GetOutput(), "not started")) << player.GetOutput();
            EXPECT_FALSE(Kvar::Test::HasLine(player.GetOutput(), "hosting")) << player.GetOutput();
            EXPECT_NE(std::string::npos, errors.find(setup.refusal)) << errors;
        }
    }

    namespace
    {
        using namespace Kvar::Test;

        // Starts the host of a game of the given players, named "Hosty";
        // answers the port it serves on (0 if it does not).
        int StartHost(HeadlessPlayerProcess& host, const HeadlessGameData& data, std::vector<std::string> arguments)
        {
            arguments.insert(arguments.begin(), {"--host", "--name", "Hosty", "--data", data.GetFolder()});
            // The system chooses the port as the host listens: no other
            // program can take it between a choice and the listen.
            EXPECT_TRUE(host.Start(arguments, HeadlessPlayerProcess::ANY_PORT));
            int port = 0;
            WatchPlayers({&host}, [&] { return (port = HostingPort(host.GetOutput())) != 0; },
                         HeadlessPlayerProcess::TIME_LIMIT_SECONDS);
            return port;
        }

        // Starts a player named who joining the port, with the data unless
        // the arguments name a folder.
        void StartJoin(HeadlessPlayerProcess& player, const HeadlessGameData& data, const std::string& who,
                       int port, std::vector<std::string> arguments)
        {
            if (std::find(arguments.begin(), arguments.end(), "--data") == arguments.end())
            {
                arguments.insert(arguments.end(), {"--data", data.GetFolder()});
            }
            arguments.insert(arguments.begin(), {"--join", std::to_string(port), "--name", who});
            EXPECT_TRUE(player.Start(arguments));
        }

        constexpr double GAME_SECONDS = HeadlessPlayerProcess::TIME_LIMIT_SECONDS;
    }

    // Three processes set up one game over 127.0.0.1 (the host and two
    // direct joins), play 3,000 ticks with commands from each (pauses and
    // saves) and agree on every checksum; every save is the same bytes on
    // every machine.
    TEST(HeadlessGame, ThreePlayersAgreeOnEveryChecksumAndSaveTheSameBytes)
    {
        const HeadlessGameData data;
        const std::vector<std::string> common = {"--ticks", "3000", "--report-every", "250"};
        HeadlessPlayerProcess host, a, b;
        std::vector<std::string> hostArguments = {"--players", "3", "--script",
                                                  data.WriteScript("host.script", "400 pause 50\n1500 save Mid\n")};
        hostArguments.insert(hostArguments.end(), common.begin(), common.end());
        const int port = StartHost(host, data, hostArguments);
        ASSERT_NE(0, port) << host.Describe();
        std::vector<std::string> joinA = {"--script", data.WriteScript("a.script", "900 pause 50\n")};
        std::vector<std::string> joinB = {"--save-at", "2000", "Late"};
        joinA.insert(joinA.end(), common.begin(), common.end());
        joinB.insert(joinB.end(), common.begin(), common.end());
        StartJoin(a, data, "PilotA", port, joinA);
        StartJoin(b, data, "PilotB", port, joinB);
        WatchPlayers({&host, &a, &b}, [&] { return HaveAllEnded({&host, &a, &b}); }, GAME_SECONDS);

        const std::map<int, unsigned> expected = Checksums(host.GetOutput());
        EXPECT_EQ(12u, expected.size()) << "ticks 0 to 2750";
        std::set<std::string> slots;
        for (HeadlessPlayerProcess* player : {&host, &a, &b})
        {
            ASSERT_EQ(0, player->Process().GetExitCode()) << player->Describe();
            EXPECT_FALSE(HasLine(player->GetOutput(), "network page open")) << player->Describe();
            EXPECT_EQ(std::vector<std::string>{"3000"}, LinesAfter(player->GetOutput(), "finished ")) << player->Describe();
            EXPECT_EQ(expected, Checksums(player->GetOutput())) << player->Describe();
            const std::vector<std::string> started = LinesAfter(player->GetOutput(), "started players 3 slot ");
            ASSERT_EQ(1u, started.size()) << player->Describe();
            slots.insert(started.front());
        }
        EXPECT_EQ(3u, slots.size()) << "one slot each";
        // Each player's commands went out; the host paused for the host's
        // and the client's request, and resumed both times.
        EXPECT_EQ(std::vector<std::string>({"pause", "resume", "save"}), Commands(host.GetOutput()));
        EXPECT_EQ(std::vector<std::string>({"pause", "resume"}), Commands(a.GetOutput()));
        EXPECT_EQ(std::vector<std::string>({"save"}), Commands(b.GetOutput()));
        EXPECT_EQ(2u, LinesAfter(host.GetOutput(), "paused ").size()) << host.Describe();
        EXPECT_EQ(2u, LinesAfter(host.GetOutput(), "resumed ").size()) << host.Describe();
        for (const char* name : {"Mid", "Late"})
        {
            std::set<std::string> contents;
            for (HeadlessPlayerProcess* player : {&host, &a, &b})
            {
                const std::string path = player->FindUserFile(std::string(name) + ".save");
                ASSERT_FALSE(path.empty()) << player->Describe() << " wrote no " << name;
                const std::string bytes = ReadFileBytes(path);
                EXPECT_FALSE(bytes.empty()) << path;
                contents.insert(bytes);
            }
            EXPECT_EQ(1u, contents.size()) << name << ": the same bytes on every machine";
        }
    }

    // A stopped client (SIGSTOP) stops reporting its progress: the host
    // stops granting ticks, so its own ticks stop, and the other client,
    // starved, opens its network page. Resumed, the game goes on to the end
    // and every checksum agrees.
    TEST(HeadlessGame, AStoppedClientHaltsTheHostAndStarvesTheOtherUntilResumed)
    {
        const HeadlessGameData data;
        // 100 starved frames open the page: idle frames of 20 ms keep a
        // busy machine's hiccup from opening it early.
        const std::vector<std::string> common = {"--ticks", "1500", "--report-every", "50", "--idle-ms", "20"};
        HeadlessPlayerProcess host, a, b;
        std::vector<std::string> hostArguments = {"--players", "3"};
        hostArguments.insert(hostArguments.end(), common.begin(), common.end());
        const int port = StartHost(host, data, hostArguments);
        ASSERT_NE(0, port) << host.Describe();
        // The client stops itself right after tick 200: a stop sent once
        // this process saw that tick came, on a loaded machine, after the
        // others had played the whole game.
        std::vector<std::string> stopping = common;
        stopping.insert(stopping.end(), {"--stop-at", "200"});
        StartJoin(a, data, "PilotA", port, stopping);
        StartJoin(b, data, "PilotB", port, common);
        const std::vector<HeadlessPlayerProcess*> all = {&host, &a, &b};
        ASSERT_TRUE(WatchPlayers(all, [&] { return a.Process().IsStopped(); }, GAME_SECONDS / 2)) << a.Describe();

        EXPECT_TRUE(WatchPlayers(all, [&] { return HasLine(b.GetOutput(), "network page open"); }, GAME_SECONDS / 3))
            << b.Describe();
        const std::vector<std::string> opened = LinesAfter(b.GetOutput(), "network page open ");
        ASSERT_EQ(1u, opened.size()) << b.Describe();
        EXPECT_GE(std::stoi(opened.front()), 200) << "starved before the stop\n" << b.Describe();
        const int hostTick = LastReportedTick(host.GetOutput());
        WatchPlayers(all, [] { return false; }, 1.0);
        EXPECT_EQ(hostTick, LastReportedTick(host.GetOutput())) << "the host's ticks stopped with its grants";
        EXPECT_FALSE(HasLine(host.GetOutput(), "finished")) << host.Describe();
        EXPECT_FALSE(HasLine(b.GetOutput(), "network page closed")) << b.Describe();
        ASSERT_TRUE(a.Process().Signal(SIGCONT));

        WatchPlayers(all, [&] { return HaveAllEnded(all); }, GAME_SECONDS);
        const std::map<int, unsigned> expected = Checksums(host.GetOutput());
        EXPECT_EQ(30u, expected.size()) << "ticks 0 to 1450";
        for (HeadlessPlayerProcess* player : all)
        {
            ASSERT_EQ(0, player->Process().GetExitCode()) << player->Describe();
            EXPECT_EQ(expected, Checksums(player->GetOutput())) << player->Describe();
        }
        EXPECT_EQ(1u, LinesAfter(b.GetOutput(), "network page closed ").size()) << b.Describe();
    }

    // A slowed host trails the ticks it granted, so its fast client reports
    // ticks the host has not reached yet: every report is kept until the
    // host gets there and compared, none dropped, and the two agree.
    TEST(HeadlessGame, ASlowHostComparesEveryReportOfAClientAheadOfIt)
    {
        const HeadlessGameData data;
        HeadlessPlayerProcess host, client;
        const std::vector<std::string> common = {"--ticks", "1500", "--report-every", "100"};
        std::vector<std::string> hostArguments = {"--players", "2", "--idle-ms", "40"};
        hostArguments.insert(hostArguments.end(), common.begin(), common.end());
        const int port = StartHost(host, data, hostArguments);
        ASSERT_NE(0, port) << host.Describe();
        std::vector<std::string> clientArguments = {"--idle-ms", "0"};
        clientArguments.insert(clientArguments.end(), common.begin(), common.end());
        StartJoin(client, data, "PilotA", port, clientArguments);
        WatchPlayers({&host, &client}, [&] { return HaveAllEnded({&host, &client}); }, GAME_SECONDS);
        for (const HeadlessPlayerProcess* player : {&host, &client})
        {
            ASSERT_EQ(0, player->Process().GetExitCode()) << player->Describe();
            // The client, behind the host's grants, runs two ticks a frame:
            // it still ends at the last tick.
            EXPECT_EQ(std::vector<std::string>{"1500"}, LinesAfter(player->GetOutput(), "finished "))
                << player->Describe();
        }
        EXPECT_EQ(Checksums(host.GetOutput()), Checksums(client.GetOutput()));
        // Ticks 0 to 1400 from each of the two.
        EXPECT_TRUE(host.HasSaid("checksum reports compared 30")) << host.Describe();
        EXPECT_EQ(std::string::npos, host.Process().GetErrors().find("hostTick")) << host.Describe();
    }

    // A host whose frames never wait (--idle-ms 0) outruns its own
    // connection: its grants are still on their way while it grants again.
    // It grants no further ahead for that, so a save asked for at tick 300
    // runs within a few ticks and is written, as on a host that idles, and
    // every progress report of its own reaches it.
    TEST(HeadlessGame, AHostWhoseFramesNeverWaitStillSavesWhenAsked)
    {
        const std::string content = std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game";
        HeadlessPlayerProcess host;
        ASSERT_TRUE(host.Start({"--host", "--players", "1", "--computers", "1", "--name", "Idle", "--data", content,
                                "--scenario", "Random-Small", "--seed", "5", "--ticks", "400", "--report-every", "100",
                                "--save-at", "300", "Mid", "--idle-ms", "0"},
                               HeadlessPlayerProcess::ANY_PORT));
        ASSERT_TRUE(WatchPlayers({&host}, [&] { return HaveAllEnded({&host}); }, GAME_SECONDS)) << host.Describe();
        ASSERT_EQ(0, host.Process().GetExitCode()) << host.Describe();
        EXPECT_TRUE(host.HasSaid("finished 400")) << host.Describe();
        EXPECT_EQ(1u, LinesAfter(host.GetOutput(), "saved Mid ").size()) << host.Describe();
        EXPECT_FALSE(HasLine(host.GetOutput(), "not saved")) << host.Describe();
        EXPECT_TRUE(host.HasSaid("checksum reports compared 4")) << host.Describe();
    }

    // One client draws a number of the deterministic stream that nobody
    // else draws, early in tick 530. The checksum of tick 550 holds it,
    // and the progress report of tick 600 carries that: the host finds the
    // mismatch there and every machine names the same two players, the
    // planted one among them, and writes its sync-error file beside its
    // sync log. The game then goes on to its end on every machine.
    // The host runs on until it is 500 ticks past a client's last report
    // ("LaggingPlayersToleranceForDropping"), about 600 past the client's
    // tick, before it waits: the nine hundred ticks after the report leave
    // room for that and for the host's command to reach every machine,
    // however long a loaded machine holds the planted client back. (Planted
    // at 1030, a client stopped for a few seconds after its report of tick
    // 1000 let the host reach the last tick first, and no machine ran the
    // sync-error command; planted here, the same stop had every machine
    // report it at tick 1197.)
    TEST(HeadlessGame, APlantedDesyncIsCaughtAtTheNextChecksumReportNamingItsMachine)
    {
        const HeadlessGameData data;
        const auto logging = [](Settings& settings) { settings.SetBool(Settings::Index::IsCheckSumLoggingOn, true); };
        const std::vector<std::string> common = {"--ticks", "1500", "--report-every", "100", "--data", data.GetFolder()};
        HeadlessPlayerProcess host, a, b;
        std::vector<std::string> hostArguments = {"--host", "--name", "Hosty", "--players", "3"};
        hostArguments.insert(hostArguments.end(), common.begin(), common.end());
        ASSERT_TRUE(host.Start(hostArguments, HeadlessPlayerProcess::ANY_PORT, {}, logging));
        int port = 0;
        WatchPlayers({&host}, [&] { return (port = HostingPort(host.GetOutput())) != 0; }, GAME_SECONDS);
        ASSERT_NE(0, port) << host.Describe();
        std::vector<std::string> joinA = {"--join", std::to_string(port), "--name", "PilotA"};
        std::vector<std::string> joinB = {"--join", std::to_string(port), "--name", "PilotB", "--plant-desync", "530"};
        joinA.insert(joinA.end(), common.begin(), common.end());
        joinB.insert(joinB.end(), common.begin(), common.end());
        ASSERT_TRUE(a.Start(joinA, 0, {}, logging));
        ASSERT_TRUE(b.Start(joinB, 0, {}, logging));
        const std::vector<HeadlessPlayerProcess*> all = {&host, &a, &b};
        WatchPlayers(all, [&] { return HaveAllEnded(all); }, GAME_SECONDS);

        EXPECT_TRUE(b.HasSaid("desync planted 530")) << b.Describe();
        const std::vector<std::string> started = LinesAfter(b.GetOutput(), "started players 3 slot ");
        ASSERT_EQ(1u, started.size()) << b.Describe();
        const int planted = std::stoi(started.front());
        std::set<std::string> reported;
        for (HeadlessPlayerProcess* player : all)
        {
            SCOPED_TRACE(player->Describe());
            ASSERT_EQ(0, player->Process().GetExitCode());
            EXPECT_EQ(std::vector<std::string>{"1500"}, LinesAfter(player->GetOutput(), "finished "));
            const std::vector<std::string> errors = LinesAfter(player->GetOutput(), "sync error ");
            ASSERT_EQ(1u, errors.size());
            int tick = 0, playerA = -1, playerB = -1, reportTick = -1;
            ASSERT_EQ(4, std::sscanf(errors.front().c_str(), "%d %d %d %d", &tick, &playerA, &playerB, &reportTick));
            EXPECT_EQ(600, reportTick);
            EXPECT_TRUE(playerA == planted || playerB == planted) << errors.front();
            EXPECT_NE(playerA, playerB);
            reported.insert(errors.front().substr(errors.front().find(' ') + 1));
            // What the game writes for it: the sync-error file, which holds
            // the reports' names and the game state, and the sync log.
            const int slot = std::stoi(LinesAfter(player->GetOutput(), "started players 3 slot ").at(0));
            const std::string log = player->FindUserFile("SyncLog-Player" + std::to_string(slot) + ".txt");
            ASSERT_FALSE(log.empty());
            EXPECT_NE(std::string::npos, ReadFileBytes(log).find("CheckSumCached"));
            std::string syncError;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(player->GetUserRoot()))
            {
                const std::string fileName = entry.path().filename().string();
                if (fileName.rfind("SyncError-Tick", 0) == 0 &&
                    fileName.find("-Player" + std::to_string(slot) + ".txt") != std::string::npos)
                {
                    syncError = ReadFileBytes(entry.path());
                }
            }
            EXPECT_NE(std::string::npos, syncError.find("SyncErrorInfo")) << "no sync-error file";
            EXPECT_NE(std::string::npos, syncError.find("DRandomStream:")) << syncError.substr(0, 200);
            // Nothing else went wrong once the game ran (this small data
            // set's galaxy lacks what its scenario names, said at its start).
            const std::string& said = player->Process().GetErrors();
            const std::string::size_type start = said.find("StartGame took");
            ASSERT_NE(std::string::npos, start);
            EXPECT_EQ(std::string::npos, said.find("assert!", start)) << said.substr(start);
        }
        EXPECT_EQ(1u, reported.size()) << "the same two players and tick on every machine";
        // Before the planted draw reached a checksum every report agreed.
        std::map<int, unsigned> early = Checksums(b.GetOutput());
        early.erase(early.upper_bound(500), early.end());
        EXPECT_EQ(6, CountAgreeingTicks({early, Checksums(host.GetOutput()), Checksums(a.GetOutput())}));
    }

    // The host's scenario is missing on the joining machine: the client
    // shows its message and leaves before any game starts. (The names that
    // are no plain file names are refused in process: the host's own
    // machine refuses them too, so no honest host sends one.)
    TEST(HeadlessGame, AClientWithoutTheHostsScenarioShowsItsMessageAndLeaves)
    {
        const HeadlessGameData data;
        HeadlessPlayerProcess host, client;
        const int port = StartHost(host, data, {"--players", "2"});
        ASSERT_NE(0, port) << host.Describe();
        StartJoin(client, data, "PilotA", port, {"--data", data.GetFolderWithoutScenario()});
        EXPECT_TRUE(client.Process().Wait(GAME_SECONDS / 3));
        EXPECT_EQ(4, client.Process().GetExitCode()) << client.Describe();
        EXPECT_EQ(std::vector<std::string>{HeadlessGameData::NOT_VALID_TEXT}, LinesAfter(client.GetOutput(), "message "))
            << client.Describe();
        EXPECT_TRUE(HasLine(client.GetOutput(), "disconnected")) << client.Describe();
        EXPECT_FALSE(HasLine(client.GetOutput(), "started")) << client.Describe();
        // The host lost its player and goes on waiting for one.
        EXPECT_TRUE(WatchPlayers(
            {&host}, [&] { return host.GetOutput().find("lobby players 2\nlobby players 1\n") != std::string::npos; },
            10))
            << host.Describe();
        EXPECT_FALSE(HasLine(host.GetOutput(), "started")) << host.Describe();
    }

    // The child process the game tests run their players as: what it says
    // arrives while it runs, a stopped child says nothing until continued,
    // its own environment reaches it, and one past its time limit is killed.
    TEST(ChildProcess, ReadsAsItRunsObeysSignalsAndEndsAtItsTimeLimit)
    {
        Kvar::Test::ProcessOptions options;
        options.environment = {{"KVAR_CHILD_WORD", "ahoy"}};
        options.timeoutSeconds = 60;
        ChildProcess counter;
        ASSERT_TRUE(counter.Start("/bin/sh",
                                  {"-c", "echo $KVAR_CHILD_WORD; i=0; while [ $i -lt 40 ]; do echo $i; i=$((i+1)); "
                                         "sleep 0.05; done"},
                                  options));
        EXPECT_TRUE(counter.WaitForOutput([](const std::string& out) { return out.find("\n3\n") != std::string::npos; }, 30))
            << counter.GetOutput();
        EXPECT_EQ(0u, counter.GetOutput().find("ahoy\n0\n1\n")) << counter.GetOutput();
        ASSERT_TRUE(counter.Signal(SIGSTOP));
        counter.Poll(0.3);
        const std::string stopped = counter.GetOutput();
        counter.Poll(0.5);
        EXPECT_EQ(stopped, counter.GetOutput()) << "a stopped child says nothing";
        EXPECT_TRUE(counter.IsRunning());
        ASSERT_TRUE(counter.Signal(SIGCONT));
        EXPECT_TRUE(counter.Wait(30));
        EXPECT_EQ(0, counter.GetExitCode());
        EXPECT_NE(std::string::npos, counter.GetOutput().find("\n39\n"));
        EXPECT_FALSE(counter.Signal(SIGCONT)) << "no signal once it ended";

        Kvar::Test::ProcessOptions limited;
        limited.timeoutSeconds = 0.5;
        ChildProcess sleeper;
        ASSERT_TRUE(sleeper.Start("/bin/sh", {"-c", "sleep 30"}, limited));
        EXPECT_TRUE(sleeper.Wait(20));
        EXPECT_EQ(128 + SIGKILL, sleeper.GetExitCode());
        EXPECT_LT(sleeper.GetResult().seconds, 15.0);
    }

    // A script is taken by tick, lines of one tick in their order, each step
    // once; a line it does not understand is refused with the line named.
    TEST(HeadlessScript, StepsComeDueByTickInOrderAndBadLinesAreRefused)
    {
        using Kvar::Headless::Script;
        using Kvar::Headless::ScriptStep;
        Script script;
        std::string error;
        for (const char* line : {"# the host's plan", "", "900 save Late", "300 pause 40", "300 save Early", "  ",
                                 "300 cancel 2", "700 leave"})
        {
            ASSERT_TRUE(script.AddLine(line, error)) << line << ": " << error;
        }
        EXPECT_TRUE(script.TakeDue(299).empty());
        const std::vector<ScriptStep> due = script.TakeDue(500);
        ASSERT_EQ(3u, due.size());
        EXPECT_EQ(ScriptStep::Verb::Pause, due[0].verb);
        EXPECT_EQ(40, due[0].frames);
        EXPECT_EQ(ScriptStep::Verb::Save, due[1].verb);
        EXPECT_EQ("Early", due[1].name);
        EXPECT_EQ(ScriptStep::Verb::Cancel, due[2].verb);
        EXPECT_EQ(2, due[2].frames);
        EXPECT_TRUE(script.TakeDue(500).empty()) << "each step once";
        const std::vector<ScriptStep> later = script.TakeDue(5000);
        ASSERT_EQ(2u, later.size());
        EXPECT_EQ(ScriptStep::Verb::Leave, later[0].verb);
        EXPECT_EQ(ScriptStep::Verb::Save, later[1].verb);

        for (const char* line : {"x save A", "-1 save A", "10 save", "10 save A B", "10 pause -1", "10 pause 2x",
                                 "10 cancel", "10 cancel -1",
                                 "10 dance 3", "10.5 save A", "10 leave now", "leave"})
        {
            error.clear();
            EXPECT_FALSE(Script().AddLine(line, error)) << line;
            EXPECT_NE(std::string::npos, error.find(line)) << line << ": " << error;
        }
        // The orders, each with what it carries; the chat keeps its spaces.
        {
            Script orders;
            for (const char* line : {"5 select home", "5 frigate 9", "5 capital 0", "5 module 19", "5 upgrade tactical",
                                     "5 research ResearchLogistics", "5 move free", "5 attack enemy",
                                     "5 colonise free", "5 ability 4 FrigateKestariScout", "5 rally home", "5 fleet",
                                     "5 bounty", "5 ally 3 2", "5 chat  hello   there ", "5 cohesion"})
            {
                ASSERT_TRUE(orders.AddLine(line, error)) << line << ": " << error;
            }
            const std::vector<ScriptStep> steps = orders.TakeDue(5);
            ASSERT_EQ(16u, steps.size());
            EXPECT_EQ(ScriptStep::Verb::Cohesion, steps[15].verb);
            EXPECT_EQ(ScriptStep::Verb::Select, steps[0].verb);
            EXPECT_EQ("home", steps[0].name);
            EXPECT_EQ(9, steps[1].number);
            EXPECT_EQ(ScriptStep::Verb::CapitalShip, steps[2].verb);
            EXPECT_EQ(19, steps[3].number);
            EXPECT_EQ("tactical", steps[4].name);
            EXPECT_EQ("ResearchLogistics", steps[5].name);
            EXPECT_EQ(ScriptStep::Verb::Colonise, steps[8].verb);
            EXPECT_EQ(4, steps[9].number);
            EXPECT_EQ("FrigateKestariScout", steps[9].name);
            EXPECT_EQ(ScriptStep::Verb::Bounty, steps[12].verb);
            EXPECT_EQ(3, steps[13].number);
            EXPECT_EQ(2, steps[13].frames);
            EXPECT_EQ("hello   there ", steps[14].name);
            EXPECT_EQ("chat", steps[14].word);
        }
        for (const char* line : {"5 select", "5 select a b", "5 frigate 10", "5 frigate x", "5 module -1",
                                 "5 module 20", "5 capital", "5 upgrade everything", "5 research", "5 move",
                                 "5 ability 5 home", "5 ability 1", "5 fleet now", "5 cohesion 2", "5 bounty 3", "5 ally 10 0",
                                 "5 ally 2 4", "5 ally 2", "5 chat"})
        {
            error.clear();
            EXPECT_FALSE(Script().AddLine(line, error)) << line;
            EXPECT_NE(std::string::npos, error.find(line)) << line << ": " << error;
        }
        // An order may wait from its first tick to its last; it comes due
        // at the first, in tick order with the others. Only orders wait,
        // and the last tick is not before the first.
        {
            Script waiting;
            for (const char* line : {"1604..11000 attack *FrigateYard", "1600 select *Light", "1700..1700 move enemy"})
            {
                ASSERT_TRUE(waiting.AddLine(line, error)) << line << ": " << error;
            }
            const std::vector<ScriptStep> steps = waiting.TakeDue(1700);
            ASSERT_EQ(3u, steps.size());
            EXPECT_EQ(-1, steps[0].lastTick);
            EXPECT_EQ(ScriptStep::Verb::Attack, steps[1].verb);
            EXPECT_EQ(1604, steps[1].tick);
            EXPECT_EQ(11000, steps[1].lastTick);
            EXPECT_EQ("*FrigateYard", steps[1].name);
            EXPECT_EQ(1700, steps[2].lastTick);
        }
        // A game loaded at tick 1700 skips what was due before it, and a
        // waiting order whose last tick is still to come waits on there.
        {
            Script loaded;
            for (const char* line : {"10 select home", "1600..1699 move enemy", "1604..11000 attack *FrigateYard",
                                     "1700 save Again", "2000 leave"})
            {
                ASSERT_TRUE(loaded.AddLine(line, error)) << line << ": " << error;
            }
            const std::vector<ScriptStep> skipped = loaded.SkipBefore(1700);
            ASSERT_EQ(2u, skipped.size());
            EXPECT_EQ("select", skipped[0].word);
            EXPECT_EQ("move", skipped[1].word);
            const std::vector<ScriptStep> due = loaded.TakeDue(1700);
            ASSERT_EQ(2u, due.size());
            EXPECT_EQ("attack", due[0].word);
            EXPECT_EQ("save", due[1].word);
            ASSERT_EQ(1u, loaded.TakeDue(2000).size());
        }
        for (const char* line : {"5..4 attack enemy", "5.. attack enemy", "..5 attack enemy", "5..x move free",
                                 "5...9 move free", "-1..5 move free", "5..9 save A", "5..9 pause 3", "5..9 cancel 0",
                                 "5..9 leave"})
        {
            error.clear();
            EXPECT_FALSE(Script().AddLine(line, error)) << line;
            EXPECT_NE(std::string::npos, error.find(line)) << line << ": " << error;
        }
        // A save name every machine would refuse is refused in the script,
        // with the rule said: 63 characters are taken, 64 to 260 and a path
        // are not.
        EXPECT_TRUE(Script().AddLine("10 save " + std::string(63, 'n'), error)) << error;
        for (const std::string& name : {std::string(64, 'n'), std::string(260, 'n'), std::string("../Up")})
        {
            error.clear();
            EXPECT_FALSE(Script().AddLine("10 save " + name, error)) << name;
            EXPECT_NE(std::string::npos, error.find("1 to 63 characters")) << error;
        }
    }

    // The keyboard and mouse steps carry their points, frames and names;
    // a key name with its modifiers reaches the device as its code, and the
    // windows hear what it types (Shift's capital, Ctrl's control
    // character) or, for a key that types nothing, its key-down code.
    TEST(HeadlessScript, InputStepsCarryTheirPointsAndKeysAndBadOnesAreRefused)
    {
        using Kvar::Headless::HeadlessKeys;
        using Kvar::Headless::KeyStroke;
        using Kvar::Headless::Script;
        using Kvar::Headless::ScriptStep;
        using Type = Platform::HostKeyMessage::Type;
        std::string error;
        Script script;
        for (const char* line : {"5 key Ctrl+1", "5 mouse 0 767", "5 click 10 20", "5 click 10 20 right",
                                 "5 hover 30 40 25", "5 drag 1 2 300 400", "5 screen research-fleet",
                                 "5 hover *Scout 6", "5 tab 10"})
        {
            ASSERT_TRUE(script.AddLine(line, error)) << line << ": " << error;
        }
        const std::vector<ScriptStep> steps = script.TakeDue(5);
        ASSERT_EQ(9u, steps.size());
        EXPECT_EQ(ScriptStep::Verb::Key, steps[0].verb);
        EXPECT_EQ("Ctrl+1", steps[0].name);
        EXPECT_EQ(767, steps[1].y);
        EXPECT_FALSE(steps[2].isRightButton);
        EXPECT_TRUE(steps[3].isRightButton);
        EXPECT_EQ(25, steps[4].frames);
        EXPECT_EQ(300, steps[5].x2);
        EXPECT_EQ(400, steps[5].y2);
        EXPECT_EQ("research-fleet", steps[6].name);
        EXPECT_EQ("*Scout", steps[7].name);
        EXPECT_EQ(6, steps[7].frames);
        EXPECT_EQ(ScriptStep::Verb::Tab, steps[8].verb);
        EXPECT_EQ(10, steps[8].number);
        for (const char* line : {"5 key", "5 key F13", "5 key Ctrl+", "5 key Ctrl+Ctrl+1", "5 key Hyper+1", "5 key 1 2",
                                 "5 mouse 10", "5 mouse -1 5", "5 mouse 5 100001", "5 click 1 2 left",
                                 "5 click 1 2 right 3", "5 hover 1 2", "5 hover 1 2 0", "5 drag 1 2 3",
                                 "5 screen", "5 screen options", "5..9 key F2", "5..9 screen player", "5 hover Planet",
                                 "5 hover Planet 0", "5 tab", "5 tab 100", "5 tab -1", "5 tab 1 2"})
        {
            error.clear();
            EXPECT_FALSE(Script().AddLine(line, error)) << line;
            EXPECT_NE(std::string::npos, error.find(line)) << line << ": " << error;
        }

        struct Row
        {
            const char* name;
            int code;
            bool isCtrl, isAlt, isShift;
            bool hasMessage;
            Type type;
            uint32_t message;
        };
        const Row rows[] = {
            {"a", 0x1E, false, false, false, true, Type::Character, u'a'},
            {"Shift+A", 0x1E, false, false, true, true, Type::Character, u'A'},
            {"ctrl+v", 0x2F, true, false, false, true, Type::Character, 0x16},
            {"Ctrl+1", 0x02, true, false, false, false, Type::Character, 0},
            {"Shift+1", 0x02, false, false, true, true, Type::Character, u'!'},
            {"Alt+Y", 0x15, false, true, false, false, Type::Character, 0},
            {"Escape", 0x01, false, false, false, true, Type::Character, 0x1B},
            {"F1", 0x3B, false, false, false, true, Type::KeyDown, 0x70},
            {"Ctrl+Shift+Grave", 0x29, true, false, true, false, Type::Character, 0},
            {"Delete", 0xD3, false, false, false, true, Type::KeyDown, Platform::HostKey::DELETE_KEY},
        };
        for (const Row& row : rows)
        {
            KeyStroke stroke;
            ASSERT_TRUE(HeadlessKeys::Parse(row.name, stroke)) << row.name;
            EXPECT_EQ(row.code, stroke.code) << row.name;
            EXPECT_EQ(row.isCtrl, stroke.isCtrl) << row.name;
            EXPECT_EQ(row.isAlt, stroke.isAlt) << row.name;
            EXPECT_EQ(row.isShift, stroke.isShift) << row.name;
            ASSERT_EQ(row.hasMessage, stroke.hasMessage) << row.name;
            if (row.hasMessage)
            {
                EXPECT_EQ(row.type, stroke.message.type) << row.name;
                EXPECT_EQ(row.message, stroke.message.code) << row.name;
            }
        }
        // A binding's key code goes back to the same stroke.
        EXPECT_EQ(std::string("F1"), HeadlessKeys::GetName(0x3B));
        EXPECT_EQ(0x70u, HeadlessKeys::FromCode(0x3B, false, false, false).message.code);
    }
}
