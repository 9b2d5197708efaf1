#pragma once
// The headless player's --screens runs: the program's own front end (no
// device) shows the LAN setup screen and the LAN lobby, and the player works
// them as a user would, through their widgets: a press reaches a button only
// while the button is enabled, text is typed key by key, Enter goes to the
// screen. The host hosts through the new game page, a joiner types the
// host's address and port into the join page, a finder waits on the join
// page for the games discovery lists. A host asked for computer players
// adds them in its lobby: it presses the status button of each slot after
// its humans' until the slot holds a computer, then the slot's difficulty
// button until it shows the difficulty asked for. A device would run the
// front end's frame step as it draws; here Update runs it.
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

        // The host's lobby turns the computers slots after the first humans
        // slots into computer players of the difficulty.
        void SetComputers(int humans, int computers, int difficulty);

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
        bool AddComputers();
        void RunCommand(const std::string& line);
        void ReportJoinPage();
        void ReportLobby();
        void ReportDiscovery();

        Goal m_Goal;
        std::string m_Scenario;
        std::string m_GameName;
        int m_Port;
        int m_Humans = 1;
        int m_Computers = 0;
        int m_Difficulty = 0;
        // The slot whose button was pressed last, as the setup held it then:
        // the next press waits until the setup shows the change.
        int m_PressedSlot = -1;
        int m_PressedStatus = 0;
        int m_PressedDifficulty = 0;
        bool m_HasReportedComputers = false;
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
