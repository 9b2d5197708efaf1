#pragma once
// The single-player setup's saved-game page and recorded-game page (one
// class, the mode fixed at construction): the files of the selector's save
// type, the selected one's information, and a load button enabled while
// that information is valid (LoadGameContentWindow). A saved game (types 0
// to 3) goes on to the lobby with a setup built from its header for the
// local player; a recording (types 4 to 7) starts playing back at once.
//
// Its definition: the load page's keys (LoadGameContentWindow.h).

#include "Game/Window/Screens/LoadGameContentWindow.h"

namespace Kvar
{
    class LobbyScreenSetup;
    class SavedGames;

    class SinglePlayerLoadSavedGameContentWindow final : public LoadGameContentWindow
    {
    public:
        enum class Kind
        {
            SavedGames,
            RecordedGames,
        };

        SinglePlayerLoadSavedGameContentWindow(const char16_t* windowName, Kind kind, LobbyScreenSetup& setup,
                                               SavedGames& savedGames);
        ~SinglePlayerLoadSavedGameContentWindow() override = default;

    private:
        void Load() override;

        LobbyScreenSetup& m_Setup;
        SavedGames& m_SavedGames;
    };
}
