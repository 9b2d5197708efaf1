// A whole program run seen from outside: the start-up, frames and shut-down
// leave every global as they found it, so the exit checks after main say
// nothing. Games between processes: players on 127.0.0.1 set up, play and
// save one game and agree on it, a stopped player stalls the others, and a
// galaxy a client cannot play ends its join.

#include "HeadlessScript.h"
#include "Support/EntityFixtures.h"
#include "Support/ProcessRun.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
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
        for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
                 {"--frames"}, {"--frames", "-1"}, {"--frames", "100001"}, {"--frames", "2x"}, {"--join"},
                 {"--host", "--join", "5"}, {"--lobby-host", "7000"}})
        {
            const Kvar::Test::ProcessResult result = RunHeadless(arguments);
            EXPECT_EQ(2, result.exitCode);
            EXPECT_EQ(std::string::npos, result.standardError.find(SHUT_DOWN_LINE));
        }
    }

    namespace
    {
        using Kvar::Test::ChildProcess;

        // Room for three sanitized players on two shared cores.
        constexpr double GAME_SECONDS = 150;
        constexpr const char* NOT_VALID_TEXT = "The host's galaxy cannot be played here";

        // The lines of a player's standard output that start with the prefix,
        // without it.
        std::vector<std::string> LinesAfter(const std::string& output, const std::string& prefix)
        {
            std::vector<std::string> lines;
            std::istringstream text(output);
            std::string line;
            while (std::getline(text, line))
            {
                if (line.rfind(prefix, 0) == 0)
                {
                    lines.push_back(line.substr(prefix.size()));
                }
            }
            return lines;
        }

        bool HasLine(const std::string& output, const std::string& prefix)
        {
            return !LinesAfter(output, prefix).empty();
        }

        // "tick T checksum C" as T -> C.
        std::map<int, std::string> Checksums(const std::string& output)
        {
            std::map<int, std::string> sums;
            for (const std::string& line : LinesAfter(output, "tick "))
            {
                std::istringstream words(line);
                int tick = -1;
                std::string word;
                std::string sum;
                words >> tick >> word >> sum;
                sums[tick] = sum;
            }
            return sums;
        }

        // The verbs of the "command T VERB" lines, in order.
        std::vector<std::string> Commands(const std::string& output)
        {
            std::vector<std::string> verbs;
            for (const std::string& line : LinesAfter(output, "command "))
            {
                verbs.push_back(line.substr(line.find(' ') + 1));
            }
            return verbs;
        }

        int LastReportedTick(const std::string& output)
        {
            const std::map<int, std::string> sums = Checksums(output);
            return sums.empty() ? -1 : sums.rbegin()->first;
        }

        // Players of one game on this machine: one data folder (the small
        // random scenario, the definitions its generator reads, a race, a
        // star and a bonus, the string table of the message a test reads),
        // a user-data root and a "GameHostPort" each.
        class HeadlessGame
        {
        public:
            HeadlessGame()
            {
                const std::filesystem::path tests(KVAR_TEST_SOURCE_DIR);
                WriteData("data", true);
                m_Folder.WriteBytes("data/Galaxy/Random-Small.galaxy",
                                    Kvar::Test::ReadFileBytes(tests / "Game/Core/Fixtures/Random-Small.galaxy"));
                WriteData("lacking", false);
            }

            std::string Data() const { return m_Folder.Native("data"); }
            // The same data without the scenario.
            std::string DataWithoutScenario() const { return m_Folder.Native("lacking"); }
            std::string Script(const std::string& name, const std::string& text) const
            {
                m_Folder.WriteBytes(name, text);
                return m_Folder.Native(name);
            }

            // Starts a player named who with the arguments, its own user-data
            // root and port; the data folder unless the arguments name one.
            ChildProcess& Start(const std::string& who, std::vector<std::string> arguments)
            {
                if (std::find(arguments.begin(), arguments.end(), "--data") == arguments.end())
                {
                    arguments.insert(arguments.end(), {"--data", Data()});
                }
                const int port = Kvar::Test::FreeLoopbackPort();
                arguments.insert(arguments.end(), {"--name", who, "--port", std::to_string(port), "--time-limit",
                                                   std::to_string(int(GAME_SECONDS))});
                m_Folder.MakeFolder("user/" + who);
                Kvar::Test::ProcessOptions options;
                options.workingFolder = m_Folder.Native();
                options.timeoutSeconds = GAME_SECONDS + 30;
                options.environment = {{"KVAR_USER_DATA_ROOT", m_Folder.Native("user/" + who)}, {"KVAR_LANGUAGE", "English"}};
                m_Players.push_back(std::make_unique<ChildProcess>());
                EXPECT_TRUE(m_Players.back()->Start(HEADLESS_PLAYER_PATH, arguments, options));
                return *m_Players.back();
            }

            // Starts the host and answers the port it serves on (0 if it does not).
            int StartHost(ChildProcess*& host, std::vector<std::string> arguments)
            {
                arguments.insert(arguments.begin(), "--host");
                host = &Start("Hosty", arguments);
                int port = 0;
                host->WaitForOutput([&](const std::string& out) {
                    const std::vector<std::string> lines = LinesAfter(out, "hosting ");
                    port = lines.empty() ? 0 : std::stoi(lines.front());
                    return port != 0;
                }, 30);
                return port;
            }

            // The file of that name under the player's user-data root; empty if none.
            std::string FindUserFile(const std::string& who, const std::string& fileName) const
            {
                for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Folder.Native("user/" + who)))
                {
                    if (entry.is_regular_file() && entry.path().filename() == fileName)
                    {
                        return entry.path().string();
                    }
                }
                return {};
            }

            // Polls every player until each has ended or the time is up.
            void WaitForAll(double seconds)
            {
                const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
                for (bool running = true; running && std::chrono::steady_clock::now() < end;)
                {
                    running = false;
                    for (auto& player : m_Players)
                    {
                        player->Poll(0.02);
                        running = running || player->IsRunning();
                    }
                }
            }

            // Polls every player until done says yes (seconds at most).
            bool PollUntil(const std::function<bool()>& done, double seconds)
            {
                const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
                while (!done())
                {
                    if (std::chrono::steady_clock::now() >= end)
                    {
                        return false;
                    }
                    for (auto& player : m_Players)
                    {
                        player->Poll(0.01);
                    }
                }
                return true;
            }

        private:
            void WriteData(const std::string& folder, bool withScenario)
            {
                const std::filesystem::path tests(KVAR_TEST_SOURCE_DIR);
                m_Folder.WriteBytes(folder + "/galaxy.manifest",
                                    withScenario ? "\xEF\xBB\xBFTXT\r\nfileCount 1\r\nfileName \"Random-Small\"\r\n"
                                                 : "\xEF\xBB\xBFTXT\r\nfileCount 0\r\n");
                m_Folder.WriteBytes(folder + "/GameInfo/galaxyScenarioDef.galaxyScenarioDef",
                                    Kvar::Test::ReadFileBytes(tests / "Game/Galaxy/Fixtures/galaxyScenarioDef.galaxyScenarioDef"));
                // The scenario's race and star type from the entity tests'
                // definitions of every default: the players and stars are
                // real entities (the planets, which need meshes, stay out).
                const std::filesystem::path entities = tests / "Game/Entity/Types/Fixtures";
                std::string race = Kvar::Test::ReadFileBytes(entities / "Player.defaults.entity");
                const std::string unselectable = "isSelectable FALSE";
                race.replace(race.find(unselectable), unselectable.size(), "isSelectable TRUE");
                m_Folder.WriteBytes(folder + "/GameInfo/PlayerAlpha.entity", race);
                m_Folder.WriteBytes(folder + "/GameInfo/StarAlpha.entity",
                                    Kvar::Test::ReadFileBytes(entities / "Star.defaults.entity"));
                m_Folder.WriteBytes(folder + "/GameInfo/BonusAlpha.entity",
                                    Kvar::Test::ReadFileBytes(entities / "PlanetBonus.defaults.entity"));
                m_Folder.WriteBytes(folder + "/entity.manifest",
                                    "\xEF\xBB\xBFTXT\r\nentityNameCount 3\r\nentityName \"PlayerAlpha.entity\"\r\n"
                                    "entityName \"StarAlpha.entity\"\r\nentityName \"BonusAlpha.entity\"\r\n");
                m_Folder.WriteBytes(folder + "/String/English.str",
                                    std::string("TXT\nNumStrings 1\nStringInfo\n\tID \"IDS_GAMESERVERGALAXYSETUPNOTVALID\"\n"
                                                "\tValue \"") + NOT_VALID_TEXT + "\"\n");
            }

            Kvar::Test::TempFolder m_Folder;
            std::vector<std::unique_ptr<ChildProcess>> m_Players;
        };

        std::string Describe(const ChildProcess& player)
        {
            return "exit " + std::to_string(player.GetExitCode()) + "\n--- output:\n" + player.GetOutput() +
                   "--- errors (last part):\n" +
                   player.GetErrors().substr(player.GetErrors().size() > 3000 ? player.GetErrors().size() - 3000 : 0);
        }
    }

    // Three processes set up one game over 127.0.0.1 (the host and two
    // direct joins), play 3,000 ticks with commands from each (pauses and
    // saves) and agree on every checksum; every save is the same bytes on
    // every machine.
    TEST(HeadlessGame, ThreePlayersAgreeOnEveryChecksumAndSaveTheSameBytes)
    {
        HeadlessGame game;
        const std::vector<std::string> common = {"--ticks", "3000", "--report-every", "250"};
        ChildProcess* host = nullptr;
        std::vector<std::string> hostArguments = {"--players", "3", "--script",
                                                  game.Script("host.script", "400 pause 50\n1500 save Mid\n")};
        hostArguments.insert(hostArguments.end(), common.begin(), common.end());
        const int port = game.StartHost(host, hostArguments);
        ASSERT_NE(0, port) << Describe(*host);
        std::vector<std::string> joinA = {"--join", std::to_string(port), "--script",
                                          game.Script("a.script", "900 pause 50\n")};
        std::vector<std::string> joinB = {"--join", std::to_string(port), "--save-at", "2000", "Late"};
        joinA.insert(joinA.end(), common.begin(), common.end());
        joinB.insert(joinB.end(), common.begin(), common.end());
        ChildProcess& a = game.Start("PilotA", joinA);
        ChildProcess& b = game.Start("PilotB", joinB);
        game.WaitForAll(GAME_SECONDS);

        const std::map<int, std::string> expected = Checksums(host->GetOutput());
        EXPECT_EQ(12u, expected.size()) << "ticks 0 to 2750";
        std::set<std::string> slots;
        for (ChildProcess* player : {host, &a, &b})
        {
            ASSERT_EQ(0, player->GetExitCode()) << Describe(*player);
            EXPECT_FALSE(HasLine(player->GetOutput(), "network page open")) << Describe(*player);
            EXPECT_EQ(std::vector<std::string>{"3000"}, LinesAfter(player->GetOutput(), "finished ")) << Describe(*player);
            EXPECT_EQ(expected, Checksums(player->GetOutput())) << Describe(*player);
            const std::vector<std::string> started = LinesAfter(player->GetOutput(), "started players 3 slot ");
            ASSERT_EQ(1u, started.size()) << Describe(*player);
            slots.insert(started.front());
        }
        EXPECT_EQ(3u, slots.size()) << "one slot each";
        // Each player's commands went out; the host paused for the host's
        // and the client's request, and resumed both times.
        EXPECT_EQ(std::vector<std::string>({"pause", "resume", "save"}), Commands(host->GetOutput()));
        EXPECT_EQ(std::vector<std::string>({"pause", "resume"}), Commands(a.GetOutput()));
        EXPECT_EQ(std::vector<std::string>({"save"}), Commands(b.GetOutput()));
        EXPECT_EQ(2u, LinesAfter(host->GetOutput(), "paused ").size()) << Describe(*host);
        EXPECT_EQ(2u, LinesAfter(host->GetOutput(), "resumed ").size()) << Describe(*host);
        for (const char* name : {"Mid", "Late"})
        {
            std::set<std::string> contents;
            for (const char* who : {"Hosty", "PilotA", "PilotB"})
            {
                const std::string path = game.FindUserFile(who, std::string(name) + ".save");
                ASSERT_FALSE(path.empty()) << who << " wrote no " << name;
                const std::string bytes = Kvar::Test::ReadFileBytes(path);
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
        HeadlessGame game;
        // 100 starved frames open the page: idle frames of 20 ms keep a
        // busy machine's hiccup from opening it early.
        const std::vector<std::string> common = {"--ticks", "1500", "--report-every", "50", "--idle-ms", "20"};
        ChildProcess* host = nullptr;
        std::vector<std::string> hostArguments = {"--players", "3"};
        hostArguments.insert(hostArguments.end(), common.begin(), common.end());
        const int port = game.StartHost(host, hostArguments);
        ASSERT_NE(0, port) << Describe(*host);
        std::vector<std::string> join = {"--join", std::to_string(port)};
        join.insert(join.end(), common.begin(), common.end());
        ChildProcess& a = game.Start("PilotA", join);
        ChildProcess& b = game.Start("PilotB", join);
        ASSERT_TRUE(game.PollUntil([&] { return LastReportedTick(b.GetOutput()) >= 200; }, GAME_SECONDS / 2))
            << Describe(b);
        ASSERT_FALSE(HasLine(b.GetOutput(), "network page open")) << "starved before the stop\n" << Describe(b);

        ASSERT_TRUE(a.Signal(SIGSTOP));
        EXPECT_TRUE(game.PollUntil([&] { return HasLine(b.GetOutput(), "network page open"); }, GAME_SECONDS / 3))
            << Describe(b);
        const int hostTick = LastReportedTick(host->GetOutput());
        game.PollUntil([] { return false; }, 1.0);
        EXPECT_EQ(hostTick, LastReportedTick(host->GetOutput())) << "the host's ticks stopped with its grants";
        EXPECT_FALSE(HasLine(host->GetOutput(), "finished")) << Describe(*host);
        EXPECT_FALSE(HasLine(b.GetOutput(), "network page closed")) << Describe(b);
        ASSERT_TRUE(a.Signal(SIGCONT));

        game.WaitForAll(GAME_SECONDS);
        const std::map<int, std::string> expected = Checksums(host->GetOutput());
        EXPECT_EQ(30u, expected.size()) << "ticks 0 to 1450";
        for (ChildProcess* player : {host, &a, &b})
        {
            ASSERT_EQ(0, player->GetExitCode()) << Describe(*player);
            EXPECT_EQ(expected, Checksums(player->GetOutput())) << Describe(*player);
        }
        EXPECT_EQ(1u, LinesAfter(b.GetOutput(), "network page closed ").size()) << Describe(b);
    }

    // The host's scenario is missing on the joining machine: the client
    // shows its message and leaves before any game starts. (The names that
    // are no plain file names are refused in process: the host's own
    // machine refuses them too, so no honest host sends one.)
    TEST(HeadlessGame, AClientWithoutTheHostsScenarioShowsItsMessageAndLeaves)
    {
        HeadlessGame game;
        ChildProcess* host = nullptr;
        const int port = game.StartHost(host, {"--players", "2"});
        ASSERT_NE(0, port) << Describe(*host);
        ChildProcess& client =
            game.Start("PilotA", {"--join", std::to_string(port), "--data", game.DataWithoutScenario()});
        EXPECT_TRUE(client.Wait(GAME_SECONDS / 3));
        EXPECT_EQ(4, client.GetExitCode()) << Describe(client);
        EXPECT_EQ(std::vector<std::string>{NOT_VALID_TEXT}, LinesAfter(client.GetOutput(), "message "))
            << Describe(client);
        EXPECT_TRUE(HasLine(client.GetOutput(), "disconnected")) << Describe(client);
        EXPECT_FALSE(HasLine(client.GetOutput(), "started")) << Describe(client);
        // The host lost its player and goes on waiting for one.
        EXPECT_TRUE(game.PollUntil(
            [&] { return host->GetOutput().find("lobby players 2\nlobby players 1\n") != std::string::npos; }, 10))
            << Describe(*host);
        EXPECT_FALSE(HasLine(host->GetOutput(), "started")) << Describe(*host);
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
        for (const char* line : {"# the host's plan", "", "900 save Late", "300 pause 40", "300 save Early", "  "})
        {
            ASSERT_TRUE(script.AddLine(line, error)) << line << ": " << error;
        }
        EXPECT_TRUE(script.TakeDue(299).empty());
        const std::vector<ScriptStep> due = script.TakeDue(500);
        ASSERT_EQ(2u, due.size());
        EXPECT_EQ(ScriptStep::Verb::Pause, due[0].verb);
        EXPECT_EQ(40, due[0].frames);
        EXPECT_EQ(ScriptStep::Verb::Save, due[1].verb);
        EXPECT_EQ("Early", due[1].name);
        EXPECT_TRUE(script.TakeDue(500).empty()) << "each step once";
        ASSERT_EQ(1u, script.TakeDue(5000).size());

        for (const char* line : {"x save A", "-1 save A", "10 save", "10 save A B", "10 pause -1", "10 pause 2x",
                                 "10 dance 3", "10.5 save A"})
        {
            error.clear();
            EXPECT_FALSE(Script().AddLine(line, error)) << line;
            EXPECT_NE(std::string::npos, error.find(line)) << line << ": " << error;
        }
    }
}
