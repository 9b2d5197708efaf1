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
              "PlayerThemeButton.window", "SinglePlayerGameLobbyScreen.window", "PlayerSetup.window",
              "GalaxyRandomizer.window", "GalaxyRandomizerRenameFileDialog.window"})
        {
            AddContentSetWindowFile(data, file);
        }
        data.Folder().WriteBytes("galaxy.manifest", "\xEF\xBB\xBFTXT\r\nfileCount 0\r\n");
    }
}
