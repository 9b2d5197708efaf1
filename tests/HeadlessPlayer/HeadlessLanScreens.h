#pragma once
// The headless player's --screens runs: the program's own front end (no
// device) shows the LAN setup screen and the LAN lobby, and the player works
// them as a user would, through their widgets: a press reaches a button only
// while the button is enabled, text is typed key by key, Enter goes to the
// screen. The host hosts through the new game page, a joiner types the
// host's address and port into the join page, a finder waits on the join
// page for the games discovery lists. A device would run the front end's
// frame step as it draws; here Update runs it.
//
// What the screens show is written as lines when it changes (the head of
// Main.cpp lists them), and until the game starts the test steers the
// screens with lines on standard input (ready, back, start, chat, options,
// galaxy, search, pick, quit), each answered by the line of what it did.

#include <string>

namespace Kvar::Headless
{
    class HeadlessLanScreens
    {
    public:
        enum class Goal
        {
            Host, // hosts the scenario through the new game page
            Join, // joins 127.0.0.1 and the port through the join page
            Find, // stays on the join page, which lists the games discovery finds
        };

        // The scenario the host chooses, the game's name and the port to join.
        HeadlessLanScreens(Goal goal, const std::string& scenario, const std::string& gameName, int port);

        // Once per frame before the game starts: the front end's frame step,
        // the next step of the goal, the commands that arrived, then the
        // lines of what changed. False when the goal cannot be reached.
        bool Update();
        // The test said "quit".
        bool IsQuitRequested() const { return m_IsQuitRequested; }

    private:
        void Advance();
        bool Host();
        bool Join();
        void RunCommand(const std::string& line);
        void ReportJoinPage();
        void ReportLobby();
        void ReportDiscovery();

        Goal m_Goal;
        std::string m_Scenario;
        std::string m_GameName;
        int m_Port;
        bool m_HasAskedForScreen = false;
        bool m_HasActed = false;
        bool m_HasFailed = false;
        bool m_IsQuitRequested = false;
        std::string m_Input;
        bool m_IsInputOver = false;
        int m_ReportedScreen = -2;
        bool m_HasReportedHosting = false;
        int m_ReportedGames = -1;
        int m_ReportedChatLines = 0;
        std::string m_ReportedSlots;
        std::string m_ReportedReady;
        std::string m_ReportedButtons;
        std::string m_ReportedGalaxy;
        std::string m_ReportedDiscovery;
    };
}
