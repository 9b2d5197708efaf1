// The script's keys and mouse through the program's own devices, in games
// of the content set: hot keys reach the game as a user's do, screens open
// by their keys, steps that cannot be done say why, and a host and a client
// that both draw every frame and work every screen, card and menu agree on
// every checksum.

#include "HeadlessGameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <string>
#include <vector>

namespace Kvar
{
    using Kvar::Test::HeadlessGameData;
    using Kvar::Test::HeadlessPlayerProcess;
    using Kvar::Test::LinesAfter;
    using Kvar::Test::WatchPlayers;

    namespace
    {
        const std::string CONTENT_DATA = std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game";

        // One human and one computer on the content set's small map, alone.
        bool PlayAlone(HeadlessPlayerProcess& player, const HeadlessGameData& data, const std::string& script,
                       int ticks, const std::vector<std::string>& own = {})
        {
            std::vector<std::string> arguments = {"--host", "--players", "1", "--computers", "1", "--scenario",
                                                  "Random-Small", "--seed", "7", "--data", CONTENT_DATA, "--ticks",
                                                  std::to_string(ticks), "--script", data.WriteScript("input.script", script)};
            arguments.insert(arguments.end(), own.begin(), own.end());
            if (!player.Start(arguments, HeadlessPlayerProcess::ANY_PORT))
            {
                return false;
            }
            return WatchPlayers({&player}, [&] { return Kvar::Test::HaveAllEnded({&player}); });
        }

        // The credits of player 0 as its game ended ("stats T 0 ... credits C").
        int EndCredits(const std::string& output)
        {
            const std::vector<std::string> stats = LinesAfter(output, "stats ");
            int credits = -1;
            for (const std::string& line : stats)
            {
                const size_t player = line.find(' ');
                const size_t at = line.find(" credits ");
                if (line.compare(player, 3, " 0 ") == 0 && at != std::string::npos)
                {
                    credits = std::stoi(line.substr(at + 9));
                }
            }
            return credits;
        }

        // The refusals, without their ticks.
        std::vector<std::string> Refusals(const std::string& output)
        {
            std::vector<std::string> refused;
            for (const std::string& line : LinesAfter(output, "refused "))
            {
                refused.push_back(line.substr(line.find(' ') + 1));
            }
            return refused;
        }
    }

    // Without drawing, the program never reads its devices: a key says so
    // once its frames ran, a point says the screen has no size, and neither
    // touches the game.
    TEST(HeadlessInput, WithoutDrawingTheStepsSayWhyTheyWereNotDone)
    {
        const HeadlessGameData data;
        HeadlessPlayerProcess player;
        ASSERT_TRUE(PlayAlone(player, data, "10 key F2\n10 click 5 5\n20 screen research\n20 hover 1 1 3\n", 60));
        ASSERT_EQ(0, player.Process().GetExitCode()) << player.Describe();
        const std::vector<std::string> refused = LinesAfter(player.GetOutput(), "refused ");
        ASSERT_EQ(4u, refused.size()) << player.Describe();
        const std::string noDevice = "the program read no device: its frames draw nothing (run with --render)";
        const std::string noScreen = "is off the screen (0x0: nothing is drawn without --render)";
        EXPECT_NE(std::string::npos, refused[0].find("key: " + noDevice)) << refused[0];
        EXPECT_NE(std::string::npos, refused[1].find("click: 5 5 " + noScreen)) << refused[1];
        EXPECT_NE(std::string::npos, refused[2].find("screen: " + noDevice)) << refused[2];
        EXPECT_NE(std::string::npos, refused[3].find("hover: 1 1 " + noScreen)) << refused[3];
        EXPECT_TRUE(Kvar::Test::Commands(player.GetOutput()).empty()) << player.Describe();
        EXPECT_EQ(std::vector<std::string>(), Kvar::Test::UnexpectedReports(player.Process().GetErrors()));
    }

