#pragma once
// The LAN setup's saved-game page: the game's name and password, then what
// every load page holds (LoadGameContentWindow) for the multiplayer saved
// games. Load hosts the saved game on this machine with the saved game's
// human slots open to joining players; the game setup connects this
// machine's client to its own server and opens the LAN lobby once it is
// accepted. While the machine is busy the page's tab is the only one of the
// three game tabs enabled, and load is disabled; it is also disabled while
// the game's name is not valid.
//
// Its definition: "tabButtonIcon", "tabButtonText",
// "gameNameAndPasswordEntryWindow" (the panel places itself from its own
// "GameNameAndPasswordEntry"), then the load page's keys
// (LoadGameContentWindow.h).

#include "Game/Window/Screens/GameNameAndPasswordEntryWindow.h"
#include "Game/Window/Screens/LoadGameContentWindow.h"

namespace Kvar
{
    class LanScreenSetup;
    class LobbyScreenSetup;
    class SavedGames;
    class TabWindow;

    class MultiPlayerLoadGameContentWindow final : public LoadGameContentWindow
    {
    public:
        MultiPlayerLoadGameContentWindow(LobbyScreenSetup& setup, LanScreenSetup& lan, TabWindow& tabs,
                                         ScreenTextEntryDef* sharedTextEntryDef, SavedGames& savedGames);
        ~MultiPlayerLoadGameContentWindow() override;

        // The name and password panel ("GameNameAndPasswordEntry") besides
        // the load page's own.
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        void OnTabActivated() override;
        bool IsTabEnabled() override;

        GameNameAndPasswordEntryWindow gameNameAndPasswordEntryWindow;

    private:
        void ReadLeadingKeys(ArchiveReader& io) override;
        bool CanLoad() const override;
        void Load() override;

        LanScreenSetup& m_Lan;
        TabWindow& m_Tabs;
        SavedGames& m_SavedGames;
    };
}
