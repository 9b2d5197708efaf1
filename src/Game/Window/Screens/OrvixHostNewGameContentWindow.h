#pragma once
// The lobby's page that hosts a new custom game from a galaxy scenario. Host
// asks the lobby server to create the game (the game setup keeps the kind
// pending); when the server accepts, the page hosts the game through the
// game setup and tells the server its status, or leaves the created game
// at once when no scenario is selected any more. The friends-only choice is
// read each time a player setup is built: at the press and again at the
// confirmation. Its button starts at Anyone.
//
// The game password goes into the creation record and to the hosting call
// only; the entry is emptied once the game is hosted. The galaxy setup
// panel's options dialog is not a child: the screen adds it last.

#include "Game/Network/OrvixRecords.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/StatefulEnumScreenButton.h"
#include "Game/Window/Screens/GalaxySetupWindow.h"
#include "Game/Window/Screens/GameNameAndPasswordEntryWindow.h"
#include "Game/Window/Screens/OrvixTestGameHostingStatusWindow.h"

namespace Kvar
{
    class GalaxySetup;
    class OrvixClient;
    class OrvixGameSetup;
    class PlayerSetup;
    class ScreenTextEntryDef;
    class SetupPanelServices;
    class WindowDefs;

    class OrvixHostNewGameContentWindow final : public FixedIconAndTextTabContentWindow, public ScreenButtonCallback
    {
    public:
        OrvixHostNewGameContentWindow(const SetupPanelServices& services, OrvixGameSetup& setup,
                                      ScreenTextEntryDef* textEntryDef);
        ~OrvixHostNewGameContentWindow() override;

        // "GameNameAndPasswordEntry" and the galaxy setup panel's definitions.
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        void Read(Archive& archive) override;
        void OnTabActivated() override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;

        // The game setup's answer to a creation it asked for; only kind 0 is this page's.
        void OnCustomGameCreated(int kind, bool viaLobbyServer);

        // The lobby's status record of a game of these setups.
        static OrvixCustomGameStatus MakeStatus(const GalaxySetup& galaxy, const PlayerSetup& players);

        // Whether the lobby, the game client and the entries allow hosting now.
        bool CanHost() const;

        GameNameAndPasswordEntryWindow gameNameAndPasswordEntryWindow;
        FixedIconAndTextScreenButton hostNewGameButton{u"hostNewGameButton", this};
        StatefulEnumScreenButton<OrvixFriendsOnlyState> friendsOnlyButton{nullptr};
        OrvixTestGameHostingStatusWindow testGameHostingStatusWindow;
        GalaxySetupWindow galaxySetupWindow;

    private:
        OrvixClient* Lobby() const;
        // The galaxy of the selected scenario and a fresh setup of its slots;
        // false when no scenario can be had.
        bool BuildSetups(GalaxySetup& galaxy, PlayerSetup& players);

        const SetupPanelServices& m_Services;
        OrvixGameSetup& m_Setup;
    };
}
