#pragma once
// The files the front end's login and lobby screens read when the lobby's
// services are in its services, besides the single-player screens' files
// (SinglePlayerScreenFiles.h) their pages share.

#include "Support/WindowDataFolder.h"
#include "../ContentSetWindows.h"

namespace Kvar::Test
{
    inline void AddOrvixScreenFiles(const WindowDataFolder& data)
    {
        for (const char* file : {"OrvixLoginScreen.window", "OrvixManageAccountDialog.window",
                                 "OrvixAddPlayerDialog.window", "OrvixRemovePlayerDialog.window",
                                 "OrvixLobbyScreen.window", "OrvixChangeChannelDialog.window",
                                 "OrvixAddFriendDialog.window", "OrvixPlayerInfoDialog.window",
                                 "GameNameAndPasswordEntry.window", "EnterPasswordDialog.window"})
        {
            AddContentSetWindowFile(data, file);
        }
    }
}
