#pragma once
// The lobby screen (screen 10): a tab window of eight pages in this order:
// chat, friends, host a new game, host a saved game, join a game, host
// setup, the player profile and the random galaxy editor. It owns the
// pages' shared entry and check box looks, keeps the pages' dialogs as its
// own children (so that they cover it) and hands the lobby client's events
// to its pages. The tab window keeps its page across visits; the close
// button leaves any custom game without statistics, logs out, stops a
// hosted game and the game client, and goes back to the login screen. It is
// its own definition, registered as "OrvixLobbyScreen" with its pages'.

#include "Game/Window/ScreenCheckBoxDef.h"
#include "Game/Window/ScreenTextEntryDef.h"
#include "Game/Window/Screens/FrontEndScreen.h"
#include "Game/Window/Screens/OrvixChatContentWindow.h"
#include "Game/Window/Screens/GalaxyRandomizerTabContentWindow.h"
#include "Game/Window/Screens/OrvixHostNewGameContentWindow.h"
#include "Game/Window/Screens/OrvixHostSavedGameContentWindow.h"
#include "Game/Window/Screens/OrvixHostSetupContentWindow.h"
#include "Game/Window/Screens/OrvixJoinGameContentWindow.h"
#include "Game/Window/Screens/OrvixManageFriendsContentWindow.h"
#include "Game/Window/Screens/PlayerSetupContentWindow.h"
#include "Game/Window/TabWindow.h"
#include "Game/Window/TabWindowCallback.h"
#include "Game/Window/WindowDef.h"

#include <array>

namespace Kvar
{
    class FrontEnd;
    class OrvixGameSetup;
    class OrvixScreenServices;
    class SavedGames;
    class SetupPanelServices;
    class WindowDefs;

    class OrvixLobbyScreen final : public WindowDef,
                                   public FrontEndScreen,
                                   public TabWindowCallback,
                                   public OrvixPlayerInfoDialogWindow::Owner
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"OrvixLobbyScreen";
        enum Tab : int
        {
            ChatTab = 0,
            FriendsTab = 1,
            HostNewGameTab = 2,
            HostSavedGameTab = 3,
            JoinGameTab = 4,
            HostSetupTab = 5,
            PlayerSetupTab = 6,
            GalaxyRandomizerTab = 7,
            TabCount = 8,
        };

        OrvixLobbyScreen(FrontEnd& frontEnd, OrvixScreenServices& services, const SetupPanelServices& panelServices,
                         OrvixGameSetup& gameSetup, SavedGames& savedGames);
        ~OrvixLobbyScreen() override;

        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        // "tabWindow", "textEntryDef", "chatEntryDef", "checkBoxDef", then the pages.
        void Read(Archive& archive) override;
        void OnScreenOpened() override;
        void OnTabWindowClosed() override;

        // A line in the chat page's received list (friend status lines, flood warnings).
        void AddChatLine(const char16_t* text, const Color& colour);
        void ShowChatTab();
        // Puts the name into the join page and shows it.
        void ShowJoinGameTab(const char16_t* gameName) override;
        // The chat page's entry starts a whisper to the player.
        void StartWhisper(const char16_t* playerName) override;
        // The game setup's answer to a creation one of the host pages asked for.
        void OnCustomGameCreated(int kind, bool viaLobbyServer);

        TabWindow tabWindow{this, TabCount};
        ScreenTextEntryDef textEntryDef;
        ScreenTextEntryDef chatEntryDef;
        ScreenCheckBoxDef checkBoxDef;
        OrvixChatContentWindow chatPage;
        OrvixManageFriendsContentWindow friendsPage;
        OrvixHostNewGameContentWindow hostNewGamePage;
        OrvixHostSavedGameContentWindow hostSavedGamePage;
        OrvixJoinGameContentWindow joinGamePage;
        OrvixHostSetupContentWindow hostSetupPage;
        PlayerSetupContentWindow playerSetupPage;
        GalaxyRandomizerTabContentWindow galaxyRandomizerPage;

    private:
        // In tab order.
        std::array<TabContentWindow*, TabCount> Pages();
        // In painting order, the last on top.
        std::array<Window*, 7> Dialogs();

        FrontEnd& m_FrontEnd;
        OrvixScreenServices& m_Services;
    };
}