    // Drawn frames read the devices. The home planet mapped to control
    // group 1 by Ctrl+1, the colony ship selected, the group called back by
    // its key, and the action grid's keys (S the frigate page, Q its first
    // frigate) buy a frigate at home; with an empty group called back the
    // grid's keys go to the colony ship and buy nothing. A screen opens by
    // its key; one with no key bound, a point off the screen, a tab with no
    // screen open and an entity nobody has say why.
    TEST(HeadlessInput, HotKeysOfTheGridAndAGroupReachTheGameAndAScreenOpensByItsKey)
    {
        const HeadlessGameData data;
        const auto play = [&](HeadlessPlayerProcess& player, const char* group) {
            const std::string script = std::string("10 select home\n10 key Ctrl+1\n12 select *Colony\n12 key ") + group +
                                       "\n14 key S\n14 key Q\n30 screen research\n40 key Escape\n50 screen research-combat\n"
                                       "60 click 1024 10\n62 tab 3\n64 hover NoSuchShip 3\n";
            return PlayAlone(player, data, script, 300, {"--render"});
        };
        HeadlessPlayerProcess grouped, ungrouped;
        ASSERT_TRUE(play(grouped, "1"));
        ASSERT_TRUE(play(ungrouped, "2"));
        for (HeadlessPlayerProcess* player : {&grouped, &ungrouped})
        {
            ASSERT_EQ(0, player->Process().GetExitCode()) << player->Describe();
            EXPECT_EQ((std::vector<std::string>{"select", "key", "select", "key", "key", "key", "screen", "key"}),
                      Kvar::Test::Commands(player->GetOutput()))
                << player->Describe();
            EXPECT_EQ((std::vector<std::string>{"screen: no key is bound to the research-combat screen",
                                                "click: 1024 10 is off the screen (1024x768)",
                                                "tab: no screen with tabs is open", "hover: no NoSuchShip is in sight"}),
                      Refusals(player->GetOutput()));
            EXPECT_EQ(std::vector<std::string>(), Kvar::Test::UnexpectedReports(player->Process().GetErrors()));
        }
        const int spent = EndCredits(ungrouped.GetOutput()) - EndCredits(grouped.GetOutput());
        EXPECT_GT(spent, 0) << grouped.Describe() << ungrouped.Describe();
    }

