#pragma once
// The options screen's saved-games page: the saves and recordings of any
// save type in a list, the selected one's information beside it, and two
// buttons that erase the selected file or, without asking, every file of the
// list. A file that cannot be erased is reported by the saved games and the
// rest go on; the list is refilled afterwards, so it shows what is left.
//
// Its definition ("ManageSaveGames"): "tabButtonIcon", "tabButtonText",
// "fileNameListLabel", "fileNameList", "selectGameSaveTypeWindow" (the
// selector's area), "eraseButton", "eraseAllButton" and "galaxyInfoWindow"
// (the panel's area). The selector and the panel register their own
// ("SelectGameSaveType", "GalaxyInfo").

#include "Game/Window/FileNameListWindow.h"
#include "Game/Window/FileNameListWindowCallback.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/Screens/ArchivableWindowDef.h"
#include "Game/Window/Screens/GalaxyInfoWindow.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindow.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindowCallback.h"

namespace Kvar
{
    class SavedGames;
    class WindowDefs;

    class ManageSaveGamesWindow final : public FixedIconAndTextTabContentWindow,
                                        public ScreenButtonCallback,
                                        public ScreenLabelCallback,
                                        public FileNameListWindowCallback,
                                        public SelectGameSaveTypeWindowCallback
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"ManageSaveGames";

        explicit ManageSaveGamesWindow(SavedGames& savedGames);
        ~ManageSaveGamesWindow() override;

        void Read(Archive& archive) override;
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        // The list of the selector's type again, its first file selected
        // when none is remembered, and the panel with it.
        void RefreshList();

        void OnTabActivated() override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        const char16_t* GetLabelText(ScreenLabel* label) override;
        void OnFileNameSelectionChanged(FileNameListWindow* window) override;
        void OnSaveTypeChanged(SelectGameSaveTypeWindow& window) override;

        ScreenLabel fileNameListLabel{u"fileNameListLabel", this};
        FileNameListWindow fileNameList;
        SelectGameSaveTypeWindow selectGameSaveTypeWindow{this, SelectGameSaveTypeWindow::AllTypes};
        FixedIconAndTextScreenButton eraseButton{u"eraseButton", this};
        FixedIconAndTextScreenButton eraseAllButton{u"eraseAllButton", this};
        GalaxyInfoWindow galaxyInfoWindow;
        ArchivableWindowDef windowDef{*this};

    private:
        void EraseSelected();
        void EraseAll();

        SavedGames& m_SavedGames;
    };
}
