#pragma once
// The single-player setup's saved-game page and recorded-game page (one
// class, the mode fixed at construction): the files of the selector's save
// type, the selected one's information, and a load button enabled while
// that information is valid. A saved game (types 0 to 3) goes on to the
// lobby with a setup built from its header for the local player; a
// recording (types 4 to 7) starts playing back at once.
//
// Its definition: "tabButtonIcon", "tabButtonText", "fileNameListLabel",
// "fileNameList", "selectGameSaveTypeWindow" (the selector's area),
// "loadButton" and "galaxyInfoWindow" (the panel's area). The selector and
// the panel register their own ("SelectGameSaveType", "GalaxyInfo").

#include "Game/Window/FileNameListWindow.h"
#include "Game/Window/FileNameListWindowCallback.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/Screens/GalaxyInfoWindow.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindow.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindowCallback.h"

namespace Kvar
{
    class LobbyScreenSetup;
    class SavedGames;
    class WindowDefs;

    class SinglePlayerLoadSavedGameContentWindow final : public FixedIconAndTextTabContentWindow,
                                                         public ScreenButtonCallback,
                                                         public ScreenLabelCallback,
                                                         public FileNameListWindowCallback,
                                                         public SelectGameSaveTypeWindowCallback
    {
    public:
        enum class Kind
        {
            SavedGames,
            RecordedGames,
        };

        SinglePlayerLoadSavedGameContentWindow(const char16_t* windowName, Kind kind, LobbyScreenSetup& setup,
                                               SavedGames& savedGames);
        ~SinglePlayerLoadSavedGameContentWindow() override;

        void Read(Archive& archive) override;
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        // The list of the selector's type again, and the panel with it.
        void RefreshList();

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

        LobbyScreenSetup& m_Setup;
        SavedGames& m_SavedGames;
    };
}
