#pragma once
// Networked games between headless players, for the tests that run several
// of them at once: the game data they all read, each player's own user-data
// root (its settings file naming its "GameHostPort"), a free port on
// 127.0.0.1, and the checksum lines each player wrote.

#include "Support/ProcessRun.h"
#include "Support/TempFolder.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    // The small scenario every player of a test game reads ("Random-Small").
    class HeadlessGameData
    {
    public:
        HeadlessGameData();
        std::string GetFolder() const { return m_Folder.Native(); }

    private:
        TempFolder m_Folder;
    };

    // One headless player: its process and its user-data root.
    class HeadlessPlayerProcess
    {
    public:
        // Each process waits at most this long for anything.
        static constexpr double TIME_LIMIT_SECONDS = 90;

        // The settings file of its user-data root gives "GameHostPort" when
        // gameHostPort is not 0; environment adds to the child's (secrets).
        bool Start(const std::vector<std::string>& arguments, int gameHostPort = 0,
                   const std::vector<std::pair<std::string, std::string>>& environment = {});

        ChildProcess& Process() { return m_Process; }
        const std::string& GetOutput() const { return m_Process.GetOutput(); }
        bool HasSaid(const std::string& line) const;
        // "tick T checksum C" lines: T to C.
        std::map<int, unsigned> GetChecksums() const;

    private:
        TempFolder m_UserData;
        ChildProcess m_Process;
    };

    class LoopbackSockets;

    // Reads the players, pumps this process's sockets and runs poll (a lobby
    // server, a raw client of the test's own) until done answers true, at
    // most the players' own time limit; a player that failed ends the wait.
    // Whether done was reached.
    bool WatchPlayers(LoopbackSockets& net, const std::vector<HeadlessPlayerProcess*>& players,
                      const std::function<bool()>& done, const std::function<void()>& poll = {});

    // The ticks that every checksum list has, each with the same checksum on
    // all of them; a mismatch is a test failure naming its tick.
    int CountAgreeingTicks(const std::vector<std::map<int, unsigned>>& checksums);
}
