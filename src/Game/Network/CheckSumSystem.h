#pragma once
// The sync log as the entity interfaces write it before the network layer
// exists: lines of state that two machines of a game compare line by line
// after a desynchronisation. Here no log is open and a line goes nowhere; the
// checksum system of the network layer derives from this class.

namespace Kvar
{
    // Neutral until the running core's sync log (G2): no log is open, a line goes nowhere.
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
    };
}
