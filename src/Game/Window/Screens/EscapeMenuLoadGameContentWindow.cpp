/*
 * Decides when the load and watch pages are open and turns the selected file into the two setups a
 * new game needs. Load reads the save type and file name from the page's selector and list, fills
 * a player setup from the file's header, lets the list fill the galaxy setup, and hands both to
 * the screen's services. If the header can't be read it returns before anything is started, so the
 * running game goes on.
 */
#include "Game/Window/Screens/EscapeMenuLoadGameContentWindow.h"

#include "Game/Core/GameSaveFiles.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/HUD/HUDServices.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/InGameScreenServices.h"

namespace Kvar
{
    // Any kind other than KIND_LOAD gives the watch page. The saved games base is listed first in
    // the class, so savedGames exists by the time the page base receives it.
    EscapeMenuLoadGameContentWindow::EscapeMenuLoadGameContentWindow(InGameScreen& screen, int kind)
        : EscapeMenuLoadGameSavedGames(screen),
          LoadGameContentWindow(kind == KIND_LOAD ? u"loadGame" : u"watchGame", savedGames,
                                kind == KIND_LOAD ? SelectGameSaveTypeWindow::SinglePlayerSaves
                                                  : SelectGameSaveTypeWindow::SinglePlayerRecords),
          m_Screen(screen)
    {
        AddLoadPageChildren();
    }

    bool EscapeMenuLoadGameContentWindow::IsTabEnabled()
    {
        // The HUD services may be null, which counts as no network game.
        const HUDServices* services = m_Screen.GetServices();
        const bool isNetworkGame = services != nullptr && services->IsGameClientConnected();
        return !isNetworkGame && !m_Screen.GetScreenServices().IsTutorial();
    }

    void EscapeMenuLoadGameContentWindow::Load()
    {
        InGameScreenServices& services = m_Screen.GetScreenServices();
        SavedGames& current = services.GetSavedGames();
        const GameSaveType::Enum type = selectGameSaveTypeWindow.GetSaveType();
        const char16_t* name = fileNameList.GetSelectedFileName();
        PlayerSetup players;
        if (GameSaveFiles::IsRecordType(type))
        {
            // A recording's header is read straight into the setup that will be used, so the slots
            // are reset first.
            players.Reset(PlayerSetupSlotStatus::Available);
            if (!current.ReadSaveHeader(type, name, players))
            {
                return;
            }
            // Set after the header is read, so the playback type is the one that stands.
            players.SetType(PlayerSetupType::SinglePlayerPlayRecording);
        }
        else
        {
            // A saved game's header goes into a separate setup, from which the final one is then
            // derived for the local player's name.
            PlayerSetup header;
            if (!current.ReadSaveHeader(type, name, header))
            {
                return;
            }
            players.SetUpSinglePlayerSavedGame(header, services.GetLocalPlayerName());
        }
        GalaxySetup galaxy;
        fileNameList.MakeLoadGameSetup(galaxy);
        // The page goes with the game: nothing of it is touched after this.
        services.LoadGame(galaxy, players);
    }
}
