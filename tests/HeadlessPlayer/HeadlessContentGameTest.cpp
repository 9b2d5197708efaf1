// Games between processes on the content set of samples/Game: a host and
// two clients, each with one human whose script builds, researches,
// colonises, moves and attacks, and three computer players that run on every
// machine. They agree on the checksum of every hundredth tick, save the same
// bytes, and the orders' effects are in the saved games and the statistics.
//
// The sanitizers make a tick many times dearer than in an optimised build:
// the games here are as short as their checks allow (docs/PLAYING.md: the longer
// forms in an optimised build).

#include "HeadlessGameRun.h"
#include "Engine/Core/Settings.h"
#include "Support/EntityFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        const std::string CONTENT_DATA = std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game";
        constexpr int CONTENT_TICKS = 6000;
        constexpr int REPORT_EVERY = 100;
        constexpr int CONTENT_SEED = 2;
        constexpr double CONTENT_SECONDS = 600;

        // What every human does: a colony ship and a warship from its home
        // planet, a combat laboratory placed by the planet, the first
        // research subject, a population upgrade; the colony ship then
        // settles the nearest free planet; the warship heads for the nearest
        // enemy planet (a game this short ends before it arrives: the attack
        // on what it finds there is the lost host's game's). One line names a
        // ship nobody has: it is refused when due. A module the planet finds
        // no place for is ordered again until it has one.
        const char* const HUMAN_SCRIPT = "10 select home\n"
                                         "12 frigate 1\n"
                                         "14 frigate 3\n"
                                         "16 module 4\n"
                                         "18 research ResearchLogistics\n"
                                         "20 upgrade population\n"
                                         "40 select *Dreadnought\n"
                                         "1500 select *Colony\n"
                                         "1502 colonise free\n"
                                         "4500 select *Light\n"
                                         "4502 move enemy\n";

        // The humans of the lost host's game build their warship first and
        // send it at the nearest enemy planet once it can be built, then at
        // the nearest enemy's frigate yard as soon as they see it (an order
        // that waits): the yard is by that planet, so the warship comes into
        // sight of it on arrival, and with the yard as its target it passes
        // by the others there to fire at it.
        // The host's own orders run soonest, so its warship is the one sure
        // to leave then; a client's may not be built yet or find no way yet
        // (refused). The other orders as above.
        constexpr int KILL_TICKS = 12000;
        const char* const FIGHT_SCRIPT = "10 select home\n"
                                         "12 frigate 3\n"
                                         "14 frigate 1\n"
                                         "16 module 4\n"
                                         "18 research ResearchLogistics\n"
                                         "1600 select *Light\n"
                                         "1602 move enemy\n"
                                         "1604..12000 attack *FrigateYard\n";

        // A survivor's standard error without the lines of a lost host's
        // migration: its start (whether this machine succeeds), the lost
        // host's slot let go, the successor's server, the client's
        // connection to it, the players that rejoin and the grants they
        // held, each tick granted before the loss that runs while the
        // migration lasts, the new host's catch-up of every machine to the
        // same grants, and the lost host's human handed to the computer.
        std::string WithoutMigrationLines(const std::string& errors)
        {
            static const char* const MIGRATION[] = {
                "starting migration. IsNewServer:", "setting old server player slot to InvalidPlayerID (",
                "setting up new migration server.", "connecting to new migration server.", "player ",
                "set migrating player ", "doing migration simulation update.", "PlayerDisconnected - ",
                "reporting grants through tick ", "bringing every machine from tick ", "the new host's catch-up: "};
            std::string kept;
            std::string::size_type start = 0;
            while (start < errors.size())
            {
                std::string::size_type end = errors.find('\n', start);
                end = end == std::string::npos ? errors.size() : end + 1;
                const std::string line = errors.substr(start, end - start);
                if (std::none_of(std::begin(MIGRATION), std::end(MIGRATION),
                                 [&line](const char* prefix) { return line.rfind(prefix, 0) == 0; }))
                {
                    kept += line;
                }
                start = end;
            }
            return kept;
        }

        // The definition names of the modules each player owns in a snapshot
        // of a saved game: every entity's record starts with its definition
        // name, and its first player index at the record's level is its
        // owner's.
        std::map<int, std::vector<std::string>> OwnedModules(const std::string& snapshot)
        {
            std::map<int, std::vector<std::string>> owned;
            const std::string defKey = "\tentityDefName \"";
            const std::string ownerKey = "\tplayerIndex ";
            std::string module;
            size_t at = 0;
            while (at < snapshot.size())
            {
                size_t end = snapshot.find('\n', at);
                end = end == std::string::npos ? snapshot.size() : end;
                const std::string line = snapshot.substr(at, end - at);
                at = end + 1;
                if (line.rfind(defKey, 0) == 0)
                {
                    const std::string name = line.substr(defKey.size(), line.find('"', defKey.size()) - defKey.size());
                    module = name.rfind("Module", 0) == 0 ? name : std::string();
                }
                else if (!module.empty() && line.rfind(ownerKey, 0) == 0)
                {
                    owned[std::atoi(line.c_str() + ownerKey.size())].push_back(module);
                    module.clear();
                }
            }
            return owned;
        }

        bool HasModuleEndingIn(const std::vector<std::string>& modules, const std::string& end)
        {
            return std::any_of(modules.begin(), modules.end(), [&](const std::string& name) {
                return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
            });
        }

        // One "stats" line's counts.
        struct Deeds
        {
            int colonised = 0;
            int ships = 0;
            int research = 0;
        };

        // The last "stats" line of each slot.
        std::map<int, Deeds> LastStats(const std::string& output)
        {
            std::map<int, Deeds> stats;
            for (const std::string& line : LinesAfter(output, "stats "))
            {
                int tick = 0, slot = 0, owned = 0, killed = 0, lost = 0, credits = 0, computer = 0;
                Deeds deeds;
                if (std::sscanf(line.c_str(),
                                "%d %d colonised %d owned %d ships %d research %d killed %d lost %d credits %d "
                                "computer %d",
                                &tick, &slot, &deeds.colonised, &owned, &deeds.ships, &deeds.research, &killed, &lost,
                                &credits, &computer) == 10)
                {
                    stats[slot] = deeds;
                }
            }
            return stats;
        }

        int SlotOf(const HeadlessPlayerProcess& player)
        {
            const std::vector<std::string> started = LinesAfter(player.GetOutput(), "started players 3 slot ");
            return started.empty() ? -1 : std::stoi(started.front());
        }

        // A player's attack order as one machine saw it (HeadlessAttackWatch
        // lines): the tick its command ran, its target and the target's
        // definition, its attacker count; the tick and unit that took the
        // target as its own; the tick the target was first hit and the
        // points it had left then. -1 for what did not happen (yet).
        struct SeenAttack
        {
            int ran = -1;
            int target = -1;
            std::string name;
            int attackers = -1;
            int attacking = -1;
            int attacker = -1;
            int hit = -1;
            int hull = -1;
            int shield = -1;

            bool operator==(const SeenAttack&) const = default;
        };

        std::ostream& operator<<(std::ostream& out, const SeenAttack& seen)
        {
            return out << "ran " << seen.ran << " at " << seen.target << " (" << seen.name << ") by " << seen.attackers
                       << ", attacking " << seen.attacking << " by " << seen.attacker << ", hit " << seen.hit << " ("
                       << seen.hull << ", " << seen.shield << ")";
        }

        // The first attack order of the player in slot that ran there.
        SeenAttack SeenAttackOf(const HeadlessPlayerProcess& player, int slot)
        {
            SeenAttack seen;
            for (const std::string& line : LinesAfter(player.GetOutput(), "attack ran "))
            {
                int tick = 0, sender = 0, target = 0, attackers = 0;
                char name[128] = {};
                if (seen.ran == -1 &&
                    std::sscanf(line.c_str(), "%d %d %d %127s %d", &tick, &sender, &target, name, &attackers) == 5 &&
                    sender == slot)
                {
                    seen.ran = tick;
                    seen.target = target;
                    seen.name = name;
                    seen.attackers = attackers;
                }
            }
            for (const std::string& line : LinesAfter(player.GetOutput(), "attacking "))
            {
                int tick = 0, attacker = 0, target = 0;
                if (seen.attacking == -1 && std::sscanf(line.c_str(), "%d %d %d", &tick, &attacker, &target) == 3 &&
                    target == seen.target && tick >= seen.ran)
                {
                    seen.attacking = tick;
                    seen.attacker = attacker;
                }
            }
            for (const std::string& line : LinesAfter(player.GetOutput(), "attack hit "))
            {
                int tick = 0, target = 0, hull = 0, shield = 0;
                if (seen.hit == -1 && std::sscanf(line.c_str(), "%d %d %d %d", &tick, &target, &hull, &shield) == 4 &&
                    target == seen.target && tick >= seen.ran)
                {
                    seen.hit = tick;
                    seen.hull = hull;
                    seen.shield = shield;
                }
            }
            return seen;
        }

        // Where the first two texts part, for a failure.
        std::string FirstDifference(const std::set<std::string>& texts)
        {
            if (texts.size() < 2)
            {
                return {};
            }
            const std::string& one = *texts.begin();
            const std::string& two = *std::next(texts.begin());
            size_t at = 0;
            while (at < one.size() && at < two.size() && one[at] == two[at])
            {
                ++at;
            }
            // The top-level key the difference lies under.
            size_t keyAt = one.rfind('\n', at);
            while (keyAt != std::string::npos && keyAt + 1 < one.size() && one[keyAt + 1] == '\t')
            {
                keyAt = keyAt == 0 ? std::string::npos : one.rfind('\n', keyAt - 1);
            }
            const std::string key =
                keyAt == std::string::npos ? std::string() : one.substr(keyAt + 1, one.find('\n', keyAt + 1) - keyAt - 1);
            const size_t from = one.rfind('\n', at > 300 ? at - 300 : 0);
            return "\n--- under: " + key + "\n--- first:\n" + one.substr(from == std::string::npos ? 0 : from, 600) + "\n--- second:\n" +
                   two.substr(from == std::string::npos ? 0 : from, 600);
        }

        // The first file below the player's user root whose name starts so.
        std::string FindUserFileStartingWith(const HeadlessPlayerProcess& player, const std::string& start)
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(player.GetUserRoot()))
            {
                if (entry.is_regular_file() && entry.path().filename().string().rfind(start, 0) == 0)
                {
                    return entry.path().string();
                }
            }
            return {};
        }

        // The file to the same place below the other's user root.
        bool CopyUserFile(const HeadlessPlayerProcess& from, const std::string& path, const HeadlessPlayerProcess& to)
        {
            namespace fs = std::filesystem;
            const fs::path target = fs::path(to.GetUserRoot()) / fs::relative(path, from.GetUserRoot());
            std::error_code error;
            fs::create_directories(target.parent_path(), error);
            return fs::copy_file(path, target, fs::copy_options::overwrite_existing, error);
        }

        // The host and two clients of the content set's game.
        class ContentGame
        {
        public:
            const HeadlessGameData data;
            HeadlessPlayerProcess host, a, b;

            std::vector<HeadlessPlayerProcess*> All() { return {&host, &a, &b}; }

            // Each player's own arguments follow the common ones.
            void Start(int ticks, const std::vector<std::string>& hostOwn, const std::vector<std::string>& aOwn,
                       const std::vector<std::string>& bOwn, const char* humanScript = HUMAN_SCRIPT)
            {
                const std::string script = data.WriteScript("human.script", humanScript);
                const auto arguments = [&](std::vector<std::string> role, const std::vector<std::string>& own) {
                    role.insert(role.end(), {"--data", CONTENT_DATA, "--ticks", std::to_string(ticks),
                                             "--report-every", std::to_string(REPORT_EVERY), "--script", script});
                    role.insert(role.end(), own.begin(), own.end());
                    return role;
                };
                for (HeadlessPlayerProcess* player : All())
                {
                    player->SetTimeLimit(CONTENT_SECONDS);
                }
                const auto snapshots = [](Settings& settings) {
                    settings.SetBool(Settings::Index::SaveCheckSumSnapShotsOnSave, true);
                };
                ASSERT_TRUE(host.Start(arguments({"--host", "--name", "Hosty", "--players", "3", "--computers", "3",
                                                  "--scenario", "Random-Medium", "--seed",
                                                  std::to_string(CONTENT_SEED)},
                                                 hostOwn),
                                       HeadlessPlayerProcess::ANY_PORT, {}, snapshots));
                int port = 0;
                WatchPlayers({&host}, [&] { return (port = HostingPort(host.GetOutput())) != 0; }, CONTENT_SECONDS);
                ASSERT_NE(0, port) << host.Describe();
                ASSERT_TRUE(a.Start(arguments({"--join", std::to_string(port), "--name", "PilotA"}, aOwn), 0, {}, snapshots));
                ASSERT_TRUE(b.Start(arguments({"--join", std::to_string(port), "--name", "PilotB"}, bOwn), 0, {}, snapshots));
            }

            bool Finish() { return WatchPlayers(All(), [&] { return HaveAllEnded(All()); }, CONTENT_SECONDS + 60); }

            std::string Describe() { return host.Describe() + a.Describe() + b.Describe(); }
        };

        // The whole game, played once by the first test that reads it.
        struct PlayedGame
        {
            ContentGame game;
            bool isStarted = false;
            bool hasEnded = false;
        };

        PlayedGame& ThePlayedGame()
        {
            static PlayedGame played;
            if (!played.isStarted)
            {
                played.isStarted = true;
                // A joiner's save runs at a tick the host names once the
                // order reaches it: two thousand ticks before the end leave
                // room for a joiner far behind the host on a loaded machine.
                played.game.Start(CONTENT_TICKS, {"--save-at", "2000", "Early"}, {"--save-at", "4000", "Late"}, {});
                played.hasEnded = !::testing::Test::HasFatalFailure() && played.game.Finish();
            }
            return played;
        }
    }

    TEST(HeadlessContentGame, ThreeScriptedHumansAndThreeComputersAgreeOnEveryChecksumAndSave)
    {
        PlayedGame& played = ThePlayedGame();
        ContentGame& game = played.game;
        ASSERT_TRUE(played.hasEnded) << game.Describe();

        const std::map<int, unsigned> expected = Checksums(game.host.GetOutput());
        EXPECT_EQ(size_t(CONTENT_TICKS / REPORT_EVERY), expected.size());
        std::set<int> humans;
        for (HeadlessPlayerProcess* player : game.All())
        {
            SCOPED_TRACE(player->Describe());
            ASSERT_EQ(0, player->Process().GetExitCode());
            EXPECT_EQ(std::vector<std::string>{std::to_string(CONTENT_TICKS)}, LinesAfter(player->GetOutput(), "finished "));
            EXPECT_EQ(expected, Checksums(player->GetOutput()));
            humans.insert(SlotOf(*player));
            // The set is whole: no file, mesh point or string missed, no
            // assertion, saves read back as written.
            EXPECT_EQ(std::vector<std::string>(), UnexpectedReports(player->Process().GetErrors()));
            // The builds, the research and the upgrade were given
            // everywhere; the line that names a ship nobody has was refused
            // when due. The colony ship's and the warship's orders depend on
            // the map around each home: no free or enemy planet the ship
            // finds a way to.
            std::vector<std::string> refused;
            for (const std::string& line : LinesAfter(player->GetOutput(), "refused "))
            {
                refused.push_back(line.substr(line.find(' ') + 1));
            }
            ASSERT_FALSE(refused.empty());
            EXPECT_EQ("select: the player owns no *Dreadnought", refused.front());
            for (size_t i = 1; i < refused.size(); ++i)
            {
                EXPECT_TRUE(refused[i] == "colonise: no target free" || refused[i] == "move: no target enemy")
                    << refused[i];
            }
            std::vector<std::string> orders = Commands(player->GetOutput());
            orders.erase(std::remove(orders.begin(), orders.end(), "save"), orders.end());
            const std::vector<std::string> first = {"select", "frigate", "frigate", "module",
                                                    "research", "upgrade", "select"};
            ASSERT_GE(orders.size(), first.size());
            EXPECT_EQ(first, std::vector<std::string>(orders.begin(), orders.begin() + std::ptrdiff_t(first.size())));
        }
        EXPECT_EQ((std::set<int>{0, 1, 2}), humans);
        // Every order the players sent passed the host's sender checks.
        for (const char* dropped : {"CommandSystem: Refused Command", "CommandSystem: Dropped Command"})
        {
            const std::string& errors = game.host.Process().GetErrors();
            const std::string::size_type at = errors.find(dropped);
            EXPECT_EQ(std::string::npos, at) << errors.substr(at == std::string::npos ? 0 : at, 300);
        }
        // The host compared every report of the three.
        EXPECT_TRUE(game.host.HasSaid("checksum reports compared " + std::to_string(3 * CONTENT_TICKS / REPORT_EVERY)))
            << game.host.Describe();

        // Each save's game is the same bytes everywhere: the snapshot each
        // machine writes with its save holds the saved game's state without
        // the parts that are its user's own (the selection, the game
        // events), which the saved game keeps for that user.
        for (const char* name : {"Early", "Late"})
        {
            std::set<std::string> contents;
            for (HeadlessPlayerProcess* player : game.All())
            {
                ASSERT_FALSE(player->FindUserFile(std::string(name) + ".save").empty())
                    << player->Describe() << " wrote no " << name;
                const std::string path = player->FindUserFile("SnapShot-" + std::string(name) + "-Save.txt");
                ASSERT_FALSE(path.empty()) << player->Describe() << " wrote no snapshot of " << name;
                contents.insert(ReadFileBytes(path));
            }
            EXPECT_EQ(1u, contents.size()) << name << ": the same bytes on every machine" << FirstDifference(contents);
        }

        // Each human's laboratory is in both saved games of every machine
        // (placed by the planet at the first order; one it found no place
        // for would be given again), and no module order was given up.
        for (HeadlessPlayerProcess* player : game.All())
        {
            SCOPED_TRACE(player->Describe());
            for (const char* name : {"Early", "Late"})
            {
                const std::map<int, std::vector<std::string>> modules =
                    OwnedModules(ReadFileBytes(player->FindUserFile("SnapShot-" + std::string(name) + "-Save.txt")));
                for (const int slot : humans)
                {
                    EXPECT_TRUE(modules.count(slot) != 0 && HasModuleEndingIn(modules.at(slot), "CombatLab"))
                        << name << ": slot " << slot << " has no laboratory";
                }
            }
        }

        // What the orders made: each human's two frigates (beyond the ships
        // it started with) and its research level.
        const std::map<int, Deeds> stats = LastStats(game.host.GetOutput());
        int colonised = 0;
        for (const int slot : humans)
        {
            SCOPED_TRACE("slot " + std::to_string(slot));
            ASSERT_TRUE(stats.count(slot));
            EXPECT_GE(stats.at(slot).ships, 4);
            EXPECT_GE(stats.at(slot).research, 1);
            colonised += stats.at(slot).colonised;
        }
        // Not every home has a free planet its colony ship can reach; those
        // that do are settled.
        EXPECT_GE(colonised, 1);
    }

    // The host's record of the game, played back in a fresh process from
    // its start: every recorded tick's checksum is met (the record system
    // compares them as the ticks begin) and the reported ones are the
    // game's. The first 3,000 ticks keep it short.
    TEST(HeadlessContentGame, TheHostsRecordPlaysBackInAnotherProcessWithEveryChecksum)
    {
        PlayedGame& played = ThePlayedGame();
        ASSERT_TRUE(played.hasEnded) << played.game.Describe();
        const std::string record = FindUserFileStartingWith(played.game.host, "AutoRecord-");
        ASSERT_FALSE(record.empty()) << "the host wrote no record";
        HeadlessPlayerProcess watcher;
        ASSERT_TRUE(CopyUserFile(played.game.host, record, watcher));
        const std::string name = std::filesystem::path(record).stem().string();
        constexpr int PLAYBACK_TICKS = 3000;
        watcher.SetTimeLimit(CONTENT_SECONDS);
        ASSERT_TRUE(watcher.Start({"--playback", name, "--data", CONTENT_DATA, "--ticks", std::to_string(PLAYBACK_TICKS),
                                   "--report-every", std::to_string(REPORT_EVERY)}));
        ASSERT_TRUE(WatchPlayers({&watcher}, [&] { return HaveAllEnded({&watcher}); }, CONTENT_SECONDS + 60));
        ASSERT_EQ(0, watcher.Process().GetExitCode()) << watcher.Describe();
        EXPECT_EQ(std::vector<std::string>{std::to_string(PLAYBACK_TICKS)}, LinesAfter(watcher.GetOutput(), "finished "));
        // A playback says it is one, not that it lost a network.
        EXPECT_EQ(1u, LinesAfter(watcher.GetOutput(), "playback ").size());
        EXPECT_TRUE(LinesAfter(watcher.GetOutput(), "alone ").empty());
        EXPECT_EQ(std::vector<std::string>(), UnexpectedReports(watcher.Process().GetErrors()));
        std::map<int, unsigned> recorded = Checksums(played.game.host.GetOutput());
        recorded.erase(recorded.lower_bound(PLAYBACK_TICKS), recorded.end());
        EXPECT_EQ(recorded, Checksums(watcher.GetOutput()));
    }

    // The host dies mid-fight, as its warship first hits the enemy yard its
    // human sent it at (as a rule the game's first fight): the planned
    // successor serves, the other client rejoins it, and the two play on to
    // the end agreeing on every checksum, the host's own reports up to its
    // end among them. The hit comes late in a game of the sanitized build
    // (the warship is built, crosses the map, then crosses the enemy's well
    // to the yard: between ticks 8,300 and 9,700 in the runs seen), so this
    // is the longest of these games.
    TEST(HeadlessContentGame, KilledMidFightTheHostsSuccessorServesAndTheSurvivorsAgree)
    {
        ContentGame game;
        ASSERT_NO_FATAL_FAILURE(game.Start(KILL_TICKS, {}, {}, {}, FIGHT_SCRIPT));
        const auto fightTick = [](const HeadlessPlayerProcess& player) {
            const std::vector<std::string> fights = LinesAfter(player.GetOutput(), "fight ");
            return fights.empty() ? -1 : std::stoi(fights.front());
        };
        // The host's slot is known once its game started.
        WatchPlayers(
            game.All(),
            [&] { return SeenAttackOf(game.host, SlotOf(game.host)).hit != -1 || HaveAllEnded({&game.host}); },
            CONTENT_SECONDS);
        const int hostSlot = SlotOf(game.host);
        const SeenAttack attack = SeenAttackOf(game.host, hostSlot);
        ASSERT_NE(-1, attack.hit) << "the host's warship hit no yard: " << attack << game.Describe();
        const int fight = fightTick(game.host);
        ASSERT_NE(-1, fight);
        EXPECT_LE(fight, attack.hit);
        // Room for the migration and a game after it.
        ASSERT_LT(attack.hit, KILL_TICKS - 1000) << game.Describe();
        // Every order the host's human sent passed the host's sender checks
        // (an attacker not the sender's own would be refused there).
        const std::string hostErrors = game.host.Process().GetErrors();
        ASSERT_TRUE(game.host.Process().Signal(SIGKILL));
        EXPECT_EQ(std::vector<std::string>(), UnexpectedReports(hostErrors));
        for (const char* dropped : {"CommandSystem: Refused Command", "CommandSystem: Dropped Command"})
        {
            const std::string::size_type at = hostErrors.find(dropped);
            EXPECT_EQ(std::string::npos, at) << hostErrors.substr(at == std::string::npos ? 0 : at, 300);
        }
        // The attack was given once, when the yard came into sight, and
        // its command ran at a later tick that the host granted; it named
        // the host's one warship and an enemy frigate yard, which the
        // warship took as its target at once and hit later.
        const auto attackGiven = [](const HeadlessPlayerProcess& player) {
            std::vector<int> given;
            for (const std::string& line : LinesAfter(player.GetOutput(), "command "))
            {
                if (line.size() > 7 && line.compare(line.size() - 7, 7, " attack") == 0)
                {
                    given.push_back(std::stoi(line));
                }
            }
            return given;
        };
        const std::vector<int> given = attackGiven(game.host);
        ASSERT_EQ(1u, given.size()) << game.host.Describe();
        EXPECT_GT(attack.ran, given.front());
        EXPECT_TRUE(attack.name.size() > 11 && attack.name.compare(attack.name.size() - 11, 11, "FrigateYard") == 0)
            << attack.name;
        EXPECT_EQ(1, attack.attackers);
        EXPECT_EQ(attack.ran, attack.attacking);
        EXPECT_GT(attack.hit, attack.ran);

        ASSERT_TRUE(WatchPlayers({&game.a, &game.b}, [&] { return HaveAllEnded({&game.a, &game.b}); },
                                 CONTENT_SECONDS + 60))
            << game.Describe();
        for (const HeadlessPlayerProcess* player : {&game.a, &game.b})
        {
            SCOPED_TRACE(player->Describe());
            EXPECT_EQ(0, player->Process().GetExitCode());
            // The fight began at the same tick of every machine's game,
            // and the attack ran, was taken up and hit there as on the
            // host: the same tick, attacker, target and hull and shield
            // points left.
            EXPECT_EQ(fight, fightTick(*player));
            EXPECT_EQ(attack, SeenAttackOf(*player, hostSlot));
            // Its own human's attack waited for its warship and a yard in
            // sight, and was reported once: given, or refused at the end
            // with the last reason.
            size_t refusedAttacks = 0;
            for (const std::string& line : LinesAfter(player->GetOutput(), "refused "))
            {
                refusedAttacks += line.find(" attack: ") != std::string::npos ? 1 : 0;
            }
            EXPECT_EQ(1u, attackGiven(*player).size() + refusedAttacks);
            EXPECT_TRUE(HasLine(player->GetOutput(), "migration started"));
            EXPECT_TRUE(HasLine(player->GetOutput(), "migration ended"));
            EXPECT_FALSE(HasLine(player->GetOutput(), "alone"));
            const std::vector<std::string> finished = LinesAfter(player->GetOutput(), "finished ");
            ASSERT_EQ(1u, finished.size());
            EXPECT_GE(std::stoi(finished.front()), KILL_TICKS);
            EXPECT_EQ(std::vector<std::string>(), UnexpectedReports(WithoutMigrationLines(player->Process().GetErrors())));
        }
        const std::map<int, unsigned> successor = Checksums(game.a.GetOutput());
        EXPECT_EQ(size_t(KILL_TICKS / REPORT_EVERY), successor.size());
        EXPECT_EQ(successor, Checksums(game.b.GetOutput()));
        // The host's reports went past the fight and agree with theirs.
        EXPECT_GE(CountAgreeingTicks({Checksums(game.host.GetOutput()), successor, Checksums(game.b.GetOutput())}),
                  fight / REPORT_EVERY + 1);
        // The lost host's human went to the computer on both.
        EXPECT_TRUE(game.a.HasSaid("computer players 0")) << game.a.Describe();
        EXPECT_TRUE(game.b.HasSaid("computer players 0")) << game.b.Describe();
    }
}
