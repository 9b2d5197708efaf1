/*
 * Writes the game data and settings that headless player processes run on, starts those processes,
 * and turns the text they print into values a test can compare. HeadlessGameData fills its folders
 * on construction, and HeadlessPlayerProcess::Start saves a settings file before it launches the
 * child. WatchPlayers then polls the players in turn until the test's condition holds. The parsers
 * of standard output share LinesAfter, which strips a known line prefix; standard error is
 * filtered separately by UnexpectedReports.
 */
#include "HeadlessGameRun.h"

#include "Engine/Core/Settings.h"
#include "Support/EntityFixtures.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <sstream>

namespace Kvar::Test
{
    // WriteData gives both folders the same definitions and differs only in the galaxy manifest,
    // so the galaxy file which the manifest of "data" names has to be added here. "lacking" gets
    // neither the name nor the file.
    HeadlessGameData::HeadlessGameData()
    {
        const std::filesystem::path tests(KVAR_TEST_SOURCE_DIR);
        WriteData("data", true);
        m_Folder.WriteBytes("data/Galaxy/Random-Small.galaxy",
                            ReadFileBytes(tests / "Game/Core/Fixtures/Random-Small.galaxy"));
        WriteData("lacking", false);
    }

    std::string HeadlessGameData::WriteScript(const std::string& name, const std::string& text) const
    {
        m_Folder.WriteBytes("scripts/" + name, text);
        return m_Folder.Native("scripts/" + name);
    }

    void HeadlessGameData::WriteData(const std::string& folder, bool withScenario)
    {
        const std::filesystem::path tests(KVAR_TEST_SOURCE_DIR);
        // The text starts with the three bytes of a UTF-8 byte order mark. A hex escape takes in
        // every hex digit after it, so "\xBF" may be followed directly by the T of TXT but not by
        // a letter from A to F. The count stays equal to the number of fileName lines.
        m_Folder.WriteBytes(folder + "/galaxy.manifest",
                            withScenario ? "\xEF\xBB\xBFTXT\r\nfileCount 1\r\nfileName \"Random-Small\"\r\n"
                                         : "\xEF\xBB\xBFTXT\r\nfileCount 0\r\n");
        m_Folder.WriteBytes(folder + "/GameInfo/galaxyScenarioDef.galaxyScenarioDef",
                            ReadFileBytes(tests / "Game/Galaxy/Fixtures/galaxyScenarioDef.galaxyScenarioDef"));
        // The scenario's race and star type from the entity tests'
        // definitions of every default: the players and stars are real
        // entities (the planets, which need meshes, stay out).
        const std::filesystem::path entities = tests / "Game/Entity/Types/Fixtures";
        std::string race = ReadFileBytes(entities / "Player.defaults.entity");
        const std::string unselectable = "isSelectable FALSE";
        // Changes the first occurrence only. If the fixture no longer has this text, find gives
        // npos and replace throws std::out_of_range, so a changed fixture stops the test instead
        // of leaving the race unselectable.
        race.replace(race.find(unselectable), unselectable.size(), "isSelectable TRUE");
        m_Folder.WriteBytes(folder + "/GameInfo/PlayerAlpha.entity", race);
        m_Folder.WriteBytes(folder + "/GameInfo/StarAlpha.entity", ReadFileBytes(entities / "Star.defaults.entity"));
        m_Folder.WriteBytes(folder + "/GameInfo/BonusAlpha.entity",
                            ReadFileBytes(entities / "PlanetBonus.defaults.entity"));
        // Each entity file written above needs its line here, with entityNameCount raised to
        // match: three files, three names.
        m_Folder.WriteBytes(folder + "/entity.manifest",
                            "\xEF\xBB\xBFTXT\r\nentityNameCount 3\r\nentityName \"PlayerAlpha.entity\"\r\n"
                            "entityName \"StarAlpha.entity\"\r\nentityName \"BonusAlpha.entity\"\r\n");
        // The value is NOT_VALID_TEXT itself, so a test can look for that constant in what a
        // client shows.
        m_Folder.WriteBytes(folder + "/String/English.str",
                            std::string("TXT\nNumStrings 1\nStringInfo\n\tID \"IDS_GAMESERVERGALAXYSETUPNOTVALID\"\n"
                                        "\tValue \"") + NOT_VALID_TEXT + "\"\n");
    }

