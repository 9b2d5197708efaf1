/*
 * Drives the game's own menu screens without a device and turns their state into text lines. Each
 * Update steps the front end, moves the goal on by at most one step, runs the commands read from
 * standard input and then compares the screens with what was last reported. The goal and the
 * commands work the widgets through Click and Type; the reports only read state and print
 * differences. The m_Reported members carry that memory between frames, and pointers to screens
 * are fetched again where needed because the current screen can change between calls.
 */
#include "HeadlessLanScreens.h"
#include "HeadlessText.h"

#include "Engine/Core/Settings.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Engine/Window/KeyEvent.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Network/GameServer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Program/Game.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/Screens/FrontEndScreenIndex.h"
#include "Game/Window/Screens/MultiPlayerGameLobbyScreen.h"
#include "Game/Window/Screens/MultiPlayerSetupScreen.h"
#include "Game/Window/TabWindowButton.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Kvar::Headless
{
    namespace
    {
        // Key codes for the KeyEvents built here: a typed character travels in the second field
        // under CHARACTER_KEY, while Enter has its own code and carries no character.
        constexpr int ENTER_KEY = 2;
        constexpr int CHARACTER_KEY = 0;

        FrontEnd& GetFrontEnd() { return g_Game.m_FrontEnd; }

        // The screen when it is the one shown; NULL otherwise.
        template <class Screen>
        Screen* Shown(int index)
        {
            FrontEnd& frontEnd = GetFrontEnd();
            // The index check comes first because a screen object can exist without being the one
            // shown. The cast gives null when the screen at that index has another type, so
            // callers need only the one null test.
            return frontEnd.GetCurrentScreen() == index ? dynamic_cast<Screen*>(frontEnd.GetScreen(index)) : nullptr;
        }

        // A non-null result also tells the caller which screen is up; RunCommand uses this and
        // Lobby to decide which commands apply.
        MultiPlayerSetupScreen* SetupScreen()
        {
            return Shown<MultiPlayerSetupScreen>(FrontEndScreenIndex::MultiPlayerSetup);
        }

        MultiPlayerGameLobbyScreen* Lobby()
        {
            return Shown<MultiPlayerGameLobbyScreen>(FrontEndScreenIndex::MultiPlayerGameLobby);
        }

        // A click reaches a button only while it and every window above it
        // are enabled.
        bool Click(Button& button, const char* name)
        {
            if (!button.IsEnabledRecursive())
            {
                // The refusal is written as its own line, so a test can wait for "disabled start"
                // just as it waits for "pressed start".
                Say("disabled %s", name);
                return false;
            }
            Say("pressed %s", name);
            button.Press(ButtonPressSource::CURSOR_BUTTON_0);
            return true;
        }

        // Empties the entry, then types the text key by key.
        void Type(TextEntry& entry, const std::string& text)
        {
            entry.SetText(u"");
            // Caret and anchor go back to the start with the text, so that neither position left
            // from the old text applies to the first typed character.
            entry.caret = entry.anchor = 0;
            for (char16_t c : Wide(text))
            {
                entry.OnKey(KeyEvent{CHARACTER_KEY, c, 1});
            }
        }

        // The complete lines that arrived on standard input, without waiting.
        std::vector<std::string> ReadLines(std::string& pending, bool& isOver)
        {
            std::vector<std::string> lines;
            pollfd input = {0, POLLIN, 0};
            // A timeout of 0 makes poll return at once, so the frame is never held up; the loop
            // goes on until nothing more is ready.
            while (!isOver && ::poll(&input, 1, 0) > 0)
            {
                char buffer[512];
                const ssize_t n = ::read(0, buffer, sizeof(buffer));
                if (n <= 0)
                {
                    // End of input or a read error ends reading for good. A closed input would
                    // otherwise count as ready in every later frame.
                    isOver = true;
                    break;
                }
                pending.append(buffer, size_t(n));
            }
            // Only text up to a newline becomes a command; the remainder waits in pending for a
            // later frame. After "ready\nch" the result is "ready" and "ch" stays, and a later "at
            // hi\n" completes "chat hi".
            for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n'))
            {
                lines.push_back(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
            return lines;
        }
    }

    HeadlessLanScreens::HeadlessLanScreens(Goal goal, const std::string& scenario, const std::string& gameName,
                                           int port)
        : m_Goal(goal), m_Scenario(scenario), m_GameName(gameName), m_Port(port)
    {
    }

    // Takes effect only if called before the host's lobby has reported its computers. Without a
    // call the defaults ask for none, and the lobby reports "lobby computers 0".
    void HeadlessLanScreens::SetComputers(int humans, int computers, int difficulty)
    {
        m_Humans = humans;
        m_Computers = computers;
        m_Difficulty = difficulty;
    }

    bool HeadlessLanScreens::Update()
    {
        FrontEnd& frontEnd = GetFrontEnd();
        if (frontEnd.IsOpen())
        {
            frontEnd.Update();
        }
        // The goal and the commands run before the reports, so a change they make at once is
        // written in the same frame. A failure is returned only at the end, after the reports have
        // been written.
        Advance();
        for (const std::string& line : ReadLines(m_Input, m_IsInputOver))
        {
            RunCommand(line);
        }
        if (frontEnd.GetCurrentScreen() != m_ReportedScreen)
        {
            m_ReportedScreen = frontEnd.GetCurrentScreen();
            Say("screen %d", m_ReportedScreen);
        }
        // Written once per run. The port comes from the server itself, and the test passes it on
        // to the guest's --join.
        if (!m_HasReportedHosting && g_Game.network.GetGameServer().IsSetup())
        {
            m_HasReportedHosting = true;
            Say("hosting %d", g_Game.network.GetGameServer().GetListenPort());
        }
        ReportJoinPage();
        ReportLobby();
        ReportDiscovery();
        return !m_HasFailed;
    }

    // Takes at most one step per call: ask for the setup screen, then act on it once, then, for a
    // host, add computers over as many frames as that takes. Calls in between return without doing
    // anything.
    void HeadlessLanScreens::Advance()
    {
        if (!m_HasAskedForScreen)
        {
            // The user who clicked past the logos chose the local network
            // game in the main menu.
            m_HasAskedForScreen = true;
            GetFrontEnd().ChangeScreen(FrontEndScreenIndex::MultiPlayerSetup);
            return;
        }
        // This must be tested before the setup screen, because m_HasActed makes the next check
        // return. It repeats each frame in the lobby until AddComputers has reported.
        if (m_HasActed && m_Goal == Goal::Host && Lobby() != nullptr && !m_HasReportedComputers)
        {
            m_HasFailed = !AddComputers();
            return;
        }
        MultiPlayerSetupScreen* screen = SetupScreen();
        // The screen may be requested but not yet shown, or the front end may not accept input
        // yet; the goal then waits for a later frame.
        if (m_HasActed || screen == nullptr || !GetFrontEnd().IsInputEnabled())
        {
            return;
        }
        // Set before the attempt, so that a refused host or join is not tried again.
        m_HasActed = true;
        if (m_Goal == Goal::Host)
        {
            m_HasFailed = !Host();
            return;
        }
        // Join and Find both open this tab. Find has nothing more to do, since ReportJoinPage
        // writes the games as the list fills.
        Click(*screen->tabWindow.tabButtons[MultiPlayerSetupScreen::JoinTab], "join tab");
        if (m_Goal == Goal::Join)
        {
            m_HasFailed = !Join();
        }
    }

    // Needs the setup screen to be shown, which Advance has checked. Returns false when no
    // location lists the scenario or the play button is disabled.
    bool HeadlessLanScreens::Host()
    {
        MultiPlayerNewGameContentWindow& page = SetupScreen()->newGamePage;
        GalaxySetupWindow& galaxy = page.galaxySetupWindow;
        // The user steps the location button until the list holds the
        // scenario, and clicks it.
        const std::u16string wanted = Wide(m_Scenario);
        bool isChosen = false;
        for (int location = 0; location < GalaxySetupWindow::LOCATION_COUNT && !isChosen; ++location)
        {
            galaxy.scenarioFileLocationButton.value = GalaxyScenarioFileLocation::Enum(location);
            // The value is set directly, so the window has to be told of the change by hand before
            // its list is read for this location.
            galaxy.OnStateChanged(&galaxy.scenarioFileLocationButton);
            for (int i = 0; i < galaxy.scenarioList.GetItemCount() && !isChosen; ++i)
            {
                // Clearing first leaves row i as the only selection, so the name read back belongs
                // to it. Both loops stop at a match, which keeps that row selected for the play
                // button.
                galaxy.scenarioList.ClearSelection();
                galaxy.scenarioList.SetItemSelected(i, true);
                const char16_t* name = galaxy.GetSelectedScenarioName();
                isChosen = name != nullptr && wanted == name;
            }
        }
        if (!isChosen)
        {
            Say("refused host: no scenario %s", m_Scenario.c_str());
            return false;
        }
        Type(page.gameNameAndPasswordEntryWindow.gameNameTextEntry.textEntry, m_GameName);
        // getenv returns null when the variable is unset; the empty string stands in, because a
        // std::string cannot be built from null.
        const char* password = std::getenv("KVAR_GAME_PASSWORD");
        Type(page.gameNameAndPasswordEntryWindow.gamePasswordTextEntry.textEntry, password != nullptr ? password : "");
        return Click(page.playNewGameButton, "play");
    }

    // Makes at most one press per call and returns true both while work remains and when it is
    // done; false means a slot cannot take a computer. With 1 human, 3 computers and difficulty 2
    // it works on slots 1, 2 and 3 in turn: status presses until slot 1 is AI, difficulty presses
    // until it shows 2, then slot 2.
    bool HeadlessLanScreens::AddComputers()
    {
        MultiPlayerGameLobbyScreen& lobby = *Lobby();
        const PlayerSetup& players = lobby.playerSetupWindow.GetSetup();
        for (int i = m_Humans; i < m_Humans + m_Computers; ++i)
        {
            const PlayerSetupSlot& slot = players.GetSlot(i);
            const bool isDone = slot.status == PlayerSetupSlotStatus::AI && slot.aiDifficulty == m_Difficulty;
            if (isDone)
            {
                continue;
            }
            // A press goes to the host and back before the row shows it.
            if (i == m_PressedSlot && int(slot.status) == m_PressedStatus && slot.aiDifficulty == m_PressedDifficulty)
            {
                // The setup still shows the values recorded at the last press, so this only waits.
                // Another press now could step the button past the wanted value.
                return true;
            }
            PlayerSetupWindow::PlayerWindowGroup& row = lobby.playerSetupWindow.GetRow(i);
            auto& button = slot.status == PlayerSetupSlotStatus::AI ? row.aiDifficultyButton : row.statusButton;
            const std::string name = std::string(slot.status == PlayerSetupSlotStatus::AI ? "difficulty " : "status ") +
                                     std::to_string(i);
            // Nothing paints the rows here, so visibility is brought up to date before isVisible
            // is trusted.
            row.UpdateVisibility();
            if (!button.isVisible || !Click(button, name.c_str()))
            {
                Say("refused computer %d: its slot cannot hold one", i);
                return false;
            }
            // Slot, status and difficulty are kept together: a change in either value, or moving
            // to another slot, ends the wait above.
            m_PressedSlot = i;
            m_PressedStatus = int(slot.status);
            m_PressedDifficulty = slot.aiDifficulty;
            return true;
        }
        // Reached only when each requested slot already holds its computer, or when none were
        // requested.
        m_HasReportedComputers = true;
        Say("lobby computers %d", m_Computers);
        return true;
    }

    // True means only that the button took the press. Whether the host accepts shows later, in the
    // screen and lobby lines.
    bool HeadlessLanScreens::Join()
    {
        MultiPlayerJoinGameContentWindow& page = SetupScreen()->joinGamePage;
        Type(page.hostAddressTextEntry.textEntry, "127.0.0.1");
        Type(page.hostPortTextEntry.textEntry, std::to_string(m_Port));
        return Click(page.joinGameButton, "join");
    }

    void HeadlessLanScreens::RunCommand(const std::string& line)
    {
        // Without a space, find gives npos and the whole line is the verb. "chat gl hf" splits
        // into "chat" and "gl hf", while "chat" alone leaves rest empty.
        const std::string verb = line.substr(0, line.find(' '));
        const std::string rest = line.size() > verb.size() ? line.substr(verb.size() + 1) : std::string();
        // Looked up for each command, since an earlier line in the same frame may have changed the
        // screen.
        MultiPlayerGameLobbyScreen* lobby = Lobby();
        MultiPlayerSetupScreen* setup = SetupScreen();
        if (verb == "quit")
        {
            m_IsQuitRequested = true;
        }
        else if (lobby != nullptr && verb == "ready")
        {
            const int slot = lobby->playerSetupWindow.GetSetup().GetLocalSlotIndex();
            // Without this check, -1 would be passed to GetRow as a row index.
            if (slot == -1)
            {
                Say("refused ready: no slot");
                return;
            }
            Click(lobby->playerSetupWindow.GetRow(slot).readyButton, "ready");
        }
        else if (lobby != nullptr && verb == "back")
        {
            Click(lobby->backButton, "back");
        }
        else if (lobby != nullptr && verb == "start")
        {
            Click(lobby->startGameButton, "start");
        }
        else if (lobby != nullptr && verb == "chat")
        {
            // Enter goes to the screen once the entry has not taken it.
            lobby->chatEntry.FocusTextEntry();
            Type(lobby->chatEntry.textEntry, rest);
            const KeyEvent enter{ENTER_KEY, 0, 1};
            if (!lobby->chatEntry.textEntry.OnKey(enter))
            {
                lobby->OnKey(enter);
            }
            // Says only that the keys were delivered; the message itself appears as a "chat" line
            // once the lobby's list holds it.
            Say("typed chat");
        }
        else if (lobby != nullptr && verb == "options")
        {
            // The pirates switched, and the dialog accepted.
            if (Click(lobby->openGameOptionsDialogButton, "options"))
            {
                GameOptionsDialogWindow& dialog = lobby->gameOptionsDialog;
                Click(dialog.arePiratesActiveButton, "pirates");
                Click(dialog.acceptButton, "accept");
            }
        }
        else if (lobby != nullptr && verb == "galaxy" && !g_Game.network.GetGameServer().IsSetup())
        {
            // This branch has to stand before the next one, which would otherwise let a joined
            // player change its own copy of the setup.
            Say("refused galaxy: not the host");
        }
        else if (lobby != nullptr && verb == "galaxy")
        {
            // No lobby screen chooses another map once the game is hosted:
            // this host's setup names it, and is sent again as a lobby that
            // changes its map would send it.
            GalaxySetup& galaxy = g_Game.gameSetup.galaxySetup;
            // The reference reaches into the game's own setup, so the new name is in place before
            // the broadcast that follows.
            galaxy.scenarioFileName.SetTruncated(Wide(rest).c_str());
            g_Game.gameSetup.playerSetup.BroadcastSetupType();
            Say("sent galaxy %s", rest.c_str());
        }
        else if (setup != nullptr && verb == "search")
        {
            Click(setup->joinGamePage.resetGameBroadcastButton, "search");
        }
        else if (setup != nullptr && verb == "pick")
        {
            // A double click on the line.
            ScreenTextList& list = setup->joinGamePage.gameBroadcastResponseList;
            // atoi gives 0 for empty or non-numeric text, so a bare "pick" takes the first line;
            // the range check then also covers an empty list.
            const int index = std::atoi(rest.c_str());
            if (index < 0 || index >= list.GetItemCount())
            {
                Say("refused pick: no line %d", index);
                return;
            }
            list.ClearSelection();
            list.SetItemSelected(index, true);
            // The line is reported before the activation, which starts the join and can take the
            // page and its list away.
            Say("picked %s", Narrow(list.GetItem(index).text.Get()).c_str());
            setup->joinGamePage.OnChildActivated(&list);
        }
        else
        {
            // Unknown verbs end here as well as known ones given on the wrong screen, so a test
            // does not wait without an answer.
            Say("refused %s: not on this screen", verb.c_str());
        }
    }

    void HeadlessLanScreens::ReportJoinPage()
    {
        MultiPlayerSetupScreen* screen = SetupScreen();
        if (screen == nullptr)
        {
            // -1 differs from any count, so the next time the screen is shown even an empty list
            // is reported, as "games 0".
            m_ReportedGames = -1;
            return;
        }
        const ScreenTextList& list = screen->joinGamePage.gameBroadcastResponseList;
        if (list.GetItemCount() == m_ReportedGames)
        {
            return;
        }
        // Only lines past the reported count are new. When a search empties the list, the loop
        // does nothing and "games 0" is written; the next answer then starts from index 0 and is
        // written as found again, even if it is the same game.
        for (int i = m_ReportedGames < 0 ? 0 : m_ReportedGames; i < list.GetItemCount(); ++i)
        {
            Say("found %s", Narrow(list.GetItem(i).text.Get()).c_str());
        }
        m_ReportedGames = list.GetItemCount();
        Say("games %d", m_ReportedGames);
    }

    void HeadlessLanScreens::ReportLobby()
    {
        MultiPlayerGameLobbyScreen* lobby = Lobby();
        if (lobby == nullptr)
        {
            // Forgetting the old state makes a later lobby report itself in full, even where its
            // lines match those of the last one.
            m_ReportedChatLines = 0;
            m_ReportedSlots.clear();
            m_ReportedReady.clear();
            m_ReportedButtons.clear();
            m_ReportedGalaxy.clear();
            return;
        }
        // The rows show what painting them would show.
        PlayerSetupWindow& table = lobby->playerSetupWindow;
        const PlayerSetup& players = table.GetSetup();
        int shown = 0;
        std::string ready = "lobby ready";
        for (int i = 0; i < PlayerSetupWindow::ROW_COUNT; ++i)
        {
            PlayerSetupWindow::PlayerWindowGroup& row = table.GetRow(i);
            row.UpdateVisibility();
            shown += row.nameLabel.isVisible ? 1 : 0;
            // A slot counts as ready only while its row shows the button. With slots 0 and 1 ready
            // the line is "lobby ready 0 1"; with none it is just "lobby ready".
            if (row.readyButton.isVisible && players.GetSlot(i).isReadyToStart)
            {
                ready += ' ';
                ready += std::to_string(i);
            }
        }
        const std::string slots = "lobby slots " + std::to_string(shown);
        const std::string buttons = std::string("lobby start ") + (lobby->startGameButton.IsEnabled() ? "1" : "0") +
                                    " back " + (lobby->backButton.IsEnabled() ? "1" : "0");
        const std::string galaxy = "lobby galaxy " + Narrow(lobby->galaxyInfoWindow.GetName().Get());
        // Each new line is paired with the member holding its last reported text. The array's
        // order is the order of output when several change in one frame.
        const std::pair<const std::string*, std::string*> states[] = {
            {&slots, &m_ReportedSlots}, {&ready, &m_ReportedReady}, {&buttons, &m_ReportedButtons},
            {&galaxy, &m_ReportedGalaxy}};
        for (const auto& [line, reported] : states)
        {
            if (*line != *reported)
            {
                *reported = *line;
                // The text goes in as an argument, not as the format, so a percent sign in a
                // galaxy name is printed as it stands.
                Say("%s", line->c_str());
            }
        }
        const ScreenTextList& chat = lobby->chatReceivedTextList;
        // Starting at the reported count writes each chat line once, in list order.
        for (int i = m_ReportedChatLines; i < chat.GetItemCount(); ++i)
        {
            Say("chat %s", Narrow(chat.GetItem(i).text.Get()).c_str());
        }
        m_ReportedChatLines = chat.GetItemCount();
    }

    // Runs on each Update whatever screen is shown, so the callback and socket being dropped after
    // leaving the join page are reported too. The remembered text starts empty, so the first call
    // writes a line.
    void HeadlessLanScreens::ReportDiscovery()
    {
        const GameBroadcastClient& discovery = g_Game.discoveryClient;
        const std::string state = std::string("discovery callback ") + (discovery.GetCallback() != nullptr ? "1" : "0") +
                                  " socket " + (discovery.IsStarted() ? "1" : "0");
        if (state != m_ReportedDiscovery)
        {
            m_ReportedDiscovery = state;
            Say("%s", state.c_str());
        }
    }
}
