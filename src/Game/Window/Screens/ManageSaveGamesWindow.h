#pragma once
// The options screen's saved-games page: the saves and recordings of any
// save type in a list, the selected one's information beside it
// (SavedGameListContentWindow), and two buttons that erase the selected
// file or, without asking, every file of the list. A file that cannot be
// erased is reported by the saved games and the rest go on; the list is
// refilled afterwards, so it shows what is left.
//
// Its definition ("ManageSaveGames"): the list page's keys, with
// "eraseButton" and "eraseAllButton" as its buttons.

#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/Screens/ArchivableWindowDef.h"
#include "Game/Window/Screens/SavedGameListContentWindow.h"

namespace Kvar
{
    class SavedGames;
    class WindowDefs;

    class ManageSaveGamesWindow final : public SavedGameListContentWindow
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"ManageSaveGames";

        explicit ManageSaveGamesWindow(SavedGames& savedGames);
        ~ManageSaveGamesWindow() override;

        // The page's own definition, then the list page's.
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;

        FixedIconAndTextScreenButton eraseButton{u"eraseButton", this};
        FixedIconAndTextScreenButton eraseAllButton{u"eraseAllButton", this};
        ArchivableWindowDef windowDef{*this};

    private:
        void ReadButtonKeys(ArchiveReader& io) override;
        void EraseSelected();
        void EraseAll();

        SavedGames& m_SavedGames;
    };
}