    bool HeadlessPlayerProcess::Start(std::vector<std::string> arguments, int gameHostPort,
                                      const std::vector<std::pair<std::string, std::string>>& environment,
                                      const std::function<void(Settings&)>& writeSettings)
    {
        // ANY_PORT (-1) becomes 0, 0 becomes a free loopback port, and another value is kept: 7000
        // stays 7000. After ANY_PORT, GetGameHostPort answers 0 and the real port has to come from
        // HostingPort.
        m_GameHostPort = gameHostPort == ANY_PORT ? 0 : gameHostPort != 0 ? gameHostPort : FreeLoopbackPort();
        {
            // Written by the settings themselves, as the player's own program would.
            ReportCapture quiet;
            // Set before SetUp so that the settings work under this player's root and not under
            // that of the test process. The block ends before the child starts, so the child finds
            // the file already saved.
            ScopedEnvironmentVariable root("KVAR_USER_DATA_ROOT", m_UserData.Native().c_str());
            Settings settings;
            settings.SetUp();
            settings.SetInt(Settings::Index::GameHostPort, m_GameHostPort);
            // Nothing edits the data files during these games, and the
            // watcher's worker, polling every millisecond, took about a tenth
            // of a sanitized player's processor time.
            settings.SetBool(Settings::Index::IsWatchedFilesOn, false);
            // Runs after the values above and before Save, so a test can override them as well as
            // add its own.
            if (writeSettings)
            {
                writeSettings(settings);
            }
            settings.Save();
            settings.ShutDown();
            quiet.TakeAll();
        }
        // The player ends itself first, reporting; the kill is the backstop.
        arguments.insert(arguments.end(), {"--time-limit", std::to_string(int(m_TimeLimitSeconds))});
        ProcessOptions options;
        options.workingFolder = m_UserData.Native();
        // By default the player is told 150 seconds and the kill comes at 180. The argument drops
        // fractions, so a limit of 2.5 is passed as 2.
        options.timeoutSeconds = m_TimeLimitSeconds + 30;
        options.environment = environment;
        options.isInputWritten = m_IsInputWritten;
        options.namespaces = m_Namespaces;
        // The same root the settings were saved under, which is how the child comes to read them.
        options.environment.emplace_back("KVAR_USER_DATA_ROOT", m_UserData.Native());
        options.environment.emplace_back("KVAR_LANGUAGE", "English");
        return m_Process.Start(HEADLESS_PLAYER_PATH, arguments, options);
    }

    // Uses the whole line as the prefix, so an exact match leaves an empty rest. Asked for "tick
    // 1", a line "tick 10" leaves "0" and does not count.
    bool HeadlessPlayerProcess::HasSaid(const std::string& line) const
    {
        const std::vector<std::string> lines = LinesAfter(GetOutput(), line);
        return std::find(lines.begin(), lines.end(), std::string()) != lines.end();
    }