    // A host and a client both draw every frame, at the windowed size the
    // settings hold; each opens every in-game screen (the npc screen by its
    // button on the top bar) and every page of its tab column, hovers an
    // entity of each kind in sight (the camera taken to it), a build
    // button, a research subject, the bars and the empire window, drags a
    // selection band, presses the action grid's keys and a control group,
    // tries the debug menus and saves. Nothing is reported, every step is
    // done and both agree on every checksum; the save then loads and plays
    // on, drawn, and the debug menus open and close in a game of one.
    TEST(HeadlessInput, AHostAndAClientThatDrawAndWorkEveryScreenAgreeOnEveryChecksum)
    {
        const HeadlessGameData data;
        // The first tab last, so the page left open has no text entry to
        // keep Escape from closing the screen; the menu's load and watch
        // pages are disabled in a game played over the network.
        const auto tabs = [](int tick, int count, std::vector<int> disabled = {}) {
            std::string lines;
            for (int tab = 1; tab < count; ++tab)
            {
                if (std::find(disabled.begin(), disabled.end(), tab) == disabled.end())
                {
                    lines += std::to_string(tick) + " tab " + std::to_string(tab) + "\n";
                }
            }
            return lines + std::to_string(tick) + " tab 0\n";
        };
        // The frigate page's keys buy a frigate and two of its build
        // buttons (the grid's lower row) are hovered (their cards show
        // frigates no factory has built yet); the grid then shows the
        // orbital module page, whose build buttons are hovered later.
        // Three players take part: the player and relationships screens
        // have a page for each (the relationships screen for the others).
        const std::string script = data.WriteScript(
            "ui.script",
            "10 select home\n10 key Ctrl+1\n12 select *Colony\n12 key 1\n"
            "14 key S\n14 key Q\n14 hover 272 734 12\n14 hover 214 734 6\n"
            "14 key G\n14 key W\n"
            "20 screen player\n" + tabs(20, 3) + "20 hover 512 384 6\n20 key Escape\n"
            "22 screen research\n" + tabs(22, 6) + "22 hover 194 88 6\n22 hover 512 384 6\n22 key Escape\n"
            "24 screen market\n24 hover 512 384 6\n" + tabs(24, 2) + "24 key Escape\n"
            "26 screen npc\n26 key Escape\n26 screen pirate\n26 key Escape\n"
            "28 screen relationships\n" + tabs(28, 2) + "28 hover 512 384 6\n28 key Escape\n"
            "30 screen menu\n" + tabs(30, 11, {2, 4}) + "30 key Escape\n"
            "32 screen network\n32 key Escape\n"
            "120 hover Planet 6\n120 hover Star 6\n120 hover ResourceAsteroid 6\n120 hover *Scout 6\n"
            "120 hover *Colony 6\n120 hover *Constructor 6\n120 hover PlanetModuleShipFactory 6\n"
            "120 hover 512 384 6\n120 hover 400 320 6\n120 hover 10 10 6\n120 hover 792 20 6\n120 hover 20 120 6\n"
            "120 hover 30 200 6\n120 hover 512 758 6\n120 hover 214 734 6\n120 hover 272 734 6\n"
            "120 click 20 120\n120 click 20 120 right\n"
            "130 drag 300 150 800 500\n132 key 1\n"
            "140 key Ctrl+Shift+Grave\n140 key Ctrl+Shift+Grave\n"
            "142 key Ctrl+Shift+D\n142 key Ctrl+Shift+D\n"
            "160 save Drawn\n");
        // The game waits at each step's tick until its keys and mouse are
        // done, so a short game holds them all at any machine's speed.
        const std::vector<std::string> common = {"--data", CONTENT_DATA, "--ticks", "200", "--report-every", "20",
                                                 "--script", script, "--render"};
        HeadlessPlayerProcess host, client;
        std::vector<std::string> hostArguments = {"--host", "--players", "2", "--computers", "1", "--scenario",
                                                  "Random-Small", "--seed", "7"};
        hostArguments.insert(hostArguments.end(), common.begin(), common.end());
        ASSERT_TRUE(host.Start(hostArguments, HeadlessPlayerProcess::ANY_PORT));
        int port = 0;
        WatchPlayers({&host}, [&] { return (port = Kvar::Test::HostingPort(host.GetOutput())) != 0; });
        ASSERT_NE(0, port) << host.Describe();
        std::vector<std::string> joinArguments = {"--join", std::to_string(port), "--name", "PilotA"};
        joinArguments.insert(joinArguments.end(), common.begin(), common.end());
        ASSERT_TRUE(client.Start(joinArguments));
        ASSERT_TRUE(WatchPlayers({&host, &client}, [&] { return Kvar::Test::HaveAllEnded({&host, &client}); }));

        const std::map<int, unsigned> expected = Kvar::Test::Checksums(host.GetOutput());
        EXPECT_EQ(10u, expected.size());
        for (HeadlessPlayerProcess* player : {&host, &client})
        {
            ASSERT_EQ(0, player->Process().GetExitCode()) << player->Describe();
            EXPECT_EQ(expected, Kvar::Test::Checksums(player->GetOutput())) << player->Describe();
            EXPECT_EQ(std::vector<std::string>(), Refusals(player->GetOutput())) << player->Describe();
            EXPECT_EQ(78u, Kvar::Test::Commands(player->GetOutput()).size()) << player->Describe();
            EXPECT_EQ(std::vector<std::string>(), Kvar::Test::UnexpectedReports(player->Process().GetErrors()));
            // Each keeps its own selection and camera in its save.
            EXPECT_FALSE(player->FindUserFile("Drawn.save").empty()) << player->Describe();
        }

        // A game of one, drawn, loaded from the save: the debug menus' keys
        // reach the game (a hosted game, even of one, keeps the menus
        // locked: the next test opens them in a single player's game), the
        // menu and a planet's card show, and the game plays on. The steps
        // come at the saved tick, before any tick of the loaded game and so
        // before its first detection pass and basis sample: the viewer
        // sees, and the cursor finds, what the saved game showed.
        HeadlessPlayerProcess alone;
        namespace fs = std::filesystem;
        const fs::path saved = host.FindUserFile("Drawn.save");
        const fs::path copy = fs::path(alone.GetUserRoot()) / fs::relative(saved, host.GetUserRoot());
        fs::create_directories(copy.parent_path());
        fs::copy_file(saved, copy);
        // The save runs when its command comes round, some ticks after the
        // step; the text form names its tick.
        std::ifstream savedText(copy, std::ios::binary);
        const std::string savedBytes((std::istreambuf_iterator<char>(savedText)), std::istreambuf_iterator<char>());
        const size_t tickAt = savedBytes.find("\ngameTick ");
        ASSERT_NE(std::string::npos, tickAt);
        const std::string at = std::to_string(std::stoi(savedBytes.substr(tickAt + 10, 12))) + " ";
        std::string steps;
        for (const char* step : {"key Ctrl+Shift+Grave", "hover 512 384 5", "key Ctrl+Shift+Grave", "key Ctrl+Shift+D",
                                 "key Equals", "key Ctrl+Shift+D", "screen menu", "tab 1", "tab 0", "key Escape",
                                 "hover Planet 5", "screen research"})
        {
            steps += at + step + "\n";
        }
        const std::string aloneScript = data.WriteScript("alone.script", steps);
        ASSERT_TRUE(alone.Start({"--host", "--players", "1", "--load", "Drawn", "--data", CONTENT_DATA, "--ticks",
                                 "240", "--script", aloneScript, "--render"},
                                HeadlessPlayerProcess::ANY_PORT));
        ASSERT_TRUE(WatchPlayers({&alone}, [&] { return Kvar::Test::HaveAllEnded({&alone}); }));
        ASSERT_EQ(0, alone.Process().GetExitCode()) << alone.Describe();
        EXPECT_EQ((std::vector<std::string>{"key", "hover", "key", "key", "key", "key", "screen", "tab", "tab", "key",
                                            "hover", "screen"}),
                  Kvar::Test::Commands(alone.GetOutput()))
            << alone.Describe();
        EXPECT_EQ(std::vector<std::string>(), Refusals(alone.GetOutput())) << alone.Describe();
        EXPECT_EQ(std::vector<std::string>(), Kvar::Test::UnexpectedReports(alone.Process().GetErrors()));
    }

