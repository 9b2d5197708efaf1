// The script's keys and mouse through the program's own devices, in a game
// of the content set: steps that cannot be done say why.

#include "HeadlessGameRun.h"

#include <gtest/gtest.h>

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
        EXPECT_NE(std::string::npos, refused[0].find("click: 5 5 " + noScreen)) << refused[0];
        EXPECT_NE(std::string::npos, refused[1].find("key: " + noDevice)) << refused[1];
        EXPECT_NE(std::string::npos, refused[2].find("hover: 1 1 " + noScreen)) << refused[2];
        EXPECT_NE(std::string::npos, refused[3].find("screen: " + noDevice)) << refused[3];
        EXPECT_TRUE(Kvar::Test::Commands(player.GetOutput()).empty()) << player.Describe();
        EXPECT_EQ(std::vector<std::string>(), Kvar::Test::UnexpectedReports(player.Process().GetErrors()));
    }
}