    // Answers the first match of a walk whose order is unspecified, so the name should be unique
    // under the root.
    std::string HeadlessPlayerProcess::FindUserFile(const std::string& fileName) const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_UserData.Native()))
        {
            if (entry.is_regular_file() && entry.path().filename() == fileName)
            {
                return entry.path().string();
            }
        }
        return {};
    }

    std::string HeadlessPlayerProcess::Describe() const
    {
        const std::string& errors = m_Process.GetErrors();
        // Keeps the last 3000 bytes: 5000 bytes of errors are cut from offset 2000. The size test
        // keeps the unsigned subtraction from wrapping on shorter text.
        return "exit " + std::to_string(m_Process.GetExitCode()) + "\n--- output:\n" + GetOutput() +
               "--- errors (last part):\n" + errors.substr(errors.size() > 3000 ? errors.size() - 3000 : 0);
    }

    std::vector<std::string> LinesAfter(const std::string& output, const std::string& prefix)
    {
        std::vector<std::string> lines;
        std::istringstream text(output);
        std::string line;
        while (std::getline(text, line))
        {
            // Searching backwards from position 0 can match only at the line's start. With the
            // prefix "tick ", the line "tick 5 checksum 9" gives "5 checksum 9".
            if (line.rfind(prefix, 0) == 0)
            {
                lines.push_back(line.substr(prefix.size()));
            }
        }
        return lines;
    }

    // Drops a line that is empty, starts with a PROGRESS entry, ends in MADE_AFRESH or equals an
    // expected line in full. A short PROGRESS entry hides every report that begins with it, so new
    // entries should be as long as the message allows.
    std::vector<std::string> UnexpectedReports(const std::string& errors, const std::vector<std::string>& expected)
    {
        // What a run says of its own progress: the user files it makes, the
        // network's connections, the setup's slots, the game's start, saves
        // and end, and the chat. Each is the start of a line.
        static const char* const PROGRESS[] = {
            "Found Language in Environment", "Settings Saved: ", "Setup:GameServer", "GameServer", "GameClient",
            "SocketSystem ", "bind sucess", "Server DisconnectAcceptedSocket", "Disconnecting ", "cancelled migration",
            "Packet not sent", "OrvixClient-", "Received JoinGameResponse", "OnChangePlayerSetupSlotCommand",
            "Starting Game...", "Stopping Game...", "Game: ", "SetActivePlayerIndex:", "TimeSystem: ",
            "Creating player mappings", "setup player ", "pass 1: ", "pass 2: ", "Chat> ", "StartGame took",
            "- Loading ", "- Creating Mesh RenderInfo", "GameRecordSystem: ", "Socket ", "headless order ",
            "headless player: shut down",
            // The device layer's settings, as it makes the device of a run
            // that draws (--render).
            "D3D9 - ChangeDevice...", "  DeviceType..", "  AdapterOrdinal..", "  AdapterFormat..",
            "  BehaviorFlags..", "  BackBufferSize..", "  BackBufferFormat..", "  DepthStencilFormat..",
            "  MultiSampleType..", "  IsWindowed.."};
        // A user file not there yet at the first run is made afresh.
        static const std::string MADE_AFRESH = " not found... New Version being created.";
        std::vector<std::string> unexpected;
        std::istringstream text(errors);
        std::string line;
        while (std::getline(text, line))
        {
            const bool isProgress =
                line.empty() || std::any_of(std::begin(PROGRESS), std::end(PROGRESS),
                                            [&](const char* prefix) { return line.rfind(prefix, 0) == 0; }) ||
                (line.size() > MADE_AFRESH.size() &&
                 line.compare(line.size() - MADE_AFRESH.size(), MADE_AFRESH.size(), MADE_AFRESH) == 0);
            if (!isProgress && std::find(expected.begin(), expected.end(), line) == expected.end())
            {
                unexpected.push_back(line);
            }
        }
        return unexpected;
    }

    bool HasLine(const std::string& output, const std::string& prefix)
    {
        return !LinesAfter(output, prefix).empty();
    }

    std::map<int, unsigned> Checksums(const std::string& output)
    {
        std::map<int, unsigned> checksums;
        for (const std::string& line : LinesAfter(output, "tick "))
        {
            int tick = 0;
            unsigned checksum = 0;
            // Both numbers must parse or the line is skipped. "12 checksum 345" stores 345 under
            // 12, and a tick reported twice keeps its later checksum.
            if (std::sscanf(line.c_str(), "%d checksum %u", &tick, &checksum) == 2)
            {
                checksums[tick] = checksum;
            }
        }
        return checksums;
    }

    int LastReportedTick(const std::string& output)
    {
        const std::map<int, unsigned> checksums = Checksums(output);
        // The map is sorted by tick, so this is the highest tick reported, whatever the order of
        // the lines.
        return checksums.empty() ? -1 : checksums.rbegin()->first;
    }

    std::vector<std::string> Commands(const std::string& output)
    {
        std::vector<std::string> verbs;
        for (const std::string& line : LinesAfter(output, "command "))
        {
            // Drops the tick and keeps the rest of the line, arguments included: "12 VERB 3" gives
            // "VERB 3". Without a space, npos + 1 wraps to 0 and the whole rest is kept.
            verbs.push_back(line.substr(line.find(' ') + 1));
        }
        return verbs;
    }

    int HostingPort(const std::string& output)
    {
        const std::vector<std::string> lines = LinesAfter(output, "hosting ");
        int port = 0;
        // The first such line counts. 0 covers both no line yet and a line without a number, so a
        // test can poll for a nonzero answer.
        return !lines.empty() && std::sscanf(lines.front().c_str(), "%d", &port) == 1 ? port : 0;
    }

    bool WatchPlayers(const std::vector<HeadlessPlayerProcess*>& players, const std::function<bool()>& done,
                      double seconds, const std::function<void()>& poll)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the clock, so one that already holds succeeds even with
        // no time left. The steady clock keeps changes of the system time out of the limit.
        while (!done())
        {
            if (std::chrono::steady_clock::now() >= end)
            {
                return false;
            }
            if (poll)
            {
                poll();
            }
            for (HeadlessPlayerProcess* player : players)
            {
                player->Process().Poll(0.001);
                // The exit code is looked at only once the process has ended. An exit of 0 does
                // not stop the wait, as the other players may still be running.
                if (player->Process().HasEnded() && player->Process().GetExitCode() != 0)
                {
                    // The poll just made may have read the output that done waits for, so it is
                    // asked once more before the wait counts as failed.
                    return done();
                }
            }
        }
        return true;
    }

    bool HaveAllEnded(const std::vector<HeadlessPlayerProcess*>& players)
    {
        // An empty list counts as all ended.
        return std::all_of(players.begin(), players.end(),
                           [](const HeadlessPlayerProcess* player) { return player->Process().HasEnded(); });
    }

    int CountAgreeingTicks(const std::vector<std::map<int, unsigned>>& checksums)
    {
        if (checksums.empty())
        {
            return 0;
        }
        int agreeing = 0;
        // A tick that every list has must be in the first, so walking that one is enough. Ticks 1,
        // 2, 3 against 2, 3, 4 give 2.
        for (const auto& [tick, checksum] : checksums[0])
        {
            bool isEverywhere = true;
            for (size_t i = 1; i < checksums.size(); ++i)
            {
                const auto other = checksums[i].find(tick);
                if (other == checksums[i].end())
                {
                    isEverywhere = false;
                    // Goes on to the remaining lists, so their checksums for this tick are still
                    // compared with the first list's.
                    continue;
                }
                // EXPECT_EQ records the failure and carries on, so one run names each differing
                // tick and player.
                EXPECT_EQ(checksum, other->second) << "tick " << tick << ", player " << i;
            }
            agreeing += isEverywhere ? 1 : 0;
        }
        return agreeing;
    }
}
