/*
 * Turns the selected file into a galaxy setup and a player setup and hands both to
 * LobbyScreenSetup. The save type decides the path: recordings start directly, other saves pass
 * through the lobby. If the header cannot be read, the load ends without any change to the game
 * setup.
 */
#include "Game/Window/Screens/SinglePlayerLoadSavedGameContentWindow.h"

#include "Game/Core/GameSaveFiles.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Window/SavedGames.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/Screens/SetupPanelServices.h"

namespace Kvar
{
    SinglePlayerLoadSavedGameContentWindow::SinglePlayerLoadSavedGameContentWindow(const char16_t* windowName, Kind kind,
                                                                                   LobbyScreenSetup& setup,
                                                                                   SavedGames& savedGames)
        : LoadGameContentWindow(windowName, savedGames,
                                kind == Kind::SavedGames ? SelectGameSaveTypeWindow::SinglePlayerSaves
                                                         : SelectGameSaveTypeWindow::SinglePlayerRecords),
          m_Setup(setup), m_SavedGames(savedGames)
    {
        AddLoadPageChildren();
    }

    void SinglePlayerLoadSavedGameContentWindow::Load()
    {
        GalaxySetup galaxy;
        fileNameList.MakeLoadGameSetup(galaxy);
        const GameSaveType::Enum type = galaxy.savedGameType;
        const char16_t* name = galaxy.savedGameFileName.Get();
        PlayerSetup header;
        if (GameSaveFiles::IsRecordType(type))
        {
            // For a recording, the header itself becomes the player setup, so its slots are reset
            // to a known state before the read fills it.
            header.Reset(PlayerSetupSlotStatus::Available);
            if (!m_SavedGames.ReadSaveHeader(type, name, header))
            {
                return;
            }
            // Set after the read, so that it replaces whatever type the header left there.
            header.SetType(PlayerSetupType::SinglePlayerPlayRecording);
            m_Setup.SetupAndStartGame(galaxy, header);
            return;
        }
        if (!m_SavedGames.ReadSaveHeader(type, name, header))
        {
            return;
        }
        PlayerSetup players;
        // Here the header is only a source: the lobby gets a separate setup made from it and the
        // local player's name.
        players.SetUpSinglePlayerSavedGame(header, m_Setup.GetPanelServices().GetLocalPlayerName());
        m_Setup.OpenSinglePlayerGameLobby(galaxy, players);
    }
}
