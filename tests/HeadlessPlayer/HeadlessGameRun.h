#pragma once
// Networked games between headless players, for the tests that run several
// of them at once: the game data they all read, each player's own user-data
// root (its settings file naming its "GameHostPort"), the lines each player
// wrote, and the one bounded wait that keeps them all read.

#include "Support/ProcessRun.h"
#include "Support/TempFolder.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Kvar
{
    class Settings;
}

namespace Kvar::Test
{
    // The data folder every player of a test game reads: the small random
    // scenario ("Random-Small"), the definitions its generator reads, a race,
    // a star and a bonus (so the players and stars are real entities) and the
    // string table of the message a client shows when it cannot play the
    // host's galaxy. A second folder has the same data without the scenario.
    class HeadlessGameData
    {
    public:
        static constexpr const char* NOT_VALID_TEXT = "The host's galaxy cannot be played here";

        HeadlessGameData();
        std::string GetFolder() const { return m_Folder.Native("data"); }
        std::string GetFolderWithoutScenario() const { return m_Folder.Native("lacking"); }
        // Writes a script file beside the data; answers its path.
        std::string WriteScript(const std::string& name, const std::string& text) const;

    private:
        void WriteData(const std::string& folder, bool withScenario);

        TempFolder m_Folder;
    };

    // One headless player: its process and its user-data root.
    class HeadlessPlayerProcess
    {
    public:
        // Room for three sanitized players on two shared cores: the player
        // ends itself after this long (exit 3) and every wait gives up then.
        static constexpr double TIME_LIMIT_SECONDS = 150;
        // A "GameHostPort" of 0: a host serves where the system chooses (its
        // "hosting P" line says where), so no other program can take its
        // port between a test's choice and the listen.
        static constexpr int ANY_PORT = -1;

        // The settings file of its user-data root gives "GameHostPort":
        // gameHostPort, a free port of 127.0.0.1 when 0, or 0 for ANY_PORT,
        // and turns the watched data files off; writeSettings,
        // when given, writes more of them there. environment adds to the child's
        // (secrets).
        bool Start(std::vector<std::string> arguments, int gameHostPort = 0,
                   const std::vector<std::pair<std::string, std::string>>& environment = {},
                   const std::function<void(Settings&)>& writeSettings = {});

        // A run longer than the default: before Start.
        void SetTimeLimit(double seconds) { m_TimeLimitSeconds = seconds; }
        // Before Start: the test writes the player's standard input
        // (Process().WriteInput), and the player runs in these namespaces
        // (ProcessOptions::namespaces).
        void SetInputWritten() { m_IsInputWritten = true; }
        void SetNamespaces(const std::vector<std::string>& namespaces) { m_Namespaces = namespaces; }

        ChildProcess& Process() { return m_Process; }
        const ChildProcess& Process() const { return m_Process; }
        const std::string& GetOutput() const { return m_Process.GetOutput(); }
        int GetGameHostPort() const { return m_GameHostPort; }
        // Whether the output has this whole line.
        bool HasSaid(const std::string& line) const;
        // Its user-data root, which exists before Start.
        std::string GetUserRoot() const { return m_UserData.Native(); }
        // The file of that name under its user-data root; empty if none.
        std::string FindUserFile(const std::string& fileName) const;
        // Its exit, output and the last part of its errors, for a failure.
        std::string Describe() const;

    private:
        TempFolder m_UserData;
        ChildProcess m_Process;
        int m_GameHostPort = 0;
        double m_TimeLimitSeconds = TIME_LIMIT_SECONDS;
        bool m_IsInputWritten = false;
        std::vector<std::string> m_Namespaces;
    };

    // The lines of a player's output that start with the prefix, without it.
    std::vector<std::string> LinesAfter(const std::string& output, const std::string& prefix);
    bool HasLine(const std::string& output, const std::string& prefix);
    // "tick T checksum C" lines: T to C.
    std::map<int, unsigned> Checksums(const std::string& output);
    // The last T of those lines; -1 if none.
    int LastReportedTick(const std::string& output);
    // The verbs of the "command T VERB" lines, in order.
    std::vector<std::string> Commands(const std::string& output);
    // The port of the "hosting P" line; 0 until there is one.
    int HostingPort(const std::string& output);

    // Reads the players and runs poll (this process's sockets, a lobby
    // server, a raw client of the test's own) until done answers true, at
    // most seconds; a player that failed ends the wait. Whether done was
    // reached.
    bool WatchPlayers(const std::vector<HeadlessPlayerProcess*>& players, const std::function<bool()>& done,
                      double seconds = HeadlessPlayerProcess::TIME_LIMIT_SECONDS,
                      const std::function<void()>& poll = {});
    // Whether every one of them has ended.
    bool HaveAllEnded(const std::vector<HeadlessPlayerProcess*>& players);

    // The lines of a player's standard error that are neither the run's
    // progress (its network, setup, game state and timing lines) nor among
    // the expected ones (each a whole line): the reports a run of the content
    // set is not to make, such as a data file or mesh point it missed, an
    // assertion, a state that loaded differently from the saved one.
    std::vector<std::string> UnexpectedReports(const std::string& errors, const std::vector<std::string>& expected = {});
    // The data files a player run with --list-data-files looked for and the
    // set lacks ("SUB NAME"). Not among them: a texture's name under one of
    // the extensions the texture system tries when it was found under
    // another; the type faces' font files, since a font without its own
    // file uses the system's face of that name; and the intro movies, whose
    // screens show their logos without them.
    std::vector<std::string> MissingDataFiles(const std::string& output);

    // The ticks that every checksum list has, each with the same checksum on
    // all of them; a mismatch is a test failure naming its tick.
    int CountAgreeingTicks(const std::vector<std::map<int, unsigned>>& checksums);
}
