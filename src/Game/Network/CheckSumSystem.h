#pragma once
// The sync log as the entity interfaces write it: lines of state that two
// machines of a game compare line by line after a desynchronisation. This
// narrow class is what a galaxy without the game's checksum system answers
// (no log is open and a line goes nowhere); the game's own,
// GameCheckSumSystem, derives from it and is the one g_Game's galaxy holds.

namespace Kvar
{
    class Galaxy;
    struct SyncErrorInfo;

    class CheckSumSystem
    {
    public:
        virtual ~CheckSumSystem() = default;
        // The sync-log switch is on and a log file is set.
        virtual bool IsSyncLogOpen() const { return false; }
        // One line, written as it is (the caller ends it).
        virtual void WriteSyncLog(const char16_t*) {}
        // The synchronisation error file is being written: what only the
        // local machine knows is written as 0 so that both files compare.
        virtual bool IsWritingSyncErrorFile() const { return false; }
        // The sync-error command executed: the first error of a game is
        // written out as a sync-error file.
        virtual void SaveSyncError(Galaxy& /*galaxy*/, const SyncErrorInfo& /*info*/) {}
    };
}
