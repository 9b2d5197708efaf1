#include "HeadlessGameRun.h"

#include "Engine/Core/Settings.h"
#include "Support/EntityFixtures.h"
#include "Support/ReportCapture.h"
#include "Support/LoopbackSockets.h"
#include "Support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

namespace Kvar::Test
{
    HeadlessGameData::HeadlessGameData()
    {
        // The scenario and the definitions its generator reads; no entity
        // data, so the galaxy is built without bodies or players' entities.
        const std::filesystem::path tests(KVAR_TEST_SOURCE_DIR);
        m_Folder.WriteBytes("galaxy.manifest", "\xEF\xBB\xBFTXT\r\nfileCount 1\r\nfileName \"Random-Small\"\r\n");
        m_Folder.WriteBytes("Galaxy/Random-Small.galaxy",
                            ReadFileBytes(tests / "Game/Core/Fixtures/Random-Small.galaxy"));
        m_Folder.WriteBytes("GameInfo/galaxyScenarioDef.galaxyScenarioDef",
                            ReadFileBytes(tests / "Game/Galaxy/Fixtures/galaxyScenarioDef.galaxyScenarioDef"));
    }

    bool HeadlessPlayerProcess::Start(const std::vector<std::string>& arguments, int gameHostPort,
                                      const std::vector<std::pair<std::string, std::string>>& environment)
    {
        if (gameHostPort != 0)
        {
            // Written by the settings themselves, as the player's own program would.
            ReportCapture quiet;
            ScopedEnvironmentVariable root("KVAR_USER_DATA_ROOT", m_UserData.Native().c_str());
            Settings settings;
            settings.SetUp();
            settings.SetInt(Settings::Index::GameHostPort, gameHostPort);
            settings.Save();
            settings.ShutDown();
            quiet.TakeAll();
        }
        ProcessOptions options;
        options.workingFolder = m_UserData.Native();
        options.timeoutSeconds = TIME_LIMIT_SECONDS;
        options.environment = environment;
        options.environment.emplace_back("KVAR_USER_DATA_ROOT", m_UserData.Native());
        return m_Process.Start(HEADLESS_PLAYER_PATH, arguments, options);
    }

    bool HeadlessPlayerProcess::HasSaid(const std::string& line) const
    {
        const std::string& output = GetOutput();
        return output.compare(0, line.size() + 1, line + "\n") == 0 ||
               output.find("\n" + line + "\n") != std::string::npos;
    }

    std::map<int, unsigned> HeadlessPlayerProcess::GetChecksums() const
    {
        std::map<int, unsigned> checksums;
        std::istringstream lines(GetOutput());
        std::string line;
        while (std::getline(lines, line))
        {
            int tick = 0;
            unsigned checksum = 0;
            if (std::sscanf(line.c_str(), "tick %d checksum %u", &tick, &checksum) == 2)
            {
                checksums[tick] = checksum;
            }
        }
        return checksums;
    }

    bool WatchPlayers(LoopbackSockets& net, const std::vector<HeadlessPlayerProcess*>& players,
                      const std::function<bool()>& done, const std::function<void()>& poll)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto limit = std::chrono::duration<double>(HeadlessPlayerProcess::TIME_LIMIT_SECONDS);
        while (!done())
        {
            if (std::chrono::steady_clock::now() - start > limit)
            {
                return false;
            }
            net.System().Pump();
            if (poll)
            {
                poll();
            }
            for (HeadlessPlayerProcess* player : players)
            {
                player->Process().Poll(0.001);
                if (player->Process().HasEnded() && player->Process().GetExitCode() != 0)
                {
                    return done();
                }
            }
        }
        return true;
    }

    int CountAgreeingTicks(const std::vector<std::map<int, unsigned>>& checksums)
    {
        if (checksums.empty())
        {
            return 0;
        }
        int agreeing = 0;
        for (const auto& [tick, checksum] : checksums[0])
        {
            bool isEverywhere = true;
            for (size_t i = 1; i < checksums.size(); ++i)
            {
                const auto other = checksums[i].find(tick);
                if (other == checksums[i].end())
                {
                    isEverywhere = false;
                    continue;
                }
                EXPECT_EQ(checksum, other->second) << "tick " << tick << ", player " << i;
            }
            agreeing += isEverywhere ? 1 : 0;
        }
        return agreeing;
    }
}
