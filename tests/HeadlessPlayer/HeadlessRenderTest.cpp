// Games of the content set whose every frame draws (--render): the galaxy
// view, the HUD, the overlays and the screens run on a live game, on the
// device that draws nowhere, host and client alike (their humans' scripted
// orders give the HUD a selection, queues and a colony ship to show). Drawing must never touch
// the simulation: the same game with and without drawing has the same
// checksum at every reported tick, and a host and a client that both draw
// agree on theirs. Nothing that draws may say anything either.

#include "HeadlessGameRun.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        const std::string CONTENT_DATA = std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game";
        constexpr int TICKS = 1200;
        constexpr int REPORT_EVERY = 100;
        constexpr double SECONDS = 400;

        // What a player on the screen sees change: a selection (the entity
        // panel, the action grid), ships being built (the HUD's queues), a
        // research subject bought, a colony ship that leaves (move lines).
        const char* const SCRIPT = "10 select home\n"
                                   "12 frigate 1\n"
                                   "14 frigate 3\n"
                                   "18 research ResearchLogistics\n"
                                   "40 select *Dreadnought\n"
                                   "600 select *Colony\n"
                                   "602 colonise free\n";

        std::vector<std::string> Arguments(std::vector<std::string> role, const std::string& script)
        {
            role.insert(role.end(), {"--data", CONTENT_DATA, "--ticks", std::to_string(TICKS), "--report-every",
                                     std::to_string(REPORT_EVERY), "--script", script});
            return role;
        }

        std::vector<std::string> HostArguments(const std::string& players, const std::string& script)
        {
            return Arguments({"--host", "--name", "Hosty", "--players", players, "--computers", "2", "--scenario",
                              "Random-Medium", "--seed", "7"},
                             script);
        }

        void ExpectQuietRun(const HeadlessPlayerProcess& player)
        {
            EXPECT_EQ(0, player.Process().GetExitCode()) << player.Describe();
            EXPECT_EQ(std::vector<std::string>(), UnexpectedReports(player.Process().GetErrors()));
        }
    }

    // One game, played twice at once: drawn and not. Its computers play it
    // alone: a script's order is given after the tick its frame ends on, and
    // a drawn frame may end on another tick than an undrawn one.
    TEST(HeadlessRender, DrawingEveryFrameLeavesEveryChecksumOfTheGameAsItIs)
    {
        HeadlessPlayerProcess drawn, undrawn;
        for (HeadlessPlayerProcess* player : {&drawn, &undrawn})
        {
            player->SetTimeLimit(SECONDS);
        }
        const auto arguments = [](bool isDrawn) {
            std::vector<std::string> own = {"--host", "--name", "Hosty", "--players", "1", "--computers", "3",
                                            "--scenario", "Random-Medium", "--seed", "7", "--data", CONTENT_DATA,
                                            "--ticks", std::to_string(TICKS), "--report-every",
                                            std::to_string(REPORT_EVERY)};
            if (isDrawn)
            {
                own.push_back("--render");
            }
            return own;
        };
        ASSERT_TRUE(drawn.Start(arguments(true), HeadlessPlayerProcess::ANY_PORT));
        ASSERT_TRUE(undrawn.Start(arguments(false), HeadlessPlayerProcess::ANY_PORT));
        ASSERT_TRUE(WatchPlayers({&drawn, &undrawn}, [&] { return HaveAllEnded({&drawn, &undrawn}); }, SECONDS + 60))
            << drawn.Describe() << undrawn.Describe();

        const std::map<int, unsigned> expected = Checksums(undrawn.GetOutput());
        EXPECT_EQ(size_t(TICKS / REPORT_EVERY), expected.size()) << undrawn.Describe();
        EXPECT_EQ(expected, Checksums(drawn.GetOutput()));
        // The same game end to end: every player's statistics at its end.
        EXPECT_EQ(LinesAfter(undrawn.GetOutput(), "stats "), LinesAfter(drawn.GetOutput(), "stats "));
        ExpectQuietRun(drawn);
        ExpectQuietRun(undrawn);
    }

    // A host and a client, both drawing every frame, play the same game.
    TEST(HeadlessRender, AHostAndAClientThatBothDrawAgreeOnEveryChecksum)
    {
        const HeadlessGameData data;
        const std::string script = data.WriteScript("human.script", SCRIPT);
        HeadlessPlayerProcess host, client;
        for (HeadlessPlayerProcess* player : {&host, &client})
        {
            player->SetTimeLimit(SECONDS);
        }
        std::vector<std::string> hostArguments = HostArguments("2", script);
        hostArguments.push_back("--render");
        ASSERT_TRUE(host.Start(hostArguments, HeadlessPlayerProcess::ANY_PORT));
        int port = 0;
        WatchPlayers({&host}, [&] { return (port = HostingPort(host.GetOutput())) != 0; }, SECONDS);
        ASSERT_NE(0, port) << host.Describe();
        ASSERT_TRUE(client.Start(Arguments({"--join", std::to_string(port), "--name", "PilotA", "--render"}, script)));
        ASSERT_TRUE(WatchPlayers({&host, &client}, [&] { return HaveAllEnded({&host, &client}); }, SECONDS + 60))
            << host.Describe() << client.Describe();

        EXPECT_EQ(TICKS / REPORT_EVERY, CountAgreeingTicks({Checksums(host.GetOutput()), Checksums(client.GetOutput())}))
            << host.Describe() << client.Describe();
        ExpectQuietRun(host);
        ExpectQuietRun(client);
    }
}
