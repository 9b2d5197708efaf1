#pragma once
// What a host tells a joining machine about itself: its build identity, the
// saved game it is loading (empty for a new game) and the settings every
// machine of the game must share.

#include "Engine/String/FixedString.h"
#include "Game/Network/ExeStats.h"

namespace Kvar
{
    struct HostSettings
    {
        int calculateCheckSumTickFrequency = 50;
        int calculateCheckSumDetail = 2;
        // 0: no snapshots.
        int saveCheckSumSnapShotsInGameTickFrequency = 0;
        bool isCheckSumLoggingOn = false;
        bool isAutoSaveOn = true;
        int autoSaveTickFrequency = 150;
        bool isGameServerMigrationEnabled = true;
    };

    struct HostExeInfo
    {
        ExeStats exeStats;
        FixedString<256> savedGameName;
        HostSettings settings;
    };
}
