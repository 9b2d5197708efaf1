#pragma once
// The files the front end's single-player screens read when the game setup
// is in its services: their definitions from the content set and an empty
// scenario list (no scenario to select).

#include "Support/WindowDataFolder.h"
#include "../ContentSetWindows.h"

namespace Kvar::Test
{
    inline void AddSinglePlayerScreenFiles(const WindowDataFolder& data)
    {
        for (const char* file :
             {"SinglePlayerSetupScreen.window", "GalaxySetup.window", "GameOptionsDialog.window",
              "PlayerSetupContentWindow.window", "ChangePlayerNameDialog.window", "PlayerThemePickerDialog.window",
              "PlayerThemeButton.window", "SinglePlayerGameLobbyScreen.window", "PlayerSetup.window", "GalaxyInfo.window",
              "SelectGameSaveType.window", "GalaxyRandomizer.window", "GalaxyRandomizerRenameFileDialog.window",
              "GalaxyRandomizerEntityTypeDialog.window",
              // The lobby game screen's (made with the same services) and its table's player dialog.
              "OrvixGameLobbyScreen.window", "OrvixPlayerInfoDialog.window"})
        {
            AddContentSetWindowFile(data, file);
        }
        data.Folder().WriteBytes("galaxy.manifest", "\xEF\xBB\xBFTXT\r\nfileCount 0\r\n");
    }
}
