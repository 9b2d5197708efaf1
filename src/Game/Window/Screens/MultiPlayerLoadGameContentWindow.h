#pragma once
// The LAN setup's saved-game page: the game's name and password, the
// multiplayer saved games of the selector's kind, the selected one's
// information, and a load button. Load hosts the saved game on this machine
// with the saved game's human slots open to joining players; the game setup
// connects this machine's client to its own server and opens the LAN lobby
// once it is accepted. While the machine is busy the page's tab is the only
// one of the three game tabs enabled, and load is disabled.
//
// Its definition: "tabButtonIcon", "tabButtonText",
// "gameNameAndPasswordEntryWindow" (the panel places itself from its own
// "GameNameAndPasswordEntry"), "fileNameListLabel", "fileNameList",
// "selectGameSaveTypeWindow" (the selector's area), "loadButton" and
// "galaxyInfoWindow" (the panel's area).

#include "Game/Window/FileNameListWindow.h"
#include "Game/Window/FileNameListWindowCallback.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/Screens/GalaxyInfoWindow.h"
#include "Game/Window/Screens/GameNameAndPasswordEntryWindow.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindow.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindowCallback.h"

namespace Kvar
{
    class LanScreenSetup;
    class LobbyScreenSetup;
    class SavedGames;
    class TabWindow;
    class WindowDefs;

    class MultiPlayerLoadGameContentWindow final : public FixedIconAndTextTabContentWindow,
                                                   public ScreenButtonCallback,
                                                   public ScreenLabelCallback,
                                                   public FileNameListWindowCallback,
                                                   public SelectGameSaveTypeWindowCallback
    {
    public:
        MultiPlayerLoadGameContentWindow(LobbyScreenSetup& setup, LanScreenSetup& lan, TabWindow& tabs,
                                         ScreenTextEntryDef* sharedTextEntryDef, SavedGames& savedGames);
        ~MultiPlayerLoadGameContentWindow() override;

        void Read(Archive& archive) override;
        // The name and password panel ("GameNameAndPasswordEntry"), the
        // selector ("SelectGameSaveType") and the panel ("GalaxyInfo").
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        // The list of the selector's kind again, and the panel with it.
        void RefreshList();

        void OnTabActivated() override;
        bool IsTabEnabled() override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        const char16_t* GetLabelText(ScreenLabel* label) override;
        void OnFileNameSelectionChanged(FileNameListWindow* window) override;
        void OnSaveTypeChanged(SelectGameSaveTypeWindow& window) override;

        GameNameAndPasswordEntryWindow gameNameAndPasswordEntryWindow;
        ScreenLabel fileNameListLabel{u"fileNameListLabel", this};
        FileNameListWindow fileNameList;
        SelectGameSaveTypeWindow selectGameSaveTypeWindow;
        FixedIconAndTextScreenButton loadButton{u"loadButton", this};
        GalaxyInfoWindow galaxyInfoWindow;

    private:
        bool CanLoad() const;

        LanScreenSetup& m_Lan;
        TabWindow& m_Tabs;
        SavedGames& m_SavedGames;
    };
}
