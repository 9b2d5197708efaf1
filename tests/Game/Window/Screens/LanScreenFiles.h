#pragma once
// The files the front end's LAN screens read besides the single-player
// screens' ones: their definitions from the content set.

#include "SinglePlayerScreenFiles.h"

namespace Kvar::Test
{
    inline void AddLanScreenFiles(const WindowDataFolder& data)
    {
        AddSinglePlayerScreenFiles(data);
        for (const char* file : {"MultiPlayerSetupScreen.window", "EnterPasswordDialog.window",
                                 "MultiPlayerGameLobbyScreen.window", "GameNameAndPasswordEntry.window"})
        {
            AddContentSetWindowFile(data, file);
        }
    }
}
