#pragma once
// The LAN setup (screen 6): a tab window of five pages in this order, new
// game, saved game, join, player profile and random galaxy. From it this
// machine hosts a game on the local network or joins one found by discovery
// or by address; the game setup opens the LAN lobby once the host accepted
// this machine's player. While the machine connects, is connected or hosts,
// the three game tabs are locked to the shown one. The tab window's close
// button ends every connection and hosting and goes back to the main menu;
// closing the screen in any way stops discovery. It is its own definition,
// registered as "MultiPlayerSetupScreen".

#include "Game/Window/Screens/FrontEndScreen.h"
#include "Game/Window/Screens/GalaxyRandomizerTabContentWindow.h"
#include "Game/Window/Screens/MultiPlayerJoinGameContentWindow.h"
#include "Game/Window/Screens/MultiPlayerLoadGameContentWindow.h"
#include "Game/Window/Screens/MultiPlayerNewGameContentWindow.h"
#include "Game/Window/Screens/PlayerSetupContentWindow.h"
#include "Game/Window/ScreenTextEntryDef.h"
#include "Game/Window/TabWindow.h"
#include "Game/Window/TabWindowCallback.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class FrontEnd;
    class LanScreenSetup;
    class LobbyScreenSetup;
    class SavedGames;
    class WindowDefs;

    class MultiPlayerSetupScreen final : public WindowDef, public FrontEndScreen, public TabWindowCallback
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"MultiPlayerSetupScreen";
        static constexpr int MAX_TABS = 5;
        enum Tab : int
        {
            NewGameTab = 0,
            SavedGameTab = 1,
            JoinTab = 2,
            PlayerSetupTab = 3,
            GalaxyRandomizerTab = 4,
        };

        MultiPlayerSetupScreen(FrontEnd& frontEnd, LobbyScreenSetup& setup, LanScreenSetup& lan, SavedGames& savedGames);
        ~MultiPlayerSetupScreen() override;

        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        void Read(Archive& archive) override;
        // The first opening shows the new-game page; later ones the shown page again.
        void OnScreenOpened() override;
        void OnScreenClosed() override;
        void OnTabWindowClosed() override;

        TabWindow tabWindow{this, MAX_TABS};
        ScreenTextEntryDef sharedScreenTextEntryDef;
        MultiPlayerNewGameContentWindow newGamePage;
        MultiPlayerLoadGameContentWindow loadGamePage;
        MultiPlayerJoinGameContentWindow joinGamePage;
        PlayerSetupContentWindow playerSetupPage;
        GalaxyRandomizerTabContentWindow galaxyRandomizerPage;

    private:
        FrontEnd& m_FrontEnd;
        LanScreenSetup& m_Lan;
    };
}
