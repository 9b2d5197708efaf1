#pragma once
// The lobby's page that hosts a custom game continuing a multiplayer saved
// game: the save type, its files, the game name and password, the
// friends-only choice. Like the new-game page it asks the lobby server to
// create the game first and hosts it on the server's acceptance (leaving
// the created game at once when no file is selected any more); the former
// human slots are offered to friends only when the button says so, read at
// the press and again at the confirmation.
//
// The galaxy information panel shows the selected file; a file it cannot
// read cannot be hosted. The password entry is emptied once the game is hosted.

#include "Game/Network/OrvixRecords.h"
#include "Game/Window/FileNameListWindow.h"
#include "Game/Window/FileNameListWindowCallback.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/StatefulEnumScreenButton.h"
#include "Game/Window/Screens/GalaxyInfoWindow.h"
#include "Game/Window/Screens/GameNameAndPasswordEntryWindow.h"
#include "Game/Window/Screens/OrvixTestGameHostingStatusWindow.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindow.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindowCallback.h"

namespace Kvar
{
    class OrvixClient;
    class OrvixGameSetup;
    class PlayerSetup;
    class SavedGames;
    class ScreenTextEntryDef;
    class SetupPanelServices;
    class WindowDefs;

    class OrvixHostSavedGameContentWindow final : public FixedIconAndTextTabContentWindow,
                                                  public ScreenButtonCallback,
                                                  public SelectGameSaveTypeWindowCallback,
                                                  public ScreenLabelCallback,
                                                  public FileNameListWindowCallback
    {
    public:
        OrvixHostSavedGameContentWindow(const SetupPanelServices& services, OrvixGameSetup& setup,
                                        SavedGames& savedGames, ScreenTextEntryDef* textEntryDef);
        ~OrvixHostSavedGameContentWindow() override;

        // "GameNameAndPasswordEntry", "SelectGameSaveType" and "GalaxyInfo".
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        void Read(Archive& archive) override;
        void OnTabActivated() override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        void OnSaveTypeChanged(SelectGameSaveTypeWindow& window) override;
        const char16_t* GetLabelText(ScreenLabel* label) override;
        void OnFileNameSelectionChanged(FileNameListWindow* window) override;

        // The game setup's answer to a creation it asked for; only kind 1 is this page's.
        void OnCustomGameCreated(int kind, bool viaLobbyServer);

        GameNameAndPasswordEntryWindow gameNameAndPasswordEntryWindow;
        FixedIconAndTextScreenButton hostSavedGameButton{u"hostSavedGameButton", this};
        StatefulEnumScreenButton<OrvixFriendsOnlyState> friendsOnlyButton{nullptr};
        OrvixTestGameHostingStatusWindow testGameHostingStatusWindow;
        ScreenLabel fileNameListLabel{u"fileNameListLabel", this};
        FileNameListWindow fileNameListWindow;
        SelectGameSaveTypeWindow selectGameSaveTypeWindow;
        GalaxyInfoWindow galaxyInfoWindow;

    private:
        OrvixClient* Lobby() const;
        bool CanHost() const;
        // The selected file's setup for hosting; false without one.
        bool BuildPlayerSetup(PlayerSetup& players);

        const SetupPanelServices& m_Services;
        OrvixGameSetup& m_Setup;
    };
}
