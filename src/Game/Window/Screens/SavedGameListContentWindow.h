#pragma once
// What every page over the saved games holds: a list of the saved or
// recorded games of the save type its selector shows and the selected
// file's information panel, with the page's own buttons between the
// selector and the panel. Choosing another type lists that type's files
// again; choosing another file shows it in the panel. The load pages
// (LoadGameContentWindow) and the options screen's saved-games page derive
// from it and say what their buttons do.
//
// Definition keys, in this order after the tab's own: the derived page's
// leading keys, "fileNameListLabel", "fileNameList",
// "selectGameSaveTypeWindow" (the selector's area), the buttons' keys,
// "galaxyInfoWindow" (the panel's area). The selector and the panel
// register their own definitions ("SelectGameSaveType", "GalaxyInfo").
//
// A derived page calls AddPageChildren from its constructor's body, once its
// own members are built, and removes what it added in its destructor.

#include "Game/Window/FileNameListWindow.h"
#include "Game/Window/FileNameListWindowCallback.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/Screens/GalaxyInfoWindow.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindow.h"
#include "Game/Window/Screens/SelectGameSaveTypeWindowCallback.h"

#include <initializer_list>

namespace Kvar
{
    class ArchiveReader;
    class SavedGames;
    class WindowDefs;

    class SavedGameListContentWindow : public FixedIconAndTextTabContentWindow,
                                       public ScreenButtonCallback,
                                       public ScreenLabelCallback,
                                       public FileNameListWindowCallback,
                                       public SelectGameSaveTypeWindowCallback
    {
    public:
        ~SavedGameListContentWindow() override;
        SavedGameListContentWindow(const SavedGameListContentWindow&) = delete;
        SavedGameListContentWindow& operator=(const SavedGameListContentWindow&) = delete;

        void Read(Archive& archive) override;
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        // The list of the selector's type again (the newest file selected
        // when none is remembered), and the panel with it.
        void RefreshList();

        void OnTabActivated() override;
        const char16_t* GetLabelText(ScreenLabel* label) override;
        void OnFileNameSelectionChanged(FileNameListWindow* window) override;
        void OnSaveTypeChanged(SelectGameSaveTypeWindow& window) override;

        ScreenLabel fileNameListLabel{u"fileNameListLabel", this};
        FileNameListWindow fileNameList;
        SelectGameSaveTypeWindow selectGameSaveTypeWindow;
        GalaxyInfoWindow galaxyInfoWindow;

    protected:
        // The list and the panel keep savedGames: it must be built before
        // this base (a member of the derived page is not).
        SavedGameListContentWindow(const char16_t* windowName, SavedGames& savedGames, int saveTypeMode);

        // The children in their order: the leading panel when there is one,
        // the label, the list, the selector, the buttons, the panel.
        void AddPageChildren(Window* leadingPanel, std::initializer_list<Window*> buttons);
        // The derived page's keys before the label's and its buttons' keys.
        virtual void ReadLeadingKeys(ArchiveReader& io);
        virtual void ReadButtonKeys(ArchiveReader& io) = 0;
    };
}
