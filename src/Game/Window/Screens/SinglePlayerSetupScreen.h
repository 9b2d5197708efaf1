#pragma once
// The single-player setup (screen 4): a tab window of seven pages in this
// order, which is also the tab index kept in "LastSinglePlayerSetupTab":
// tutorials, new game, saved game, recorded game, player profile, random
// galaxy and achievements. Opening shows the remembered tab, closing stores
// the shown one and saves the settings; the tab window's close button goes
// back to the main menu. It is its own definition, registered as
// "SinglePlayerSetupScreen".

#include "Game/Window/NoSavedGames.h"
#include "Game/Window/Screens/AchievementsTabContentWindow.h"
#include "Game/Window/Screens/FrontEndScreen.h"
#include "Game/Window/Screens/GalaxyRandomizerTabContentWindow.h"
#include "Game/Window/Screens/PlayerSetupContentWindow.h"
#include "Game/Window/Screens/SinglePlayerLoadSavedGameContentWindow.h"
#include "Game/Window/Screens/SinglePlayerNewGameContentWindow.h"
#include "Game/Window/Screens/SinglePlayerTutorialContentWindow.h"
#include "Game/Window/TabWindow.h"
#include "Game/Window/TabWindowCallback.h"
#include "Game/Window/WindowDef.h"

#include <memory>

namespace Kvar
{
    class FrontEnd;
    class LobbyScreenSetup;
    class WindowDefs;

    class SinglePlayerSetupScreen final : public WindowDef, public FrontEndScreen, public TabWindowCallback
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"SinglePlayerSetupScreen";
        static constexpr int MAX_TABS = 8;
        enum Tab : int
        {
            TutorialTab = 0,
            NewGameTab = 1,
            SavedGameTab = 2,
            RecordedGameTab = 3,
            PlayerSetupTab = 4,
            GalaxyRandomizerTab = 5,
            AchievementsTab = 6,
            TabCount = 7,
        };

        // The saved-game and recorded-game pages list and read the saved games' files.
        SinglePlayerSetupScreen(FrontEnd& frontEnd, LobbyScreenSetup& setup,
                                SavedGames& savedGames = NoSavedGames::Get());
        ~SinglePlayerSetupScreen() override;

        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        // "tabWindow", "newGame", "loadSavedGame", "loadRecordedGame", "tutorial".
        void Read(Archive& archive) override;
        // A remembered tab outside the pages opens the first.
        void OnScreenOpened() override;
        void OnScreenClosed() override;
        void OnTabWindowClosed() override;

        int GetCurrentTab() const { return tabWindow.activeTab; }

        TabWindow tabWindow{this, MAX_TABS};
        SinglePlayerNewGameContentWindow newGamePage;
        SinglePlayerLoadSavedGameContentWindow loadSavedGamePage;
        SinglePlayerLoadSavedGameContentWindow loadRecordedGamePage;
        SinglePlayerTutorialContentWindow tutorialPage;
        PlayerSetupContentWindow playerSetupPage;
        GalaxyRandomizerTabContentWindow galaxyRandomizerPage;
        // NULL without the user's achievements in the front end's services.
        std::unique_ptr<AchievementsTabContentWindow> achievementsPage;

    private:
        FrontEnd& m_FrontEnd;
    };
}
