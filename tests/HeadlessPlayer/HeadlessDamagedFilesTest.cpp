// Damaged files of the content set given to the headless player, as a user's
// disk or a crash while saving leaves them: a game that cannot be set up from
// them does not start. The player says so ("not started", the message window
// the screens show) and exits 4, the file's reader reports the file, the line
// and what is wrong in one report, and nothing says more: no assertion, no
// sanitizer finding, no galaxy ticking. A damaged value of the gameplay
// constants keeps its default instead, and the game plays on its rules.
//
// The saved games are damaged copies of one real save, written by a short
// game of the small random map played once per process.
//
// A networked load that fails on one machine (its copy of the saved game
// does not read) stops the game on every machine: the host does not hand
// the failed player to the computer, nor do the clients of a failed host
// migrate; each says which player could not load and exits 4.

#include "HeadlessGameRun.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        namespace fs = std::filesystem;

        const std::string CONTENT_SET = std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game";
        const char* const SAVE_NAME = "Base";
        constexpr int SAVE_TICK = 300;
        // A set-up that fails ends at once; a sanitized start-up of the
        // content set on a busy machine takes the rest.
        constexpr double RUN_SECONDS = 240;

        std::string ReadFile(const fs::path& path)
        {
            std::ifstream file(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }

        void WriteFile(const fs::path& path, const std::string& bytes)
        {
            fs::create_directories(path.parent_path());
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file.write(bytes.data(), std::streamsize(bytes.size()));
        }

        // The text's lines, each with its line break.
        std::vector<std::string> SplitLines(const std::string& text)
        {
            std::vector<std::string> lines;
            size_t start = 0;
            while (start < text.size())
            {
                const size_t end = text.find('\n', start);
                const size_t next = end == std::string::npos ? text.size() : end + 1;
                lines.push_back(text.substr(start, next - start));
                start = next;
            }
            return lines;
        }

        std::string JoinLines(const std::vector<std::string>& lines)
        {
            std::string text;
            for (const std::string& line : lines)
            {
                text += line;
            }
            return text;
        }

        // The key of a text line ("\t\tkey value\r\n" gives "key") and its value.
        std::string KeyOf(const std::string& line)
        {
            const size_t first = line.find_first_not_of('\t');
            if (first == std::string::npos)
            {
                return {};
            }
            const size_t end = line.find_first_of(" \r\n", first);
            return line.substr(first, end == std::string::npos ? std::string::npos : end - first);
        }

        std::string ValueOf(const std::string& line)
        {
            const size_t space = line.find(' ', line.find_first_not_of('\t'));
            if (space == std::string::npos)
            {
                return {};
            }
            const size_t end = line.find_first_of("\r\n", space);
            return line.substr(space + 1, end == std::string::npos ? std::string::npos : end - space - 1);
        }

        bool IsWholeNumber(const std::string& value)
        {
            return !value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        }

        // The first line at or after the fraction of the text whose key is
        // the one given (any key when empty) and whose value is a whole
        // number; -1 if none.
        int FindNumberLine(const std::vector<std::string>& lines, double fraction, const std::string& key = {})
        {
            for (size_t i = size_t(double(lines.size()) * fraction); i < lines.size(); ++i)
            {
                if ((key.empty() || KeyOf(lines[i]) == key) && IsWholeNumber(ValueOf(lines[i])))
                {
                    return int(i);
                }
            }
            return -1;
        }

        std::string ReplaceValue(const std::string& line, const std::string& value)
        {
            const size_t space = line.find(' ', line.find_first_not_of('\t'));
            const size_t end = line.find_first_of("\r\n", space);
            return line.substr(0, space + 1) + value + line.substr(end);
        }

        // The short game whose save every damaged copy starts from: played
        // once per process.
        struct BaseGame
        {
            HeadlessPlayerProcess player;
            fs::path save;
            std::string bytes;
        };

        const BaseGame& Base()
        {
            static BaseGame base;
            static bool isPlayed = false;
            if (isPlayed)
            {
                return base;
            }
            isPlayed = true;
            base.player.SetTimeLimit(RUN_SECONDS);
            const bool isStarted =
                base.player.Start({"--host", "--name", "Idle", "--data", CONTENT_SET, "--scenario", "Random-Small",
                                   "--players", "1", "--computers", "1", "--difficulty", "2", "--seed", "5",
                                   "--ticks", std::to_string(SAVE_TICK + 100), "--report-every", "100", "--save-at",
                                   std::to_string(SAVE_TICK), SAVE_NAME});
            if (isStarted && base.player.Process().Wait(RUN_SECONDS + 30) && base.player.Process().GetExitCode() == 0)
            {
                const std::string path = base.player.FindUserFile(std::string(SAVE_NAME) + ".save");
                if (!path.empty())
                {
                    base.save = fs::relative(path, base.player.GetUserRoot());
                    base.bytes = ReadFile(path);
                }
            }
            return base;
        }

        // One set-up that must not start: its own user root and data, the
        // headless player's arguments, and the words its one report names.
        struct FailedSetUp
        {
            const char* name;
            // Prepares the player's user root and data folder (a copy of the
            // content set when asked for); answers the arguments after the
            // common ones.
            std::function<std::vector<std::string>(HeadlessPlayerProcess& player, const fs::path& data)> prepare;
            bool copiesContentSet;
            // What the report on standard error holds besides its file.
            std::string reportHolds;
            // The file the report names.
            std::string reportFile;
            // The game's start refused it (a saved game), and the screens
            // said so; a galaxy that does not read is refused before.
            bool isStartRefused = true;
        };

        // The base save, damaged by the change given, as the save of the
        // player's user root under the name "Damaged".
        std::function<std::vector<std::string>(HeadlessPlayerProcess&, const fs::path&)>
        DamagedSave(std::function<std::string(const std::string&)> damage)
        {
            return [damage](HeadlessPlayerProcess& player, const fs::path&) {
                const BaseGame& base = Base();
                const fs::path target =
                    fs::path(player.GetUserRoot()) / base.save.parent_path() / "Damaged.save";
                WriteFile(target, damage(base.bytes));
                return std::vector<std::string>{"--load", "Damaged"};
            };
        }

        std::string CutAt(const std::string& bytes, double fraction)
        {
            return bytes.substr(0, size_t(double(bytes.size()) * fraction));
        }

        // The line chosen by pick, changed by change (NULL: removed).
        std::string ChangeLine(const std::string& bytes, const std::function<int(const std::vector<std::string>&)>& pick,
                               const std::function<std::string(const std::string&)>& change)
        {
            std::vector<std::string> lines = SplitLines(bytes);
            const int line = pick(lines);
            if (line < 0)
            {
                ADD_FAILURE() << "the save has no line to damage";
                return bytes;
            }
            if (change)
            {
                lines[size_t(line)] = change(lines[size_t(line)]);
            }
            else
            {
                lines.erase(lines.begin() + line);
            }
            return JoinLines(lines);
        }

        // A short game of two humans (the host and one who joins) on the
        // small random map, saved on both machines alike: played once per
        // process, for the networked loads.
        struct NetworkedBaseGame
        {
            HeadlessPlayerProcess host;
            HeadlessPlayerProcess client;
            fs::path save;
            std::string bytes;
        };

        const char* const NETWORKED_SAVE_NAME = "Shared";

        // The host's port from its "hosting P" line, once it has one.
        int WaitForHostingPort(HeadlessPlayerProcess& host)
        {
            int port = 0;
            WatchPlayers({&host}, [&] { return (port = HostingPort(host.GetOutput())) != 0; }, RUN_SECONDS);
            return port;
        }

        const NetworkedBaseGame& NetworkedBase()
        {
            static NetworkedBaseGame base;
            static bool isPlayed = false;
            if (isPlayed)
            {
                return base;
            }
            isPlayed = true;
            const std::vector<std::string> common = {"--data", CONTENT_SET, "--ticks", std::to_string(SAVE_TICK + 100),
                                                     "--report-every", "100", "--save-at", std::to_string(SAVE_TICK),
                                                     NETWORKED_SAVE_NAME};
            base.host.SetTimeLimit(RUN_SECONDS);
            base.client.SetTimeLimit(RUN_SECONDS);
            std::vector<std::string> host = {"--host", "--name", "Hostess", "--scenario", "Random-Small", "--players",
                                             "2", "--seed", "5"};
            host.insert(host.end(), common.begin(), common.end());
            if (!base.host.Start(host, HeadlessPlayerProcess::ANY_PORT))
            {
                return base;
            }
            const int port = WaitForHostingPort(base.host);
            std::vector<std::string> client = {"--join", std::to_string(port), "--name", "PilotA"};
            client.insert(client.end(), common.begin(), common.end());
            if (port == 0 || !base.client.Start(client))
            {
                return base;
            }
            WatchPlayers({&base.host, &base.client}, [&] { return HaveAllEnded({&base.host, &base.client}); },
                         RUN_SECONDS + 30);
            if (base.host.Process().GetExitCode() == 0 && base.client.Process().GetExitCode() == 0)
            {
                const std::string path = base.host.FindUserFile(std::string(NETWORKED_SAVE_NAME) + ".save");
                if (!path.empty())
                {
                    base.save = fs::relative(path, base.host.GetUserRoot());
                    base.bytes = ReadFile(path);
                }
            }
            return base;
        }

        // The first line of the key whose line before has the outer key (and,
        // when asked, whose value is a whole number other than 0: an entity
        // reference inside the object of the outer key, or a list's first
        // entry); -1 if none.
        int FindLineAfter(const std::vector<std::string>& lines, const std::string& outer, const std::string& key,
                          bool isNonZeroNumber = true)
        {
            for (size_t i = 1; i < lines.size(); ++i)
            {
                if (KeyOf(lines[i - 1]) == outer && KeyOf(lines[i]) == key &&
                    (!isNonZeroNumber || (IsWholeNumber(ValueOf(lines[i])) && ValueOf(lines[i]) != "0")))
                {
                    return int(i);
                }
            }
            return -1;
        }

        // The first line of the key whose value is the one given; -1 if none.
        int FindValueLine(const std::vector<std::string>& lines, const std::string& key, const std::string& value)
        {
            for (size_t i = 0; i < lines.size(); ++i)
            {
                if (KeyOf(lines[i]) == key && ValueOf(lines[i]) == value)
                {
                    return int(i);
                }
            }
            return -1;
        }

        // The first count planets of the first star holding that many, made
        // each the parent of the one before (the first the parent of the
        // last) with every list agreeing: each planet lists the one it
        // parents, and the star lists none of them. It takes several
        // coordinated changes; a save that agrees with itself everywhere but
        // in its tree's shape is the one a check of the lists alone misses.
        std::string PlanetsParentEachOtherInALoop(const std::string& bytes, int count)
        {
            std::vector<std::string> lines = SplitLines(bytes);
            const auto lineBreak = [](const std::string& line) { return line.substr(line.find_first_of("\r\n")); };
            const auto withValue = [&](const std::string& line, const std::string& value) {
                return line.substr(0, line.find(' ') + 1) + value + lineBreak(line);
            };
            // Top-level keys of an entity's block sit one tab in.
            const auto isTop = [&](size_t i, const std::string& key) {
                return lines[i].size() > 1 && lines[i][0] == '\t' && lines[i][1] != '\t' && KeyOf(lines[i]) == key;
            };
            size_t planetsAt = 0;
            while (planetsAt < lines.size() &&
                   !(isTop(planetsAt, "numPlanets") && IsWholeNumber(ValueOf(lines[planetsAt])) &&
                     std::stoi(ValueOf(lines[planetsAt])) >= count))
            {
                ++planetsAt;
            }
            if (planetsAt == lines.size())
            {
                ADD_FAILURE() << "the save has no star with " << count << " planets";
                return bytes;
            }
            std::vector<std::string> planets;
            for (int i = 0; i < count; ++i)
            {
                planets.push_back(ValueOf(lines[planetsAt + 1 + size_t(i)]));
            }
            size_t childrenAt = planetsAt;
            while (childrenAt > 0 && !isTop(childrenAt, "numChildren"))
            {
                --childrenAt;
            }
            // Line index -> what replaces it (empty: removed).
            std::map<size_t, std::vector<std::string>> edits;
            const auto dropPlanets = [&](size_t listAt) {
                const int listed = std::stoi(ValueOf(lines[listAt]));
                std::vector<std::string> kept;
                for (int i = 0; i < listed; ++i)
                {
                    const std::string& entry = lines[listAt + 1 + size_t(i)];
                    if (std::find(planets.begin(), planets.end(), ValueOf(entry)) == planets.end())
                    {
                        kept.push_back(entry);
                    }
                    edits[listAt + 1 + size_t(i)] = {};
                }
                kept.insert(kept.begin(), withValue(lines[listAt], std::to_string(kept.size())));
                edits[listAt] = kept;
            };
            dropPlanets(childrenAt);
            dropPlanets(planetsAt);
            for (int i = 0; i < count; ++i)
            {
                const std::string& parent = planets[size_t((i + 1) % count)];
                const std::string& child = planets[size_t((i + count - 1) % count)];
                size_t at = 0;
                while (at + 1 < lines.size() && !(isTop(at, "entityID") && ValueOf(lines[at]) == planets[size_t(i)]))
                {
                    ++at;
                }
                for (++at; at < lines.size() && !isTop(at, "entityDefName"); ++at)
                {
                    if (isTop(at, "parent"))
                    {
                        edits[at + 1] = {withValue(lines[at + 1], parent)};
                    }
                    else if (isTop(at, "numChildren") || isTop(at, "numPlanets"))
                    {
                        edits[at] = {withValue(lines[at], std::to_string(std::stoi(ValueOf(lines[at])) + 1)),
                                     "\tid " + child + lineBreak(lines[at])};
                    }
                }
            }
            std::vector<std::string> changed;
            for (size_t i = 0; i < lines.size(); ++i)
            {
                const auto edit = edits.find(i);
                if (edit == edits.end())
                {
                    changed.push_back(lines[i]);
                }
                else
                {
                    changed.insert(changed.end(), edit->second.begin(), edit->second.end());
                }
            }
            return JoinLines(changed);
        }

        std::vector<FailedSetUp> FailedSetUps()
        {
            auto number = [](double fraction, std::string key = {}) {
                return [fraction, key](const std::vector<std::string>& lines) { return FindNumberLine(lines, fraction, key); };
            };
            // Entity 0 is the first player: no place in space, no parent, no
            // mission.
            auto toEntityZero = [](const std::string& outer, const std::string& key) {
                return DamagedSave([outer, key](const std::string& b) {
                    return ChangeLine(b, [&](const std::vector<std::string>& lines) { return FindLineAfter(lines, outer, key); },
                                      [](const std::string& line) { return ReplaceValue(line, "0"); });
                });
            };
            auto replaced = [](const std::function<int(const std::vector<std::string>&)>& pick, const std::string& value) {
                return DamagedSave([pick, value](const std::string& b) {
                    return ChangeLine(b, pick, [value](const std::string& line) { return ReplaceValue(line, value); });
                });
            };
            return {
                {"a save cut at half its length", DamagedSave([](const std::string& b) { return CutAt(b, 0.5); }), false,
                 "", "Damaged.save"},
                {"a save cut at nine tenths", DamagedSave([](const std::string& b) { return CutAt(b, 0.9); }), false,
                 "", "Damaged.save"},
                {"a save cut short of its last hundredth",
                 DamagedSave([](const std::string& b) { return CutAt(b, 0.99); }), false, "", "Damaged.save"},
                {"a save with a line deleted",
                 DamagedSave([number](const std::string& b) { return ChangeLine(b, number(0.4), nullptr); }), false, "",
                 "Damaged.save"},
                {"a save with its entity count raised",
                 DamagedSave([number](const std::string& b) {
                     return ChangeLine(b, number(0.0, "entityCount"), [](const std::string& line) {
                         return ReplaceValue(line, std::to_string(std::stoi(ValueOf(line)) + 3));
                     });
                 }),
                 false, "", "Damaged.save"},
                {"a save with a number replaced by a word",
                 DamagedSave([number](const std::string& b) {
                     return ChangeLine(b, number(0.6), [](const std::string& line) { return ReplaceValue(line, "many"); });
                 }),
                 false, "", "Damaged.save"},
                {"a save whose entity refers to one it does not hold",
                 DamagedSave([number](const std::string& b) {
                     return ChangeLine(b, number(0.0, "owner"),
                                       [](const std::string& line) { return ReplaceValue(line, "999999"); });
                 }),
                 false, "does not hold", "Damaged.save"},
                {"a save whose entity list names no entity",
                 DamagedSave([number](const std::string& b) {
                     return ChangeLine(b, number(0.0, "id"), [](const std::string& line) { return ReplaceValue(line, "-1"); });
                 }),
                 false, "names no entity", "Damaged.save"},
                {"a save with a research level past the subject's last",
                 DamagedSave([number](const std::string& b) {
                     return ChangeLine(b, number(0.0, "CurrentLevel"),
                                       [](const std::string& line) { return ReplaceValue(line, "2147483647"); });
                 }),
                 false, "research levels", "Damaged.save"},
                {"a save with more artifacts owned than its research subject ever had",
                 DamagedSave([number](const std::string& b) {
                     return ChangeLine(b, number(0.0, "artifactOwnershipCount"),
                                       [](const std::string& line) { return ReplaceValue(line, "3"); });
                 }),
                 false, "artifacts owned", "Damaged.save"},
                {"a save with a diplomacy count past its range",
                 DamagedSave([number](const std::string& b) {
                     return ChangeLine(b, number(0.0, "missionRejectCount"),
                                       [](const std::string& line) { return ReplaceValue(line, "11"); });
                 }),
                 false, "mission counts", "Damaged.save"},
                {"a save whose child names as its parent an entity that holds no children",
                 toEntityZero("parent", "entityID"), false, "do not hold each other", "Damaged.save"},
                {"a save whose parent lists as its child an entity that names no parent",
                 toEntityZero("numChildren", "id"), false, "do not hold each other", "Damaged.save"},
                {"a save whose two planets are each other's parent",
                 DamagedSave([](const std::string& b) { return PlanetsParentEachOtherInALoop(b, 2); }), false,
                 "do not hold each other", "Damaged.save"},
                {"a save whose three planets' parents go round in a loop",
                 DamagedSave([](const std::string& b) { return PlanetsParentEachOtherInALoop(b, 3); }), false,
                 "do not hold each other", "Damaged.save"},
                {"a save whose ship moves toward a player", toEntityZero("target", "entityID"), false,
                 "entity of the wrong kind", "Damaged.save"},
                {"a save whose ship jumps from a player", toEntityZero("hyperspaceSource", "entityID"), false,
                 "entity of the wrong kind", "Damaged.save"},
                {"a save whose ship's mission is a player", toEntityZero("mission", "entityID"), false,
                 "mission is no mission", "Damaged.save"},
                {"a save whose order returns to a player",
                 replaced(number(0.0, "preAutoActionTarget"), "0"), false, "entity of the wrong kind", "Damaged.save"},
                {"a save whose player's theme names no group",
                 replaced([](const std::vector<std::string>& lines) { return FindValueLine(lines, "groupName", "\"Kestari\""); },
                          "\"Nowhere\""),
                 false, "theme group is not loaded", "Damaged.save"},
                {"a save whose player's picture names no group",
                 replaced([](const std::vector<std::string>& lines) { return FindValueLine(lines, "groupName", "\"Portraits\""); },
                          "\"Nowhere\""),
                 false, "picture group is not loaded", "Damaged.save"},
                {"a save whose star counts more ships than the galaxy holds",
                 replaced(number(0.0, "starShipCount"), "99999"), false, "more than the galaxy holds",
                 "Damaged.save"},
                {"a save whose ship's hyperspace state is no state",
                 replaced([](const std::vector<std::string>& lines) { return FindLineAfter(lines, "offset", "state", false); },
                          "-5"),
                 false, "hyperspace state", "Damaged.save"},
                {"a save whose bombing run's state is no state",
                 replaced([](const std::vector<std::string>& lines) { return FindValueLine(lines, "State", "-1"); }, "-5"),
                 false, "bombing run's state", "Damaged.save"},
                {"a save whose player counts more labs than it has",
                 DamagedSave([](const std::string& b) {
                     return ChangeLine(b,
                                       [](const std::vector<std::string>& lines) {
                                           return FindNumberLine(lines, 0.0, "builtAndQueuedModuleCount");
                                       },
                                       [](const std::string& line) {
                                           return ReplaceValue(line, std::to_string(std::stoi(ValueOf(line)) + 6));
                                       });
                 }),
                 false, "labs built and queued", "Damaged.save"},
                {"a save whose planet's artifact names no definition",
                 replaced([](const std::vector<std::string>& lines) {
                              for (size_t i = 0; i < lines.size(); ++i)
                              {
                                  if (KeyOf(lines[i]) == "artifactDefName" && ValueOf(lines[i]) != "\"\"" &&
                                      ValueOf(lines[i]) != "\"Invalid\"")
                                  {
                                      return int(i);
                                  }
                              }
                              return -1;
                          },
                          "\"ArtifactNowhere\""),
                 false, "names no loaded definition", "Damaged.save"},
                {"a scenario with a damaged line",
                 [](HeadlessPlayerProcess&, const fs::path& data) {
                     const fs::path scenario = data / "Galaxy" / "Random-Small.galaxy";
                     WriteFile(scenario, ChangeLine(ReadFile(scenario),
                                                    [](const std::vector<std::string>& lines) {
                                                        return FindNumberLine(lines, 0.2);
                                                    },
                                                    [](const std::string& line) { return ReplaceValue(line, "abc"); }));
                     return std::vector<std::string>{"--scenario", "Random-Small", "--computers", "1"};
                 },
                 true, "", "Random-Small.galaxy", false},
                {"a data folder that does not exist",
                 [](HeadlessPlayerProcess&, const fs::path&) {
                     return std::vector<std::string>{"--scenario", "Random-Small", "--computers", "1"};
                 },
                 false, "does not exist", "Nowhere", false},
            };
        }
    }

    // Each damaged file is refused with its one report and the game does not
    // start; the players run side by side.
    TEST(HeadlessDamagedFiles, AGameThatCannotBeSetUpDoesNotStartAndSaysWhyOnce)
    {
        const BaseGame& base = Base();
        ASSERT_FALSE(base.bytes.empty()) << base.player.Describe();
        ASSERT_TRUE(base.player.HasSaid("started players 1 slot 0")) << base.player.Describe();

        const std::vector<FailedSetUp> setUps = FailedSetUps();
        std::vector<std::unique_ptr<HeadlessPlayerProcess>> players;
        std::vector<std::unique_ptr<TempFolder>> folders;
        std::vector<HeadlessPlayerProcess*> running;
        for (const FailedSetUp& setUp : setUps)
        {
            auto& player = players.emplace_back(std::make_unique<HeadlessPlayerProcess>());
            auto& folder = folders.emplace_back(std::make_unique<TempFolder>());
            fs::path data = CONTENT_SET;
            if (setUp.copiesContentSet)
            {
                data = folder->Native("data");
                fs::copy(CONTENT_SET, data, fs::copy_options::recursive);
            }
            if (setUp.reportFile == "Nowhere")
            {
                data = folder->Native("Nowhere");
            }
            std::vector<std::string> arguments = {"--host", "--players", "1", "--name", "Idle", "--data",
                                                  data.string(), "--ticks", "200"};
            const std::vector<std::string> more = setUp.prepare(*player, data);
            arguments.insert(arguments.end(), more.begin(), more.end());
            player->SetTimeLimit(RUN_SECONDS);
            ASSERT_TRUE(player->Start(arguments)) << setUp.name;
            running.push_back(player.get());
        }
        // Each ends with a failure: a player that ends ends the watch, and
        // the others are watched on.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(RUN_SECONDS + 30);
        while (!running.empty() && std::chrono::steady_clock::now() < end)
        {
            WatchPlayers(running, [&running] { return HaveAllEnded(running); },
                         std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count());
            std::erase_if(running, [](const HeadlessPlayerProcess* player) { return player->Process().HasEnded(); });
        }
        ASSERT_TRUE(running.empty()) << "a player did not end in time";

        for (size_t i = 0; i < setUps.size(); ++i)
        {
            const FailedSetUp& setUp = setUps[i];
            const HeadlessPlayerProcess& player = *players[i];
            SCOPED_TRACE(setUp.name);
            const std::string& errors = player.Process().GetErrors();
            EXPECT_EQ(4, player.Process().GetExitCode()) << player.Describe();
            EXPECT_TRUE(player.HasSaid("not started")) << player.Describe();
            EXPECT_FALSE(HasLine(player.GetOutput(), "started players")) << player.Describe();
            EXPECT_FALSE(HasLine(player.GetOutput(), "tick ")) << player.Describe();
            // Standard error: the report naming the file, and nothing that
            // says more than it (assertions, sanitizers, a second report).
            EXPECT_NE(std::string::npos, errors.find(setUp.reportFile)) << player.Describe();
            EXPECT_NE(std::string::npos, errors.find(setUp.reportHolds)) << player.Describe();
            EXPECT_EQ(std::string::npos, errors.find("assert!")) << player.Describe();
            EXPECT_EQ(std::string::npos, errors.find("Sanitizer")) << player.Describe();
            EXPECT_EQ(std::string::npos, errors.find("runtime error")) << player.Describe();
            if (setUp.isStartRefused)
            {
                EXPECT_TRUE(player.HasSaid("message The galaxy could not be set up.")) << player.Describe();
            }
            if (setUp.reportFile != "Nowhere")
            {
                EXPECT_NE(std::string::npos, errors.find("Line Number:")) << player.Describe();
                // One report: the file is named once.
                const size_t first = errors.find("File: ");
                EXPECT_EQ(std::string::npos, errors.find("File: ", first + 1)) << player.Describe();
            }
        }
    }

    // A save whose values were changed within what the game plays is still a
    // game: it loads and plays on, without an assertion.
    TEST(HeadlessDamagedFiles, ASaveChangedWithinItsRangesStillLoadsAndPlays)
    {
        const BaseGame& base = Base();
        ASSERT_FALSE(base.bytes.empty()) << base.player.Describe();
        struct Change
        {
            const char* name;
            std::function<int(const std::vector<std::string>&)> pick;
            std::string value;
        };
        const std::vector<Change> changes = {
            {"the player's theme is the other player's",
             [](const std::vector<std::string>& lines) { return FindValueLine(lines, "groupName", "\"Kestari\""); },
             "\"Volen\""},
            {"a star counts more ships than it has, fewer than the galaxy holds",
             [](const std::vector<std::string>& lines) { return FindNumberLine(lines, 0.0, "starShipCount"); }, "7"},
            {"an order returns to another planet",
             [](const std::vector<std::string>& lines) { return FindNumberLine(lines, 0.0, "preAutoActionTarget"); },
             ""},
        };
        std::vector<std::unique_ptr<HeadlessPlayerProcess>> players;
        std::vector<HeadlessPlayerProcess*> running;
        for (const Change& change : changes)
        {
            auto& player = players.emplace_back(std::make_unique<HeadlessPlayerProcess>());
            const std::string changed = ChangeLine(base.bytes, change.pick, [&](const std::string& line) {
                // An empty value: another of the first star's planets.
                if (!change.value.empty())
                {
                    return ReplaceValue(line, change.value);
                }
                const std::vector<std::string> lines = SplitLines(base.bytes);
                for (int i = FindLineAfter(lines, "numChildren", "id");
                     i >= 0 && i < int(lines.size()) && KeyOf(lines[size_t(i)]) == "id"; ++i)
                {
                    if (ValueOf(lines[size_t(i)]) != ValueOf(line))
                    {
                        return ReplaceValue(line, ValueOf(lines[size_t(i)]));
                    }
                }
                return line;
            });
            EXPECT_NE(changed, base.bytes) << change.name;
            WriteFile(fs::path(player->GetUserRoot()) / base.save.parent_path() / "Changed.save", changed);
            player->SetTimeLimit(RUN_SECONDS);
            ASSERT_TRUE(player->Start({"--host", "--players", "1", "--name", "Idle", "--data", CONTENT_SET, "--ticks",
                                       std::to_string(SAVE_TICK + 100), "--load", "Changed"}))
                << change.name;
            running.push_back(player.get());
        }
        WatchPlayers(running, [&running] { return HaveAllEnded(running); }, RUN_SECONDS + 30);
        for (size_t i = 0; i < changes.size(); ++i)
        {
            SCOPED_TRACE(changes[i].name);
            const HeadlessPlayerProcess& player = *players[i];
            ASSERT_TRUE(player.Process().HasEnded()) << player.Describe();
            EXPECT_EQ(0, player.Process().GetExitCode()) << player.Describe();
            EXPECT_TRUE(player.HasSaid("finished " + std::to_string(SAVE_TICK + 100))) << player.Describe();
            const std::string& errors = player.Process().GetErrors();
            EXPECT_EQ(std::string::npos, errors.find("assert!")) << player.Describe();
            EXPECT_EQ(std::string::npos, errors.find("Sanitizer")) << player.Describe();
            EXPECT_EQ(std::string::npos, errors.find("runtime error")) << player.Describe();
            EXPECT_EQ(std::string::npos, errors.find("File: ")) << player.Describe();
        }
    }

    // The saved game of two humans loaded again over the network, one
    // machine's copy cut short: whichever machine fails, host or client,
    // the game stops on both. The failed machine reports its file once; the
    // other names the player whose machine could not load it. Neither plays
    // on (no computer takes the player over, no migration), and neither
    // raises an assertion.
    TEST(HeadlessDamagedFiles, ANetworkedLoadThatFailsOnOneMachineStopsTheGameOnEvery)
    {
        const NetworkedBaseGame& base = NetworkedBase();
        ASSERT_FALSE(base.bytes.empty()) << base.host.Describe() << base.client.Describe();

        struct Case
        {
            const char* name;
            bool isHostDamaged;
        };
        for (const Case& loadCase : {Case{"the client's copy is damaged", false}, Case{"the host's copy is damaged", true}})
        {
            SCOPED_TRACE(loadCase.name);
            HeadlessPlayerProcess host;
            HeadlessPlayerProcess client;
            const std::string damaged = CutAt(base.bytes, 0.5);
            WriteFile(fs::path(host.GetUserRoot()) / base.save, loadCase.isHostDamaged ? damaged : base.bytes);
            WriteFile(fs::path(client.GetUserRoot()) / base.save, loadCase.isHostDamaged ? base.bytes : damaged);
            host.SetTimeLimit(RUN_SECONDS);
            client.SetTimeLimit(RUN_SECONDS);
            const std::vector<std::string> common = {"--data", CONTENT_SET, "--ticks", std::to_string(SAVE_TICK + 300),
                                                     "--report-every", "100"};
            std::vector<std::string> hostArguments = {"--host", "--name", "Hostess", "--players", "2", "--load",
                                                      NETWORKED_SAVE_NAME};
            hostArguments.insert(hostArguments.end(), common.begin(), common.end());
            ASSERT_TRUE(host.Start(hostArguments, HeadlessPlayerProcess::ANY_PORT));
            const int port = WaitForHostingPort(host);
            ASSERT_NE(0, port) << host.Describe();
            std::vector<std::string> clientArguments = {"--join", std::to_string(port), "--name", "PilotA"};
            clientArguments.insert(clientArguments.end(), common.begin(), common.end());
            ASSERT_TRUE(client.Start(clientArguments));
            // The failed machine ends first; the other ends on its word.
            ASSERT_TRUE(client.Process().Wait(RUN_SECONDS + 30)) << client.Describe();
            ASSERT_TRUE(host.Process().Wait(RUN_SECONDS + 30)) << host.Describe();

            HeadlessPlayerProcess& failed = loadCase.isHostDamaged ? host : client;
            HeadlessPlayerProcess& other = loadCase.isHostDamaged ? client : host;
            const std::string failedSlot = loadCase.isHostDamaged ? "0" : "1";
            for (HeadlessPlayerProcess* player : {&host, &client})
            {
                EXPECT_EQ(4, player->Process().GetExitCode()) << player->Describe();
                EXPECT_TRUE(player->HasSaid("not started")) << player->Describe();
                EXPECT_FALSE(HasLine(player->GetOutput(), "finished")) << player->Describe();
                EXPECT_FALSE(HasLine(player->GetOutput(), "migration")) << player->Describe();
                EXPECT_FALSE(HasLine(player->GetOutput(), "disconnected")) << player->Describe();
                EXPECT_TRUE(player->HasSaid("message The galaxy could not be set up.")) << player->Describe();
                const std::string& errors = player->Process().GetErrors();
                EXPECT_EQ(std::string::npos, errors.find("assert!")) << player->Describe();
                EXPECT_EQ(std::string::npos, errors.find("Sanitizer")) << player->Describe();
                EXPECT_EQ(std::string::npos, errors.find("runtime error")) << player->Describe();
                // Nobody took the failed player over.
                EXPECT_EQ(std::string::npos, errors.find("PlayerDisconnected - ")) << player->Describe();
            }
            const std::string& failedErrors = failed.Process().GetErrors();
            EXPECT_NE(std::string::npos, failedErrors.find(base.save.filename().string())) << failed.Describe();
            EXPECT_FALSE(HasLine(failed.GetOutput(), "load failed")) << failed.Describe();
            EXPECT_TRUE(other.HasSaid("load failed slot " + failedSlot)) << other.Describe();
            EXPECT_NE(std::string::npos,
                      other.Process().GetErrors().find("the machine of the player of slot " + failedSlot +
                                                       " could not load the game"))
                << other.Describe();
        }
    }

    // One damaged value of the gameplay constants is reported and keeps its
    // default: the rest of the file is the game's rules, and the players
    // play on them, every one still at home at the end.
    TEST(HeadlessDamagedFiles, ADamagedConstantKeepsItsDefaultAndTheGamePlaysOn)
    {
        TempFolder folder;
        const fs::path data = folder.Native("data");
        fs::copy(CONTENT_SET, data, fs::copy_options::recursive);
        const fs::path constants = data / "GameInfo" / "Gameplay.constants";
        WriteFile(constants, ChangeLine(ReadFile(constants),
                                        [](const std::vector<std::string>& lines) {
                                            for (size_t i = 0; i < lines.size(); ++i)
                                            {
                                                if (KeyOf(lines[i]) == "zoomDistanceLevel0")
                                                {
                                                    return int(i);
                                                }
                                            }
                                            return -1;
                                        },
                                        [](const std::string& line) { return ReplaceValue(line, "abc"); }));
        HeadlessPlayerProcess player;
        player.SetTimeLimit(RUN_SECONDS);
        ASSERT_TRUE(player.Start({"--host", "--players", "1", "--name", "Idle", "--data", data.string(), "--scenario",
                                  "Random-Small", "--computers", "1", "--difficulty", "2", "--seed", "5", "--ticks",
                                  "600"}));
        ASSERT_TRUE(player.Process().Wait(RUN_SECONDS + 30));
        ASSERT_EQ(0, player.Process().GetExitCode()) << player.Describe();
        const std::string& errors = player.Process().GetErrors();
        EXPECT_NE(std::string::npos, errors.find("Gameplay.constants")) << player.Describe();
        EXPECT_NE(std::string::npos, errors.find("zoomDistanceLevel0")) << player.Describe();
        EXPECT_EQ(std::string::npos, errors.find("assert!")) << player.Describe();
        EXPECT_TRUE(player.HasSaid("finished 600")) << player.Describe();
        // The closing "stats" lines: every player still owns its home.
        int players = 0;
        for (const std::string& line : LinesAfter(player.GetOutput(), "stats 600 "))
        {
            ++players;
            int slot = -1;
            int colonised = 0;
            int owned = 0;
            ASSERT_EQ(3, std::sscanf(line.c_str(), "%d colonised %d owned %d", &slot, &colonised, &owned)) << line;
            EXPECT_GE(owned, 1) << line;
        }
        EXPECT_EQ(2, players) << player.Describe();
    }
}
