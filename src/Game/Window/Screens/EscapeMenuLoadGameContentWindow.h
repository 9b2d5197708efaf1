#pragma once
// The escape menu's load page (kind 0: the saved kinds) and watch page
// (kind 1: the recorded kinds): the files of the selector's save type, the
// selected one's information, and a load button enabled while that
// information is valid (LoadGameContentWindow). Loading ends the running
// game and starts the chosen one from the front end: a saved game with a
// setup built from its header for the local player, a recording as a
// playback. Both tabs are closed in a network game and in a tutorial.
//
// Definition (the menu's "loadGame" or "watchGame"): the load page's keys
// (LoadGameContentWindow.h).

#include "Game/Window/Screens/InGameScreenSavedGames.h"
#include "Game/Window/Screens/LoadGameContentWindow.h"

namespace Kvar
{
    class InGameScreen;

    // The page's saved games, built before the page base whose list and
    // panel hold them.
    struct EscapeMenuLoadGameSavedGames
    {
        explicit EscapeMenuLoadGameSavedGames(InGameScreen& screen) : savedGames(screen) {}

        InGameScreenSavedGames savedGames;
    };

    class EscapeMenuLoadGameContentWindow final : private EscapeMenuLoadGameSavedGames, public LoadGameContentWindow
    {
    public:
        static constexpr int KIND_LOAD = 0;
        static constexpr int KIND_WATCH = 1;

        EscapeMenuLoadGameContentWindow(InGameScreen& screen, int kind);
        ~EscapeMenuLoadGameContentWindow() override = default;

        bool IsTabEnabled() override;

    private:
        void Load() override;

        InGameScreen& m_Screen;
    };
}
