// A whole program run seen from outside: the start-up, frames and shut-down
// leave every global as they found it, so the exit checks after main say
// nothing.

#include "Support/ProcessRun.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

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
                 {"--host", "--join", "5"}, {"--lobby-host", "7000"}, {"--host", "--players", "11"},
                 {"--host", "--save-at", "10", ""}, {"--host", "--bogus"}})
        {
            const Kvar::Test::ProcessResult result = RunHeadless(arguments);
            EXPECT_EQ(2, result.exitCode);
            EXPECT_EQ(std::string::npos, result.standardError.find(SHUT_DOWN_LINE));
        }
    }
}
