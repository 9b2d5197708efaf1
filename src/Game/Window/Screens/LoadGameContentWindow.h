#pragma once
// A load page: the saved games' list, selector and panel
// (SavedGameListContentWindow) and a load button between the selector and
// the panel, enabled while the page can load (by default: while the panel
// shows a valid file). The escape menu's load and watch pages, the
// single-player setup's saved and recorded game pages and the LAN setup's
// saved-game page derive from it and say what loading does.
//
// Definition keys: the list page's, with "loadButton" as its button.

#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/Screens/SavedGameListContentWindow.h"

namespace Kvar
{
    class LoadGameContentWindow : public SavedGameListContentWindow
    {
    public:
        ~LoadGameContentWindow() override;

        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;

        FixedIconAndTextScreenButton loadButton{u"loadButton", this};

    protected:
        LoadGameContentWindow(const char16_t* windowName, SavedGames& savedGames, int saveTypeMode)
            : SavedGameListContentWindow(windowName, savedGames, saveTypeMode)
        {
        }

        // Adds the page's children (after the leading panel when named).
        void AddLoadPageChildren(Window* leadingPanel = nullptr);
        void ReadButtonKeys(ArchiveReader& io) override;

        virtual bool CanLoad() const;
        // The load button was pressed with a file selected and CanLoad true.
        virtual void Load() = 0;
    };
}