    // A single player's game, drawn: the game's debug menu opens by its key
    // (a hosted game keeps it locked). Its quick play gives every research,
    // instant builds and endless antimatter; with the home planet selected
    // its spawn pages put a capital ship, a capital carrier and a carrier
    // frigate there, and with the nearest star selected (clicked as a user
    // does) a star base builder and a mine layer in that star's well, where
    // nothing stands in a star base's way. The builder deploys where it
    // stands and the layer lays a mine; the capital carrier's first squad is
    // asked for on the action grid (G its squad page, Q the first type), and
    // the fighters built for it launch by themselves. The layer then leaves
    // its mine for home, as the mine lies under it until it does. The cards
    // of a capital ship, the carrier frigate, the star base, a fighter and
    // the mine each show under the cursor. The menu is worked by its pages'
    // letters and Shift+Comma ("<") back to the page before, as a user types
    // them.
    TEST(HeadlessInput, ASinglePlayersDebugMenuSpawnsShipsWhoseCardsShow)
    {
        const HeadlessGameData data;
        const std::string back = "10 key Shift+Comma\n";
        const std::string script = data.WriteScript(
            "single.script",
            "10 select home\n10 key Ctrl+Shift+Grave\n"
            // The galaxy page and its quick play, its spawn page, the
            // player, capital ships, the first race and its two capital
            // ships.
            "10 key A\n10 key A\n10 key F\n10 key A\n10 key A\n10 key A\n10 key A\n10 key B\n" +
            // Back to the kinds, frigates, the first race and its carrier.
            back + back + "10 key B\n10 key A\n10 key H\n10 key Ctrl+Shift+Grave\n"
            "10 hover Star 6\n10 click 512 384\n10 key Ctrl+Shift+Grave\n" +
            // Back to the first page, then the builder and the mine layer.
            back + back + back + back + back +
            "10 key A\n10 key F\n10 key A\n10 key B\n10 key A\n10 key I\n10 key J\n10 key Ctrl+Shift+Grave\n"
            "12 select *StarBaseBuilder\n12 ability 0 self\n12 select *MineLayer\n12 ability 0 self\n"
            "14 select *Colonnade\n14 key G\n14 key Q\n"
            // A new ship is out of its launch and can be pointed at.
            "60 hover CapitalShip 6\n60 hover *Carrier 6\n60 hover StarBase 6\n"
            // The squad was made in the squads' step after the request, and
            // its first fighters have left their carrier.
            "150 select *MineLayer\n150 move home\n150 hover Fighter 6\n"
            // The mine was laid once the layer was back where it was told
            // to lay it, and the layer has turned away from it.
            "250 hover SpaceMine 6\n");
        HeadlessPlayerProcess player;
        ASSERT_TRUE(player.Start({"--single", "--computers", "1", "--scenario", "Random-Small", "--seed", "7", "--data",
                                  CONTENT_DATA, "--ticks", "270", "--script", script, "--render"}));
        ASSERT_TRUE(WatchPlayers({&player}, [&] { return Kvar::Test::HaveAllEnded({&player}); }));
        ASSERT_EQ(0, player.Process().GetExitCode()) << player.Describe();
        EXPECT_EQ(std::vector<std::string>(), Refusals(player.GetOutput())) << player.Describe();
        EXPECT_EQ(46u, Kvar::Test::Commands(player.GetOutput()).size()) << player.Describe();
        EXPECT_EQ(std::vector<std::string>(), Kvar::Test::UnexpectedReports(player.Process().GetErrors()));
    }
}
