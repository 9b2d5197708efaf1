// A LAN game set up between two processes through the program's own front
// end on the content set: each headless player works the LAN setup screen
// and the LAN lobby through their widgets (--screens), the test steers them
// on their standard input and reads what their screens show. The first pair
// talks over 127.0.0.1; the second finds its game by broadcast inside a
// network namespace whose only interface is the loopback.

#include "HeadlessGameRun.h"
#include "Engine/Core/Settings.h"
#include "Support/LoopbackNamespace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        const std::string CONTENT_SET = std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game";
        const std::string LAN_SHUT_DOWN_LINE = "headless player: shut down\n";
        // The content set's text of the notice a changed setup adds.
        const std::string SETUP_CHANGED = "The game setup has changed.";
        // Two sanitized players on a loaded two-core machine.
        constexpr double STEP_SECONDS = 60;

        int CountLines(const HeadlessPlayerProcess& player, const std::string& line)
        {
            const std::vector<std::string> rest = LinesAfter(player.GetOutput(), line);
            return int(std::count(rest.begin(), rest.end(), std::string()));
        }

        // The last line that starts with the prefix, without it; "" if none.
        std::string Last(const HeadlessPlayerProcess& player, const std::string& prefix)
        {
            const std::vector<std::string> lines = LinesAfter(player.GetOutput(), prefix);
            return lines.empty() ? std::string() : lines.back();
        }

        std::vector<std::string> ChatLines(const HeadlessPlayerProcess& player)
        {
            return LinesAfter(player.GetOutput(), "chat ");
        }

        class LanPair
        {
        public:
            // A player of the content set, steered on its standard input,
            // with its own discovery port unless given one.
            bool Start(HeadlessPlayerProcess& player, std::vector<std::string> arguments,
                       const std::vector<std::string>& namespaces = {}, int broadcastPort = 0)
            {
                arguments.insert(arguments.end(), {"--screens", "--data", CONTENT_SET, "--ticks", "30"});
                if (!namespaces.empty())
                {
                    arguments.push_back("--loopback-namespace");
                }
                player.SetInputWritten();
                player.SetNamespaces(namespaces);
                const int port = broadcastPort != 0 ? broadcastPort : FreeLoopbackPort();
                return player.Start(arguments, HeadlessPlayerProcess::ANY_PORT, {}, [port](Settings& settings) {
                    settings.SetInt(Settings::Index::GameBroadcastPort, port);
                });
            }

            bool Watch(const std::function<bool()>& done) { return WatchPlayers(players, done, STEP_SECONDS); }

            // Says the line to the player, then waits until done.
            bool Steer(HeadlessPlayerProcess& player, const std::string& line, const std::function<bool()>& done)
            {
                return player.Process().WriteInput(line + "\n") && Watch(done);
            }

            // Says the line and waits for its answer (the line's count of that answer grows).
            bool Press(HeadlessPlayerProcess& player, const std::string& line, const std::string& answer)
            {
                const int before = CountLines(player, answer);
                return Steer(player, line, [&] { return CountLines(player, answer) > before; });
            }

            // Both quit; each ends in good order, its discovery socket
            // closed, nothing failed along the way and the exit checks silent.
            void Quit()
            {
                for (HeadlessPlayerProcess* player : players)
                {
                    player->Process().WriteInput("quit\n");
                }
                EXPECT_TRUE(Watch([&] { return HaveAllEnded(players); }));
                for (HeadlessPlayerProcess* player : players)
                {
                    SCOPED_TRACE(player->Describe());
                    EXPECT_EQ(0, player->Process().GetExitCode());
                    EXPECT_TRUE(player->HasSaid("discovery socket 0"));
                    const std::string& errors = player->Process().GetErrors();
                    EXPECT_EQ(std::string::npos, errors.find("assert!"));
                    const std::string::size_type end = errors.find(LAN_SHUT_DOWN_LINE);
                    ASSERT_NE(std::string::npos, end);
                    EXPECT_EQ(errors.size(), end + LAN_SHUT_DOWN_LINE.size());
                }
            }

            HeadlessPlayerProcess host;
            HeadlessPlayerProcess guest;
            std::vector<HeadlessPlayerProcess*> players{&host, &guest};
        };
    }

    // The host hosts the two-player map on its new game page; the guest types
    // the host's address and port into its join page. Both lobbies then
    // follow one setup: the chat, the options, readiness and the start.
    TEST(HeadlessLanScreens, ALanGameIsSetUpBetweenTwoProcessesThroughTheirScreens)
    {
        LanPair pair;
        HeadlessPlayerProcess& host = pair.host;
        HeadlessPlayerProcess& guest = pair.guest;
        ASSERT_TRUE(pair.Start(host, {"--host", "--name", "Hosty", "--scenario", "TwinReach", "--game", "Duel"}));
        ASSERT_TRUE(pair.Watch([&] { return HostingPort(host.GetOutput()) != 0 && host.HasSaid("lobby slots 1"); }))
            << host.Describe();
        ASSERT_TRUE(pair.Start(guest, {"--join", std::to_string(HostingPort(host.GetOutput())), "--name", "Guest"}));

        // Both lobbies show the two players and the host's map.
        ASSERT_TRUE(pair.Watch([&] {
            return host.HasSaid("lobby slots 2") && guest.HasSaid("lobby slots 2") &&
                   Last(guest, "lobby galaxy ") == "Twin Reach";
        })) << host.Describe() << guest.Describe();
        EXPECT_TRUE(guest.HasSaid("pressed join"));

        // Chat: an empty entry still sends a line; each line, the host's too,
        // reaches both lobbies once, named by its sender.
        const auto bothSaid = [&](const std::string& line) {
            return CountLines(host, "chat " + line) == 1 && CountLines(guest, "chat " + line) == 1;
        };
        ASSERT_TRUE(pair.Steer(guest, "chat", [&] { return bothSaid("Guest: "); }));
        ASSERT_TRUE(pair.Steer(host, "chat gl hf", [&] { return bothSaid("Hosty: gl hf"); }))
            << host.Describe() << guest.Describe();

        // A change of the options adds one notice on both, whose lobbies
        // already had a setup; a change of only the galaxy adds none. The
        // host's next line follows the galaxy's setup on the wire, so once
        // it is shown the setup has been taken in.
        ASSERT_TRUE(pair.Press(host, "options", "pressed accept"));
        ASSERT_TRUE(pair.Watch([&] { return bothSaid(SETUP_CHANGED); }));
        ASSERT_TRUE(pair.Steer(host, "galaxy Crossroads",
                               [&] { return Last(guest, "lobby galaxy ") == "Crossroads"; }));
        ASSERT_TRUE(pair.Steer(host, "chat next", [&] { return bothSaid("Hosty: next"); }));
        const std::vector<std::string> chat = {"Guest: ", "Hosty: gl hf", SETUP_CHANGED, "Hosty: next"};
        EXPECT_EQ(chat, ChatLines(host));
        EXPECT_EQ(chat, ChatLines(guest));

        // The host cannot start before every human is ready: neither while
        // nobody is, nor once only the host is.
        ASSERT_TRUE(pair.Press(host, "start", "disabled start"));
        // (Each lobby shows a change once its own machine ran the command.)
        ASSERT_TRUE(pair.Press(host, "ready", "pressed ready"));
        ASSERT_TRUE(pair.Watch([&] {
            return Last(host, "lobby ready") == " 0" && Last(guest, "lobby ready") == " 0" &&
                   Last(host, "lobby start ") == "0 back 0";
        })) << host.Describe();
        ASSERT_TRUE(pair.Press(host, "start", "disabled start"));
        EXPECT_EQ(2, CountLines(host, "disabled start"));

        // A ready guest cannot go back; the host can start now, and a
        // guest's lobby never starts.
        ASSERT_TRUE(pair.Press(guest, "ready", "pressed ready"));
        ASSERT_TRUE(pair.Watch([&] {
            return Last(host, "lobby start ") == "1 back 0" && Last(guest, "lobby start ") == "0 back 0";
        })) << host.Describe() << guest.Describe();
        ASSERT_TRUE(pair.Press(guest, "back", "disabled back"));
        EXPECT_EQ("7", Last(guest, "screen "));

        ASSERT_TRUE(pair.Press(host, "start", "pressed start"));
        ASSERT_TRUE(pair.Watch([&] { return HaveAllEnded(pair.players); }));
        EXPECT_TRUE(host.HasSaid("started players 2 slot 0")) << host.Describe();
        EXPECT_TRUE(guest.HasSaid("started players 2 slot 1")) << guest.Describe();
        EXPECT_EQ(Checksums(host.GetOutput()), Checksums(guest.GetOutput()));
        pair.Quit();
    }

    // A host alone with computer players, as a user at the screens: the new
    // game page hosts the medium random map, the lobby turns the three slots
    // after the host's into computer players of the difficulty asked for
    // through their buttons, and the start waits for the host to be ready.
    // The game then plays to its end. Neither the front end nor the game
    // looked for a data file the set lacks, or said anything else.
    TEST(HeadlessLanScreens, ALoneHostWithComputerPlayersStartsItsGameThroughItsScreens)
    {
        LanPair pair;
        HeadlessPlayerProcess& host = pair.host;
        pair.players = {&host};
        ASSERT_TRUE(pair.Start(host, {"--host", "--name", "Hosty", "--scenario", "Random-Medium", "--game", "Alone",
                                      "--players", "1", "--computers", "3", "--difficulty", "2",
                                      "--list-data-files"}));
        ASSERT_TRUE(pair.Watch([&] { return host.HasSaid("lobby computers 3"); })) << host.Describe();
        EXPECT_EQ("4", Last(host, "lobby slots "));
        ASSERT_TRUE(pair.Press(host, "start", "disabled start"));
        ASSERT_TRUE(pair.Press(host, "ready", "pressed ready"));
        ASSERT_TRUE(pair.Watch([&] { return Last(host, "lobby start ") == "1 back 0"; })) << host.Describe();
        ASSERT_TRUE(pair.Press(host, "start", "pressed start"));
        ASSERT_TRUE(pair.Watch([&] { return HaveAllEnded(pair.players); })) << host.Describe();
        EXPECT_EQ(0, host.Process().GetExitCode()) << host.Describe();
        EXPECT_TRUE(host.HasSaid("started players 1 slot 0")) << host.Describe();
        // The computers play the slots the lobby gave them.
        int computers = 0;
        for (const std::string& line : LinesAfter(host.GetOutput(), "stats "))
        {
            computers += line.find(" computer 1") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(3 * 2, computers) << "three computers at the start and at the end";
        EXPECT_TRUE(HasLine(host.GetOutput(), "data file found ")) << host.Describe();
        EXPECT_EQ(std::vector<std::string>(), MissingDataFiles(host.GetOutput()));
        EXPECT_EQ(std::vector<std::string>(), UnexpectedReports(host.Process().GetErrors()));
    }

    // The finder's join page lists the game its discovery client hears, one
    // line for each answer, and empties the list for a new search. Picking
    // the line joins; the hidden page no longer hears discovery, and its
    // socket is gone. Shown again, the page looks again, and the program's
    // shut-down closes what it opened.
    TEST(HeadlessLanScreens, TheJoinPageListsAGameFoundByBroadcastOncePerAnswer)
    {
        const LoopbackNamespace space;
        if (!space.IsMade())
        {
            GTEST_SKIP() << "no network namespace may be made here";
        }
        // Nothing but these two players listens in the namespace.
        constexpr int BROADCAST_PORT = 6112;
        LanPair pair;
        HeadlessPlayerProcess& host = pair.host;
        HeadlessPlayerProcess& finder = pair.guest;
        ASSERT_TRUE(pair.Start(host, {"--host", "--name", "Hosty", "--scenario", "TwinReach", "--game", "Beacon"},
                               space.GetEntries(), BROADCAST_PORT));
        ASSERT_TRUE(pair.Watch([&] { return host.HasSaid("lobby slots 1"); })) << host.Describe();
        ASSERT_TRUE(pair.Start(finder, {"--find", "--name", "Seeker"}, space.GetEntries(), BROADCAST_PORT));

        ASSERT_TRUE(pair.Watch([&] { return finder.HasSaid("games 1"); })) << finder.Describe() << host.Describe();
        EXPECT_EQ("callback 1 socket 1", Last(finder, "discovery "));
        // Each search starts from an empty list and lists the one answer once.
        for (int search = 2; search <= 3; ++search)
        {
            const int emptied = CountLines(finder, "games 0");
            ASSERT_TRUE(pair.Steer(finder, "search", [&] {
                return CountLines(finder, "games 0") > emptied && CountLines(finder, "found Beacon") == search &&
                       Last(finder, "games ") == "1";
            })) << finder.Describe();
        }
        EXPECT_FALSE(finder.HasSaid("games 2")) << finder.Describe();

        // A double click on the line joins the game; the page hides and lets go of discovery.
        ASSERT_TRUE(pair.Press(finder, "pick 0", "picked Beacon"));
        ASSERT_TRUE(pair.Watch([&] {
            return host.HasSaid("lobby slots 2") && finder.HasSaid("lobby slots 2") &&
                   Last(finder, "discovery ") == "callback 0 socket 0";
        })) << finder.Describe();
        EXPECT_EQ(3, CountLines(finder, "found Beacon"));

        // Back on the join page, discovery runs again and hears the game
        // again; a program that ends there leaves no socket behind.
        ASSERT_TRUE(pair.Press(finder, "back", "pressed back"));
        ASSERT_TRUE(pair.Watch([&] {
            return Last(finder, "screen ") == "6" && Last(finder, "discovery ") == "callback 1 socket 1" &&
                   CountLines(finder, "found Beacon") == 4 && Last(host, "lobby slots ") == "1";
        })) << finder.Describe() << host.Describe();
        pair.Quit();
    }
}
