#pragma once
// The escape menu's load page (kind 0: the saved kinds) and watch page
// (kind 1: the recorded kinds): the files of the selector's save type, the
// selected one's information, and a load button enabled while that
// information is valid. Loading ends the running game and starts the
// chosen one from the front end: a saved game with a setup built from its
// header for the local player, a recording as a playback. Both tabs are
// closed in a network game and in a tutorial.
//
// Definition (the menu's "loadGame" or "watchGame"): "tabButtonIcon",
// "tabButtonText", "fileNameListLabel", "fileNameList",
// "selectGameSaveTypeWindow" (the selector's area), "loadButton",
// "galaxyInfoWindow" (the panel's area). The selector and the panel
// register their own ("SelectGameSaveType", "GalaxyInfo").

#include "Game/Window/FileNameListWindow.h"
#include "Game/Window/FileNameListWindowCallback.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/Screens/GalaxyInfoWindow.h"
#include "Game/Window/Screens/InGameScreenSavedGames.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindow.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindowCallback.h"

namespace Kvar
{
    class InGameScreen;
    class WindowDefs;

    class EscapeMenuLoadGameContentWindow final : public FixedIconAndTextTabContentWindow,
                                                  public ScreenButtonCallback,
                                                  public SelectGameSaveTypeWindowCallback,
                                                  public ScreenLabelCallback,
                                                  public FileNameListWindowCallback
    {
        // First: the list and the panel hold it from their construction.
        InGameScreen& m_Screen;
        InGameScreenSavedGames m_SavedGames;

    public:
        static constexpr int KIND_LOAD = 0;
        static constexpr int KIND_WATCH = 1;

        EscapeMenuLoadGameContentWindow(InGameScreen& screen, int kind);
        ~EscapeMenuLoadGameContentWindow() override;

        void Read(Archive& archive) override;
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        // The list of the selector's type again, the newest file selected
        // when none is remembered, and the panel with it.
        void RefreshList();

        bool IsTabEnabled() override;
        void OnTabActivated() override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        const char16_t* GetLabelText(ScreenLabel* label) override;
        void OnFileNameSelectionChanged(FileNameListWindow* window) override;
        void OnSaveTypeChanged(SelectGameSaveTypeWindow& window) override;

        ScreenLabel fileNameListLabel{u"fileNameListLabel", this};
        FileNameListWindow fileNameList;
        SelectGameSaveTypeWindow selectGameSaveTypeWindow;
        FixedIconAndTextScreenButton loadButton{u"loadButton", this};
        GalaxyInfoWindow galaxyInfoWindow;

    private:
        void Load();
    };
}
