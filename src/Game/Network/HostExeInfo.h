#pragma once
// What a host tells a joining machine about itself: its build identity, the
// saved game it is loading (empty for a new game) and the settings every
// machine of the game must share, so that all of them compute, report and
// log their tick checksums alike and autosave and migrate the same way.
//
// The shared settings are one list (HostSettings::ForEach): the archive
// keys, the settings-table indices and the fields, read from the table,
// adopted for the current game and archived from the same list. A client
// adopts them only for the game it joins: the user's own values stay in the
// settings file and come back with Settings::RestoreUserValues when the game
// stops.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Game/Network/ExeStats.h"

namespace Kvar
{
    class Settings;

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

        // The table's values; a table that is not set up leaves the defaults above.
        void ReadFromSettings(const Settings& settings);
        // Set in the table for the current game only.
        void ApplyForCurrentGame(Settings& settings) const;

        // visit(key, settings index, field) in the archive's key order.
        template <class Self, class Visit>
        static void ForEach(Self& self, Visit&& visit);
    };

    struct HostExeInfo : public Archivable
    {
        HostExeInfo() = default;
        // The host's record: its identity, the saved game (NULL or empty: a
        // new game) and its settings as g_Settings holds them.
        HostExeInfo(const char16_t* savedGameFileName, const ExeStats& stats);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        ExeStats exeStats;
        FixedString<256> savedGameName;
        HostSettings settings;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
